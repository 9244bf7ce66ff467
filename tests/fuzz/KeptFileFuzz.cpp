// libFuzzer: the kept file's reader on any bytes, as a start reads a file that anyone
// with the user's cache folder may have made. Whatever it reads is written again and read
// back the same; the faces it reads go through fontconfig's own parser of patterns, as a
// start restores them; a key it was not written for stops it; its families' folders are
// looked up as a pick before the fonts are read looks them up.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/fonts/keptstart/KeptFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<fonts::KeptAnswers> read = fonts::Parse(text);
  if (!read) return 0;
  if (fonts::Parse(fonts::Serialize(*read)) != read) __builtin_trap();
  if (fonts::Parse(text, read->key + "x")) __builtin_trap();
  for (std::size_t row = 0; row < read->families.Size(); ++row)
    if (const auto folders = fonts::FoldersOf(read->homes, read->families.At(row)))
      for (const std::string& folder : *folders)
        if (std::find(read->homes.folders.begin(), read->homes.folders.end(), folder) == read->homes.folders.end())
          __builtin_trap();
  for (const std::string& face : read->faces)
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()))) FcPatternDestroy(pattern);
  return 0;
}
