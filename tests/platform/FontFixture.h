#pragma once
// A few tiny fonts made for the font path's tests, under a private fontconfig
// configuration: written once per machine by Debian's python3-fonttools.

#include <memory>
#include <string>
#include <vector>

namespace fonts {
class FontCatalog;
}

class FontFixture {
 public:
  // The fixture's families as fontconfig lists them.
  static constexpr const char* kZeta = "Quill Zeta";    // a regular and a bold face
  static constexpr const char* kAlpha = "quill alpha";  // lower case: sorts first
  static constexpr const char* kMu = "Quill Mu";        // also named 奎尔木 in Chinese
  static constexpr const char* kMuChinese = "奎尔木";
  static constexpr const char* kThai = "Quill Thai";                            // Latin and the Thai letters
  static constexpr const char* kThaiNamed = "ฟอนต์ทดสอบ";                        // a Thai name, Latin letters only
  static constexpr const char* kAstral = "Quill Astral";                        // Latin and kAstralText
  static constexpr const char* kAstralText = "\U00020000\U00020001\U00020002";  // beyond U+FFFF
  // What the name table of kZeta's regular face says besides its names: a licence longer
  // than any line of a tooltip, with a run no line holds and text that looks like markup.
  static constexpr const char* kZetaVersion = "Version 2.004";
  static constexpr const char* kZetaCopyright = "Copyright 2024 The Quill Authors";
  static constexpr const char* kZetaLicence =
      "This Font Software is licensed under the SIL Open Font License, Version 1.1. This license is available "
      "with a FAQ at: https://openfontlicense.org/ofl-faq/#an-anchor-far-longer-than-any-line-of-a-tooltip-with-"
      "no-space-anywhere-in-it <b>not bold</b> & <i>not italic</i>. Permission is hereby granted, free of "
      "charge, to any person obtaining a copy of the Font Software, to use, study, copy, merge, embed, modify, "
      "redistribute, and sell modified and unmodified copies of the Font Software.";

  // Families whose names the toolkit would change on their way to their faces: each
  // draws its glyphs in a shape of its own, shared only with a plainly named twin.
  struct HostileFamily {
    const char* name;  // as fontconfig lists it
    int shape;
  };
  // "A", a lone low surrogate, "B" in the font; fontconfig makes that bytes no valid UTF-8.
  static constexpr const char* kLoneSurrogate =
      "A\xED\xB0\x80"
      "B";
  static constexpr HostileFamily kHostile[] = {
      {"Casey Font", 1},    {"casey font", 2},           {"Foundry [Evil]", 3}, {"Foundry", 4},  // what Qt would read
                                                                                                 // "Foundry [Evil]" as
      {kLoneSurrogate, 5},  {"A\uFFFD\uFFFD\uFFFDB", 6},  // what a conversion through UTF-16 makes of it
      {"Star [*] Font", 7}, {"Fish & Chips", 8},         {"Twin One", 1},       {"Twin Two", 2}, {"Twin Three", 3},
      {"Twin Five", 5},     {"Twin Seven", 7},           {"Twin Eight", 8},
  };

  // The fixture, written on first use; fails the calling test when it cannot be made.
  static const FontFixture& Get();
  // The kHostile families, Latin letters each.
  static const FontFixture& Hostile();
  // One face of private-use characters beyond U+FFFF and nothing else, which no test draws
  // but one: it takes a fresh character each time, as a character once drawn stays covered.
  // One face whose notes try to speak through: a version with an escape that retitles a
  // terminal, a copyright that opens a right-to-left override and never closes it.
  static constexpr const char* kSpeaks = "Quill Speaks";
  static constexpr const char* kSpeaksVersion = "Version 1.0\x1b]0;owned\x07";
  static constexpr const char* kSpeaksCopyright = "Copyright \u202Ethe Quill Authors";
  static constexpr const char* kSpeaksLicence = "SIL Open Font License 1.1";
  static const FontFixture& Speaking();
  static constexpr const char* kPrivate = "Quill Private";
  static constexpr char32_t kPrivateFirst = U'\U000F0000';
  static constexpr int kPrivateCount = 64;
  static const FontFixture& Private();

  const std::string& ConfigFile() const { return config_; }
  // A catalog of the fixture's fonts only.
  std::shared_ptr<fonts::FontCatalog> Catalog() const;

 private:
  std::string config_;
};
