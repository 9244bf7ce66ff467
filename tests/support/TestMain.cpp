// Runs the tests inside one QApplication on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "frame/MyBorder.h"
#include "platform/fonts/FontPath.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  fonts::Prepare();
  QApplication app(argc, argv);
  MyBorder::RegisterType();
  return RUN_ALL_TESTS();
}
