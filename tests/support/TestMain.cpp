// Runs the tests inside one QApplication on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "frame/MyBorder.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/desktop/Translations.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  fonts::FontSession fontSession;
  QApplication app(argc, argv);
  MyBorder::RegisterType();
  // The design's texts, whatever the locale the tests run in.
  forms::UseLanguageOf(QLocale(QLocale::Chinese, QLocale::China));
  return RUN_ALL_TESTS();
}
