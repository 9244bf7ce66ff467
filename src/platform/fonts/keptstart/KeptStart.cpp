#include "platform/fonts/keptstart/KeptStart.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <utility>

#include "platform/fonts/FontLogging.h"

namespace fonts {

KeptStart::KeptStart(std::string file, std::string key, FolderReader readChanged)
    : file_(std::move(file)),
      key_(std::move(key)),
      readChanged_(std::move(readChanged)),
      phase_(file_.empty() ? Phase::Off : Phase::Fresh) {}

KeptStart::~KeptStart() { Wait(); }

bool KeptStart::Restore(const std::function<bool(const KeptAnswers&)>& use) {
  if (phase_ == Phase::Off) {
    qCDebug(logKeptStart, "no kept start: no cache folder, or this start leaves it alone");
    return false;
  }
  std::optional<KeptFile> kept = ReadKeptFile(file_, key_);
  if (!kept) {
    qCDebug(logKeptStart, "kept file %s not used: missing, not this build's or these surroundings', or not sound",
            file_.c_str());
    return false;
  }
  if (kept->answers.key != key_) {
    qCDebug(logKeptStart, "kept file %s not used: kept for other surroundings", file_.c_str());
    return false;
  }
  const auto changed = std::find_if(kept->answers.watched.begin(), kept->answers.watched.end(),
                                    [](const WatchedPath& w) { return PathState(w.path) != w.state; });
  if (changed != kept->answers.watched.end()) {
    std::optional<std::vector<std::string>> folders;
    std::optional<FolderReading> reading;
    if (readChanged_ && (folders = ChangedFontFolders(kept->answers))) reading = readChanged_(*folders);
    if (!reading) {
      qCDebug(logKeptStart, "kept file %s not used: %s changed since it was kept", file_.c_str(),
              changed->path.c_str());
      return false;
    }
    // Their homes may be other ones now: a pick of their names waits for the fonts.
    ForgetChangedHomes(kept->answers.homes, *folders, reading->hashes);
    changed_ = std::move(*folders);
    changedNames_ = std::move(reading->names);
  }
  used_ = std::move(kept->answers);
  if (!use(used_)) {
    qCDebug(logKeptStart, "kept file %s not used: a face it names cannot be read back", file_.c_str());
    changed_.clear();
    changedNames_.clear();
    return false;
  }
  list_ = std::move(kept);
  if (changed_.empty()) {
    phase_ = Phase::Restored;
    qCDebug(logKeptStart, "kept file %s used: current for these surroundings and all %zu watched paths", file_.c_str(),
            used_.watched.size());
  } else {
    phase_ = Phase::Reused;
    qCDebug(logKeptStart, "kept file %s used but for %zu changed font folders (%s first), read again", file_.c_str(),
            changed_.size(), changed_.front().c_str());
  }
  return true;
}

PackedTexts KeptStart::TakeList() {
  if (!list_) return {};
  PackedTexts list = list_->TakeList();
  list_.reset();
  if (!changed_.empty()) list = ReuseList(list, used_, changed_, changedNames_);
  changedNames_.clear();
  usedListHash_ = ListHash(list);
  return list;
}

namespace {

// The first answer in which `now` differs from `used`, for the log; the verdict itself is
// the whole value's equality.
const char* firstDifference(const KeptAnswers& now, const KeptAnswers& used) {
  if (now.rules != used.rules) return "rules";
  if (now.songFamily != used.songFamily) return "Song face";
  if (now.refreshFile != used.refreshFile) return "refresh file";
  if (now.faces != used.faces) return "faces given to Qt";
  if (now.absent != used.absent) return "absent design families";
  if (now.uncovered != used.uncovered) return "characters no face has";
  if (now.generic != used.generic) return "held fallbacks";
  if (now.named != used.named) return "families the rules name";
  if (now.homes != used.homes) return "family homes";
  return "another answer";
}

}  // namespace

KeptStart::Verdict KeptStart::Check(const KeptAnswers& now, const PackedTexts& families) {
  const bool sameList = ListHash(families) == usedListHash_;
  // The whole value compared, its framing aside (the key and the watched paths decided
  // the restore; the list is compared by its hash): an answer added later is compared too.
  KeptAnswers answers = now;
  answers.key = used_.key;
  answers.watched = used_.watched;
  answers.families = used_.families;
  answers.origins = used_.origins;
  const bool same = sameList && answers == used_;
  verdict_ = same ? Verdict::Held : Verdict::Dropped;
  if (same)
    qCDebug(logKeptStart, "kept file %s held: the fonts read after the start give the same answers", file_.c_str());
  else
    qCDebug(logKeptStart, "kept file %s dropped: the %s differ from what the fonts say now", file_.c_str(),
            sameList ? firstDifference(answers, used_) : "list of families");
  if (!same) unlink(file_.c_str());
  TidyKeptFiles(file_);
  return verdict_;
}

void KeptStart::KeepChecked(std::vector<WatchedPath> watched, std::function<void(KeptAnswers&)> complete) {
  // Only from Reused: a start that needed its fonts sooner (Lacking) keeps at its first paint.
  Phase reused = Phase::Reused;
  if (verdict_ != Verdict::Held || !phase_.compare_exchange_strong(reused, Phase::Settled)) return;
  KeptAnswers answers = used_;
  answers.watched = std::move(watched);
  answers.origins.clear();
  Keep(std::move(answers), std::move(complete));
}

void KeptStart::NeedFonts() {
  Phase restored = Phase::Restored;
  if (!phase_.compare_exchange_strong(restored, Phase::Lacking)) {
    Phase reused = Phase::Reused;
    phase_.compare_exchange_strong(reused, Phase::Lacking);
  }
}

bool KeptStart::Settle() {
  const Phase was = phase_;
  // A reused start keeps once its check has held (KeepChecked), after the first paint.
  if (was == Phase::Off || was == Phase::Settled || was == Phase::Reused) return false;
  phase_ = Phase::Settled;
  // A restored start that found its answers stale keeps none of them: what it lacked was
  // added to stale ones.
  return was == Phase::Fresh || (was == Phase::Lacking && verdict_ != Verdict::Dropped);
}

void KeptStart::Keep(KeptAnswers answers, std::function<void(KeptAnswers&)> complete) {
  Wait();
  writing_ = std::async(
      std::launch::async, [answers = std::move(answers), complete = std::move(complete), file = file_]() mutable {
        if (complete) complete(answers);
        const bool written = WriteKeptFile(file, answers);
        qCDebug(logKeptStart, "%s %s", written ? "kept this start's answers in" : "could not keep", file.c_str());
        TidyKeptFiles(file);
      });
}

void KeptStart::Wait() {
  if (writing_.valid()) writing_.get();
}

}  // namespace fonts
