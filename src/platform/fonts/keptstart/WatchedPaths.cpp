/*
 * Records what a start's fonts depend on besides the fonts: a key built from fontconfig's version
 * and environment, and a list of paths, each with a state string from stat. WatchedBy collects the
 * program, the configuration files, their folders and the user's configuration places as rule
 * paths, then hands each font folder to WatchTree, which walks it depth first as font-folder
 * paths. Every state comes from PathState, so reading an unchanged path again gives an equal
 * string.
 */
#include "platform/fonts/keptstart/WatchedPaths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>

namespace fonts {

std::string PathState(const std::string& path) {
  struct stat st {};
  // Any stat failure, not only a missing entry, reads as "missing"; a path that appears later then
  // differs.
  if (stat(path.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " +
         std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
}

void WatchTree(const std::string& root, std::vector<WatchedPath>& out) {
  // Fontconfig enters every folder below a font folder but those whose names start
  // with a dot; a new folder changes its parent's time, so none is missed.
  std::set<std::pair<dev_t, ino_t>> seen;  // a link back up the tree is entered once
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    std::string path = std::move(pending.back());
    pending.pop_back();
    // Recorded before the folder test, so a plain file or a missing root is watched too, and a
    // folder reached again through a link is listed under that path but not entered again.
    out.push_back({path, PathState(path), WatchedKind::FontFolder});
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !seen.insert({st.st_dev, st.st_ino}).second) continue;
    DIR* dir = opendir(path.c_str());
    if (!dir) continue;
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      // DT_UNKNOWN is kept because some file systems do not report the type; the stat below
      // decides.
      if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
      std::string child = path + "/" + entry->d_name;
      struct stat cst {};
      if (stat(child.c_str(), &cst) == 0 && S_ISDIR(cst.st_mode)) pending.push_back(std::move(child));
    }
    closedir(dir);
  }
}

std::string KeptStartKey() {
  std::string key = "fontconfig " + std::to_string(FcGetVersion()) + "\n";
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LANGUAGE", "LC_ALL",
                           "LC_CTYPE", "LANG", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one give different lines: "HOME unset" against "HOME=".
    key += std::string(name) + (value ? "=" + std::string(value) : std::string(" unset")) + "\n";
  }
  return key;
}

std::vector<WatchedPath> WatchedBy(FcConfig* config) {
  std::vector<WatchedPath> watched;
  auto watch = [&](const std::string& path) { watched.push_back({path, PathState(path), WatchedKind::Rules}); };
  // stat follows the link to the running program's file, so replacing that file changes its state.
  watch("/proc/self/exe");
  // The configuration files' folders too: a file that an include names but that is
  // missing (/etc/fonts/local.conf) is in no list, and making it changes its folder.
  std::set<std::string> folders;
  if (FcStrList* files = FcConfigGetConfigFiles(config)) {
    while (FcChar8* file = FcStrListNext(files)) {
      const std::string path = reinterpret_cast<const char*>(file);
      watch(path);
      // slash > 0 skips a file directly under "/", whose folder would be the empty string.
      if (const auto slash = path.rfind('/'); slash != std::string::npos && slash > 0)
        folders.insert(path.substr(0, slash));
    }
    FcStrListDone(files);
  }
  for (const std::string& folder : folders) watch(folder);
  const char* home = std::getenv("HOME");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over for $HOME/.config; with neither set, no user folder
  // is watched.
  const std::string userConfig = configHome && configHome[0] == '/' ? std::string(configHome)
                                 : home                             ? std::string(home) + "/.config"
                                                                    : std::string();
  if (!userConfig.empty()) watch(userConfig + "/fontconfig");
  if (home) {
    watch(std::string(home) + "/.fonts.conf");
    watch(std::string(home) + "/.fonts.conf.d");
  }
  if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
    while (FcChar8* dir = FcStrListNext(dirs)) WatchTree(reinterpret_cast<const char*>(dir), watched);
    FcStrListDone(dirs);
  }
  return watched;
}

}  // namespace fonts
