#include "platform/fonts/ScanGuard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fonts/FontLogging.h"

namespace fonts {

ScanGuard::ScanGuard(FcConfig* config, const String& folder) : config_(config) { visit(folder); }

ScanGuard::~ScanGuard() {
  for (int fd : fifos_) close(fd);
  for (FcCache* cache : caches_) FcDirCacheUnload(cache);
}

void ScanGuard::visit(const String& folder) {
  struct stat st {};
  // Followed as fontconfig follows it: a linked folder is read as a folder.
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !seen_.emplace(st.st_dev, st.st_ino).second) return;
  // The same test fontconfig makes before it reads a folder (FcDirCacheRead).
  if (FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(folder.c_str()), config_, nullptr)) {
    caches_.push_back(cache);
    for (int i = 0; i < FcCacheNumSubdir(cache); ++i) visit(reinterpret_cast<const char*>(FcCacheSubdir(cache, i)));
    return;
  }
  scans_ = true;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int at = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;  // fontconfig skips these too
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat target {};
      if (fstatat(at, entry->d_name, &target, 0) != 0) continue;  // a dangling link opens at once
      type = S_ISDIR(target.st_mode) ? DT_DIR : S_ISFIFO(target.st_mode) ? DT_FIFO : DT_REG;
    }
    const String path = folder + "/" + entry->d_name;
    if (type == DT_DIR) {
      visit(path);
    } else if (type == DT_FIFO) {
      // Opening a FIFO for reading and writing never waits on Linux. A FIFO the user may
      // not write to still waits: the start's bounded wait is left for that.
      const int fd = openat(at, entry->d_name, O_RDWR | O_NONBLOCK | O_CLOEXEC);
      struct stat opened {};
      if (fd >= 0 && fstat(fd, &opened) == 0 && S_ISFIFO(opened.st_mode)) {
        fifos_.push_back(fd);
        qCDebug(logSession, "held open while fontconfig reads its folder: the FIFO %s", path.c_str());
      } else if (fd >= 0) {
        close(fd);
      }
    }
  }
  closedir(dir);
}

}  // namespace fonts
