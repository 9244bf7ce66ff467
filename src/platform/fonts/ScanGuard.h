#pragma once
// Keeps fontconfig's scan of a font folder from waiting forever on a FIFO in it.
//
// Where a folder's cache is not current, fontconfig reads every file in it with FreeType,
// whose open() of a FIFO waits for a writer that never comes (fc-list hangs the same way).
// Fontconfig asks no configuration before it opens a file there (a <rejectfont> glob is
// applied only once the folder's cache is built), so the guard is the writer: it holds
// each FIFO open for writing while fontconfig reads the folder, open() returns at once,
// and FreeType refuses the empty file. The list stays what fontconfig would list.

#include <fontconfig/fontconfig.h>
#include <sys/types.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class ScanGuard {
 public:
  // Looks at `folder` and every folder fontconfig reads with it under `config`: those with
  // a current cache through the cache (which stays mapped while the guard lives, so that
  // fontconfig maps it once), the others through their entries.
  ScanGuard(FcConfig* config, const String& folder);
  ~ScanGuard();
  ScanGuard(const ScanGuard&) = delete;
  ScanGuard& operator=(const ScanGuard&) = delete;

  // Whether fontconfig reads some folder of it file by file (no current cache).
  bool Scans() const { return scans_; }

 private:
  void visit(const String& folder);

  FcConfig* config_;
  std::vector<FcCache*> caches_;
  std::vector<int> fifos_;
  std::set<std::pair<dev_t, ino_t>> seen_;  // a folder reached again through a link
  bool scans_ = false;
};

}  // namespace fonts
