#pragma once
// A font file's bytes copied into anonymous memory, reached by a path, so that a file
// cut short or written over on disk while its faces are shown cannot take pages from
// under FreeType's mapping (which raised SIGBUS on the next glyph).

#include <sys/types.h>

#include <memory>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class FontFileCopy {
 public:
  // The file as it is now; nullptr when it cannot be read (gone, unreadable).
  static std::unique_ptr<FontFileCopy> Of(const char* file);
  ~FontFileCopy();
  FontFileCopy(const FontFileCopy&) = delete;
  FontFileCopy& operator=(const FontFileCopy&) = delete;

  // "/proc/self/fd/N": opening it opens the copy.
  const String& Path() const { return path_; }
  const String& Source() const { return source_; }
  // Whether the file on disk is no longer the one copied (written, cut short, replaced).
  bool SourceChanged() const;

 private:
  FontFileCopy(int fd, String source, ino_t inode, off_t size, struct timespec modified);
  int fd_;
  String path_, source_;
  ino_t inode_;
  off_t size_;
  struct timespec modified_;
};

}  // namespace fonts
