#pragma once
// What the fonts a start finds depend on besides the fonts themselves: the environment
// fontconfig reads (the key of a kept file), and every file and folder whose change can
// change them, each with its state as the file system reports it.

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

namespace fonts {

// What a watched path is to the fonts: a change to what the rules are made of (this
// program, a configuration file or folder) changes every answer; a font folder's changes
// only its own faces, as fontconfig's cache of it says.
enum class WatchedKind { Rules, FontFolder };

// A file or folder as the file system last reported it; `state` is "missing" for none.
struct WatchedPath {
  std::string path;
  std::string state;
  WatchedKind kind = WatchedKind::Rules;
  bool operator==(const WatchedPath&) const = default;
};

// The state of `path` as WatchedPath keeps it: device, inode, size and times to the
// nanosecond, of what it points to.
std::string PathState(const std::string& path);

// `path` with every folder below it, symbolic links followed once; each with its state,
// as a font folder. Folders the process cannot read are watched but not entered.
void WatchTree(const std::string& path, std::vector<WatchedPath>& out);

// What the fonts a start finds depend on besides the watched files: fontconfig's version
// and the environment it reads (configuration, user folders, languages).
std::string KeptStartKey();

// Everything whose change can change what the fonts of `config` are: this program, the
// configuration files read, the user's configuration places even where missing (the
// rules include them only if present), and every font folder with its subfolders.
std::vector<WatchedPath> WatchedBy(FcConfig* config);

}  // namespace fonts
