#pragma once
// A few tiny fonts made for the font path's tests, under a private fontconfig
// configuration: written once per machine by Debian's python3-fonttools.

#include <memory>
#include <string>
#include <vector>

namespace forms::fonts {
class FontCatalog;
}

class FontFixture {
 public:
  // The fixture's families as fontconfig lists them.
  static constexpr const char* kZeta = "Quill Zeta";    // a regular and a bold face
  static constexpr const char* kAlpha = "quill alpha";  // lower case: sorts first
  static constexpr const char* kMu = "Quill Mu";        // also named 奎尔木 in Chinese
  static constexpr const char* kMuChinese = "奎尔木";
  static constexpr const char* kThai = "Quill Thai";    // Latin and the Thai letters
  static constexpr const char* kThaiNamed = "ฟอนต์ทดสอบ";  // a Thai name, Latin letters only

  // The fixture, written on first use; fails the calling test when it cannot be made.
  static const FontFixture& Get();

  const std::string& ConfigFile() const { return config_; }
  // A catalog of the fixture's fonts only.
  std::shared_ptr<forms::fonts::FontCatalog> Catalog() const;

 private:
  std::string config_;
};
