/*
 * Guards one key's kept startup file through a start. Restore reads and checks the file, TakeList
 * hands out its family list, and Check compares the start's own answers with those used. Settle
 * decides whether to write, and Keep writes on a background task. The atomic phase runs Off or
 * Fresh, then Restored, Lacking and Settled, and Check's verdict feeds Settle. TidyKeptFiles
 * clears the temporary files of ended processes and all but three other kept files.
 */
#include "platform/fonts/StartKeeper.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <utility>

namespace fonts {
namespace {

// Kept files of other surroundings (another language, another configuration file) that
// stay: a user who switches between a few keeps a fast start in each.
constexpr std::size_t kOthersKept = 3;

constexpr std::string_view kPrefix = "fonts-";
constexpr std::size_t kHashLength = 16;
constexpr std::string_view kNewInfix = ".new-";

bool isHash(std::string_view text) {
  return text.size() == kHashLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether a process of that number runs (or runs under another user, who cannot be asked).
bool processRuns(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

// An empty file name turns the keeper off: Restore and Settle then return false at once.
StartKeeper::StartKeeper(std::string file, std::string key)
    : file_(std::move(file)), key_(std::move(key)), phase_(file_.empty() ? Phase::Off : Phase::Fresh) {}

StartKeeper::~StartKeeper() { Wait(); }

bool StartKeeper::Restore(const std::function<bool(const StartupSnapshot&)>& use) {
  if (phase_ == Phase::Off) return false;
  std::optional<KeptFile> kept = ReadKeptFile(file_, key_);
  // The key and the recorded state of every watched path must still match; any change refuses the
  // file.
  if (!kept || !IsCurrent(kept->answers, key_)) return false;
  used_ = std::move(kept->answers);
  // When `use` refuses, the phase stays Fresh and the file's list goes with `kept`.
  if (!use(used_)) return false;
  list_ = std::move(kept);
  phase_ = Phase::Restored;
  return true;
}

PackedTexts StartKeeper::TakeList() {
  if (!list_) return {};
  // The file's bytes are released once the list is out; its hash lets Check tell whether the
  // start's final family list is this one.
  PackedTexts list = list_->TakeList();
  list_.reset();
  usedListHash_ = ListHash(list);
  return list;
}

StartKeeper::Verdict StartKeeper::Check(const StartupSnapshot& now, const std::vector<std::string>& families) {
  // Every answer must match, the kept family homes must still hold, and the family list must hash
  // as TakeList's did; one difference unlinks the file so no later start reads it.
  const bool same = now.rules == used_.rules && now.songFamily == used_.songFamily &&
                    now.refreshFile == used_.refreshFile && now.faces == used_.faces && now.absent == used_.absent &&
                    now.uncovered == used_.uncovered && now.generic == used_.generic && now.named == used_.named &&
                    HomesHold(used_.homes, now.homes) && ListHash(families) == usedListHash_;
  verdict_ = same ? Verdict::Held : Verdict::Dropped;
  if (!same) unlink(file_.c_str());
  TidyKeptFiles(file_);
  return verdict_;
}

void StartKeeper::NeedFonts() {
  // The exchange is atomic: only a restored start moves to Lacking, and any other phase stays as
  // it is.
  Phase restored = Phase::Restored;
  phase_.compare_exchange_strong(restored, Phase::Lacking);
}

bool StartKeeper::Settle() {
  const Phase was = phase_;
  // Runs once: after the first call the phase is Settled and later calls return false.
  if (was == Phase::Off || was == Phase::Settled) return false;
  phase_ = Phase::Settled;
  // A restored start that found its answers stale keeps none of them: what it lacked was
  // added to stale ones.
  return was == Phase::Fresh || (was == Phase::Lacking && verdict_ != Verdict::Dropped);
}

void StartKeeper::Keep(StartupSnapshot answers, std::function<void(StartupSnapshot&)> complete) {
  // One write at a time: the last one ends first, and the task copies the file name so it touches
  // no member.
  Wait();
  writing_ = std::async(std::launch::async,
                        [answers = std::move(answers), complete = std::move(complete), file = file_]() mutable {
                          if (complete) complete(answers);
                          WriteSnapshot(file, answers);
                          TidyKeptFiles(file);
                        });
}

void StartKeeper::Wait() {
  // get() rethrows what the task threw and invalidates the future, so a second Wait does nothing.
  if (writing_.valid()) writing_.get();
}

void TidyKeptFiles(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = file.substr(0, slash);
  const std::string_view own = std::string_view(file).substr(slash + 1);
  struct stat folderState {};
  // Only a folder of the user's own: another's, in a shared cache folder, is theirs to tidy.
  if (lstat(folder.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode) || folderState.st_uid != geteuid())
    return;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::pair<struct timespec, std::string>> others;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + kHashLength ||
        !isHash(name.substr(kPrefix.size(), kHashLength)))
      continue;
    const std::string path = folder + "/" + std::string(name);
    const std::string_view rest = name.substr(kPrefix.size() + kHashLength);
    if (rest.starts_with(kNewInfix)) {
      // "<file>.new-<pid>": written and renamed by one process; left only when it ended
      // between the two.
      const std::string_view digits = rest.substr(kNewInfix.size());
      pid_t pid = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
      // The number must parse whole; this process's own file and one whose process still runs are
      // left alone.
      if (error == std::errc() && end == digits.data() + digits.size() && pid != getpid() && !processRuns(pid))
        unlink(path.c_str());
      continue;
    }
    struct stat st {};
    // Only exact kept names other than this keeper's own are counted; an entry lstat cannot read
    // is skipped.
    if (!rest.empty() || name == own || lstat(path.c_str(), &st) != 0) continue;
    others.emplace_back(st.st_mtim, path);
  }
  closedir(dir);
  if (others.size() <= kOthersKept) return;
  // Newest first by modification time, seconds then nanoseconds: with five others, the first three
  // stay and the two oldest are unlinked.
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
    return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec : a.first.tv_nsec > b.first.tv_nsec;
  });
  for (std::size_t i = kOthersKept; i < others.size(); ++i) unlink(others[i].second.c_str());
}

}  // namespace fonts
