#pragma once
// A font file's bytes copied into anonymous memory, reached by a path, so that a file
// cut short or written over on disk while its faces are shown cannot take pages from
// under FreeType's mapping (which raised SIGBUS on the next glyph). A file larger than
// any real font (kLargestCopied) is held open and read in place instead.

#include <sys/types.h>

#include <memory>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class FontFileCopy {
 public:
  // The largest file copied. The largest fonts Debian ships are its CJK collections:
  // NotoSerifCJK-Bold.ttc of fonts-noto-cjk is 27 MB, uming.ttc 21 MB, wqy-zenhei.ttc
  // 17 MB. Collections with every weight in one file (Adobe's Source Han "super" OTCs,
  // which Debian does not ship) are larger still, so a larger file is shown rather than
  // refused: it is held open and FreeType maps the file itself, where a copy of a 500 MB
  // file took as much shared memory (and 740 ms) at every pick. Such a file, cut short
  // in place while it is shown, ends the process with SIGBUS as any mapped file would;
  // replaced by a new file (as editors, package managers and `mv` do) it does not, as
  // the descriptor keeps the old one. Catching SIGBUS instead is no better here than for
  // the system's files (see QtFontSet).
  static constexpr off_t kLargestCopied = off_t{64} << 20;
  enum class Holding { Copy, InPlace };

  // The file as it is now; nullptr when it cannot be read (gone, unreadable, no
  // regular file: a FIFO is never opened in a way that could wait for a writer).
  static std::unique_ptr<FontFileCopy> Of(const char* file);
  ~FontFileCopy();
  FontFileCopy(const FontFileCopy&) = delete;
  FontFileCopy& operator=(const FontFileCopy&) = delete;

  // "/proc/self/fd/N": opening it opens the copy.
  const String& Path() const { return path_; }
  const String& Source() const { return source_; }
  Holding Held() const { return held_; }
  // Whether the file on disk is no longer the one copied (written, cut short, replaced).
  bool SourceChanged() const;

 private:
  FontFileCopy(int fd, Holding held, String source, ino_t inode, off_t size, struct timespec modified);
  int fd_;
  Holding held_;
  String path_, source_;
  ino_t inode_;
  off_t size_;
  struct timespec modified_;
};

}  // namespace fonts
