#include "platform/fonts/FontFileCopy.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fonts/FontFiles.h"

namespace fonts {
namespace {

// Qt keeps a FreeType face per path for as long as any layout holds an engine of it, so
// a path must not name another copy soon after: each copy takes a descriptor number
// above the last one, starting again low only when the limit is near.
// FIXME: after a wrap a number is used again; a face of a copy that many picks old would
// have to be still held for that to show the wrong glyphs.
constexpr int kFirstNumber = 100;
int gNextNumber = kFirstNumber;
int uniqueNumber(int fd) {
  rlimit limit{};
  const rlim_t most = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
  if (static_cast<rlim_t>(gNextNumber) + 64 >= most) gNextNumber = kFirstNumber;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, gNextNumber);
  if (moved < 0) return fd;
  close(fd);
  gNextNumber = moved + 1;
  return moved;
}

}  // namespace

std::unique_ptr<FontFileCopy> FontFileCopy::Of(const char* file) {
  struct stat st {};
  String problem;
  const int in = OpenRegular(file, st, problem);
  if (in < 0) return nullptr;
  if (st.st_size > kLargestCopied)
    return std::unique_ptr<FontFileCopy>(
        new FontFileCopy(uniqueNumber(in), Holding::InPlace, file, st.st_ino, st.st_size, st.st_mtim));
  int out = memfd_create("quillory-font", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  for (off_t at = 0; out >= 0 && at < st.st_size;) {
    const ssize_t n = sendfile(out, in, &at, static_cast<size_t>(st.st_size - at));
    if (n == 0) break;  // the file became shorter while it was read: the copy holds what there was
    if (n < 0) out = (close(out), -1);
  }
  close(in);
  if (out < 0) return nullptr;
  // Nothing may change the copy now, this process included.
  fcntl(out, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return std::unique_ptr<FontFileCopy>(
      new FontFileCopy(uniqueNumber(out), Holding::Copy, file, st.st_ino, st.st_size, st.st_mtim));
}

FontFileCopy::FontFileCopy(int fd, Holding held, String source, ino_t inode, off_t size, struct timespec modified)
    : fd_(fd),
      held_(held),
      path_("/proc/self/fd/" + std::to_string(fd)),
      source_(std::move(source)),
      inode_(inode),
      size_(size),
      modified_(modified) {}

FontFileCopy::~FontFileCopy() { close(fd_); }

bool FontFileCopy::SourceChanged() const {
  struct stat st {};
  if (stat(source_.c_str(), &st) != 0) return true;
  return st.st_ino != inode_ || st.st_size != size_ || st.st_mtim.tv_sec != modified_.tv_sec ||
         st.st_mtim.tv_nsec != modified_.tv_nsec;
}

}  // namespace fonts
