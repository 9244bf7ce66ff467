// The interface's language: the design's Chinese under a Chinese or the C locale,
// English under any other; what goes to a terminal is English under C too; a count
// takes the plural its number asks for.

#include "platform/desktop/Translations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "platform/desktop/Text.h"
#include "support/Support.h"

namespace {

using forms::Reader;

TEST(Translations, EachTextInTheLanguageOfItsReader) {
  const std::string tip = Quillory::Text("单击字体查看");
  const std::string usage = Quillory::Text("用法：quillory [文件...] | --help | --version\n");
  const char* const count = "字体列表（共有%n种字体）";
  struct Case {
    const char* locale;
    Reader reader;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"zh_CN", Reader::Window, tip, tip},
      {"zh_TW", Reader::Window, tip, tip},
      {"C", Reader::Window, tip, tip},
      {"en_US", Reader::Window, tip, "Click a font to see it"},
      {"en_GB", Reader::Window, tip, "Click a font to see it"},
      {"de_DE", Reader::Window, tip, "Click a font to see it"},  // no German: English
      {"zh_CN", Reader::Terminal, usage, usage},
      {"C", Reader::Terminal, usage, "Usage: quillory [FILE...] | --help | --version\n"},
      {"fr_FR", Reader::Terminal, usage, "Usage: quillory [FILE...] | --help | --version\n"},
      {"zh_CN", Reader::Window, Quillory::Count(count, 3), "字体列表（共有3种字体）"},
      {"en_US", Reader::Window, Quillory::Count(count, 0), "Font list (0 fonts)"},
      {"en_US", Reader::Window, Quillory::Count(count, 1), "Font list (1 font)"},
      {"en_US", Reader::Window, Quillory::Count(count, 50000), "Font list (50000 fonts)"},
      // Texts the catalogue does not know stay as they are, numbers and all.
      {"en_US", Reader::Window, "Label3", "Label3"},
      {"en_US", Reader::Window, "字体列表（共有99999999999种字体）", "字体列表（共有99999999999种字体）"},
      {"en_US", Reader::Window, "", ""},
      {"en_US", Reader::Window, "<b>单击字体查看</b>", "<b>单击字体查看</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.reader == Reader::Window ? " window: " : " terminal: ") + c.text);
    InterfaceLanguage language{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(forms::TranslatedUtf8(c.text, c.reader), c.expected);
  }
}

}  // namespace
