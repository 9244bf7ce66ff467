#include "platform/fonts/PackedTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace fonts {
namespace {

// Makes the whole pages within [bytes, bytes + size) present at once. A fresh page
// faulted in as it is first written costs some 10 us on a virtual machine; made in one
// call they cost about half that, and filling 100 000 names touches 500 of them (twice
// at start-up: as the list is read and as the window's list is filled). Where the kernel
// cannot (before Linux 5.14), the pages come as they are written.
void makePagesNow(char* bytes, std::size_t size) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(bytes);
  const std::uintptr_t first = (at + page - 1) & ~(page - 1), end = (at + size) & ~(page - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace

PackedTexts::PackedTexts(const std::vector<std::string>& texts) {
  Reserve(texts.size());
  for (const std::string& text : texts) Append(text);
}

PackedTexts::PackedTexts(std::initializer_list<std::string_view> texts) {
  Reserve(texts.size());
  for (const std::string_view text : texts) Append(text);
}

bool PackedTexts::operator==(const PackedTexts& other) const {
  if (Size() != other.Size()) return false;
  for (std::size_t row = 0; row < Size(); ++row)
    if (At(row) != other.At(row)) return false;
  return true;
}

PackedTexts PackedTexts::Copy() const {
  PackedTexts copy;
  copy.Reserve(Size());
  for (std::size_t row = 0; row < Size(); ++row) copy.Append(At(row));
  return copy;
}

void PackedTexts::Append(std::string_view text) {
  // A block that holds one long text is full.
  if (blocks_.empty() || blocks_.back().capacity > kBlockSize ||
      blocks_.back().capacity - blocks_.back().used < text.size()) {
    const std::size_t capacity = std::max(kBlockSize, text.size());
    // Left uninitialised, and its pages made in one call.
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0, ends_.size()});
    makePagesNow(blocks_.back().bytes.get(), capacity);
  }
  Block& block = blocks_.back();
  if (!text.empty()) std::memcpy(block.bytes.get() + block.used, text.data(), text.size());
  block.used += text.size();
  ends_.push_back(static_cast<std::uint16_t>(block.capacity > kBlockSize ? 0 : block.used));
}

std::vector<std::string> PackedTexts::Strings() const {
  std::vector<std::string> texts;
  texts.reserve(Size());
  for (std::size_t row = 0; row < Size(); ++row) texts.emplace_back(At(row));
  return texts;
}

std::size_t PackedTexts::blockOf(std::size_t row) const {
  const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), row,
                                      [](std::size_t r, const Block& block) { return r < block.firstRow; });
  return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

std::string_view PackedTexts::At(std::size_t row) const {
  const std::size_t b = blockOf(row);
  const Block& block = blocks_[b];
  const std::size_t start = row > block.firstRow ? ends_[row - 1] : 0;
  const bool lastInBlock = b + 1 == blocks_.size() ? row + 1 == Size() : row + 1 == blocks_[b + 1].firstRow;
  const std::size_t end = lastInBlock ? block.used : ends_[row];
  return std::string_view(block.bytes.get() + start, end - start);
}

}  // namespace fonts
