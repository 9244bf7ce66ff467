// The screen's font list: the installed families, and those of font files opened while
// the program runs in their places among them, each family once.

#include "platform/forms/Screen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "FontFixture.h"
#include "platform/fonts/session/FontSession.h"

namespace {

std::string fixtureFile(const char* name) {
  return QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile()))
      .dir()
      .filePath(QString::fromLatin1(name))
      .toStdString();
}

std::vector<std::string> listed() {
  std::vector<std::string> names;
  for (forms::Long i = 0; i < forms::Screen::FontCount(); ++i) names.emplace_back(forms::Screen::Fonts(i));
  return names;
}

TEST(ScreenFonts, OpenedFamiliesTakeTheirPlacesAndAnInstalledOneIsListedOnce) {
  const std::vector<std::string> installed = listed();
  ASSERT_FALSE(installed.empty());
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(std::count(installed.begin(), installed.end(), "DejaVu Sans")) << "fonts-dejavu-core";
  // Opened out of order, one of them twice.
  for (const std::string& file :
       {fixtureFile("zeta-regular.ttf"), dejavu, fixtureFile("alpha.ttf"), fixtureFile("zeta-bold.ttf")})
    ASSERT_TRUE(fonts::FontSession::the().OpenFontFile(file).problem.empty()) << file;
  forms::Screen::ReadAgain();

  const std::vector<std::string> now = listed();
  std::vector<std::string> expected = installed;
  expected.push_back(FontFixture::kZeta);
  expected.push_back(FontFixture::kAlpha);
  EXPECT_EQ(now.size(), expected.size());
  std::vector<std::string> sortedNow = now, sortedExpected = expected;
  std::sort(sortedNow.begin(), sortedNow.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedNow, sortedExpected);
  // The installed list's own order: by name whatever the case.
  for (std::size_t i = 1; i < now.size(); ++i)
    EXPECT_LE(QString::compare(QString::fromStdString(now[i - 1]), QString::fromStdString(now[i]), Qt::CaseInsensitive),
              0)
        << now[i - 1] << " before " << now[i];
}

}  // namespace
