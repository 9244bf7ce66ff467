#pragma once
// Texts kept end to end in blocks, for a long list that is filled once and then read a
// row at a time: the list of families, from the kept file to the window's list.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

// A text costs its bytes and two more. The blocks are never moved or copied as the list
// grows, so each page of a long list is touched once while it fills: fresh pages, not
// the copying, are most of what filling a list of fifty thousand names costs.
class PackedTexts {
 public:
  PackedTexts() = default;
  explicit PackedTexts(const std::vector<std::string>& texts);
  PackedTexts(std::initializer_list<std::string_view> texts);
  // A copy packs the texts anew (see Copy); a move takes the blocks.
  PackedTexts(const PackedTexts& other) : PackedTexts(other.Copy()) {}
  PackedTexts& operator=(const PackedTexts& other) {
    if (this != &other) *this = other.Copy();
    return *this;
  }
  PackedTexts(PackedTexts&&) = default;
  PackedTexts& operator=(PackedTexts&&) = default;
  ~PackedTexts() = default;
  // The same texts in the same order.
  bool operator==(const PackedTexts& other) const;
  // Room for `texts` texts' ends at once, where the count is known.
  void Reserve(std::size_t texts) { ends_.reserve(texts); }
  void Append(std::string_view text);
  std::size_t Size() const { return ends_.size(); }
  // The text's bytes as appended; `row` < Size(). The bytes stay in place while the
  // texts live.
  std::string_view At(std::size_t row) const;
  // Each text as a string of its own.
  std::vector<std::string> Strings() const;
  // The same texts, packed anew (the blocks are owned, not shared).
  PackedTexts Copy() const;

  // Visits the bytes of the texts from `first` to the end in as few pieces as they are
  // stored in: each piece holds whole texts, in order.
  template <class Visit>
  void VisitFrom(std::size_t first, Visit visit) const {
    for (std::size_t b = first < Size() ? blockOf(first) : blocks_.size(); b < blocks_.size(); ++b) {
      const Block& block = blocks_[b];
      const std::size_t start = first > block.firstRow ? ends_[first - 1] : 0;
      visit(std::string_view(block.bytes.get() + start, block.used - start));
    }
  }

 private:
  // Ends within a block fit in 16 bits; a longer text gets a block of its own, whose
  // end is the block's size.
  static constexpr std::size_t kBlockSize = UINT16_MAX;
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity;
    std::size_t used;
    std::size_t firstRow;
  };
  std::size_t blockOf(std::size_t row) const;
  std::vector<Block> blocks_;
  std::vector<std::uint16_t> ends_;  // where each text ends in its block
};

}  // namespace fonts
