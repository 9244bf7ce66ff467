// Texts packed end to end in blocks come back byte for byte, whatever their sizes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/PackedTexts.h"

namespace {

// Many short texts fill several blocks, so that some end exactly at a block's end and the
// next one starts a block; texts longer than a block get blocks of their own.
std::vector<std::string> mixedTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 9000; ++i)
    texts.push_back(std::string(static_cast<std::size_t>(i % 23), static_cast<char>('a' + i % 26)));
  texts.push_back(std::string(65535, 'x'));  // a block exactly
  texts.push_back("");
  texts.push_back(std::string(70000, 'y'));  // longer than a block
  texts.push_back("");                       // after a long text, in a block of its own
  texts.push_back(std::string(65534, 'z'));
  texts.push_back("tail");
  texts.push_back(std::string("\0nul\xff\xed\xa0\x80", 9));  // any bytes: NUL, not UTF-8
  return texts;
}

struct Case {
  const char* label;
  std::vector<std::string> texts;
};

class PackedTextsCases : public testing::TestWithParam<Case> {};

TEST_P(PackedTextsCases, EachTextAsAppended) {
  const auto& texts = GetParam().texts;
  fonts::PackedTexts packed;
  for (const auto& text : texts) packed.Append(text);
  ASSERT_EQ(packed.Size(), texts.size());
  for (std::size_t row = 0; row < texts.size(); ++row) ASSERT_EQ(packed.At(row), texts[row]) << "row " << row;
}

TEST_P(PackedTextsCases, PiecesFromAnyRowHoldTheRestInOrder) {
  const auto& texts = GetParam().texts;
  fonts::PackedTexts packed;
  for (const auto& text : texts) packed.Append(text);
  for (std::size_t first = 0; first <= texts.size(); first += 1 + first / 3) {
    std::string expected, visited;
    for (std::size_t row = first; row < texts.size(); ++row) expected += texts[row];
    packed.VisitFrom(first, [&](std::string_view piece) { visited += piece; });
    EXPECT_EQ(visited, expected) << "from row " << first;
  }
}

// A copy owns its own blocks: it equals the original, and stays as it was when the
// original grows or goes. One text more, or one byte changed, is unequal.
TEST_P(PackedTextsCases, ACopyIsEqualAndItsOwn) {
  const auto& texts = GetParam().texts;
  auto original = std::make_unique<fonts::PackedTexts>(texts);
  fonts::PackedTexts copy = *original;
  fonts::PackedTexts assigned{"before"};
  assigned = *original;
  EXPECT_EQ(copy, *original);
  EXPECT_EQ(assigned, *original);
  original->Append("more");
  EXPECT_NE(copy, *original);
  original.reset();
  EXPECT_EQ(copy.Strings(), texts);
  EXPECT_EQ(assigned.Strings(), texts);
  if (texts.empty()) return;
  std::vector<std::string> changed = texts;
  changed.back() += "!";
  EXPECT_NE(fonts::PackedTexts(changed), copy);
}

INSTANTIATE_TEST_SUITE_P(Texts, PackedTextsCases,
                         testing::Values(Case{"None", {}}, Case{"OneEmpty", {""}}, Case{"Mixed", mixedTexts()}),
                         [](const testing::TestParamInfo<Case>& param) { return param.param.label; });

}  // namespace
