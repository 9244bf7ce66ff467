#pragma once
// The kept start of one process: what an earlier start kept is used only while it is
// current and sound, is compared with the fonts once they are read (any difference drops
// it, so at most one start runs stale), and this start's answers are kept for the next,
// the folder tidied as they are.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts/keptstart/FolderReuse.h"
#include "platform/fonts/keptstart/KeptFile.h"

namespace fonts {

// Two threads share it: the session's worker restores, takes the list and checks; the
// interface thread reads Used() (fixed once restored), and needs the fonts, settles and
// keeps. The phase and the verdict are atomic; the rest is the worker's alone.
class KeptStart {
 public:
  enum class Phase {
    Off,       // keeps nothing: no cache folder, or a start that leaves the cache alone
    Fresh,     // nothing usable was kept: this start reads the fonts and keeps its answers
    Restored,  // runs on kept answers; the fonts are read and compared after the first paint
    Reused,    // restored after font folders changed, with those read again: kept when it holds
    Lacking,   // restored, but needed the fonts before its first paint: keeps its answers
    Settled,   // past the first paint: its answers are written, or need not be
  };
  // What the comparison of a restored start's answers with the fonts found.
  enum class Verdict { Unchecked, Held, Dropped };

  // What a start after a font folder changed reads of the changed folders (ReadFolders).
  using FolderReader = std::function<std::optional<FolderReading>(const std::vector<std::string>& folders)>;

  KeptStart() = default;
  // `file` "" (no cache folder) keeps nothing. With `readChanged`, a file that only font
  // folders have changed since is used too (see Restore).
  KeptStart(std::string file, std::string key, FolderReader readChanged = {});
  ~KeptStart();
  KeptStart(const KeptStart&) = delete;
  KeptStart& operator=(const KeptStart&) = delete;

  Phase CurrentPhase() const { return phase_; }
  Verdict CurrentVerdict() const { return verdict_; }
  const std::string& File() const { return file_; }
  const std::string& Key() const { return key_; }

  // Hands the kept answers but the list to `use` when the file is sound, for this key and
  // current: Restored when `use` takes them, else Fresh. Where only font folders changed
  // and the keeper reads changed folders, it is used too (Reused): those folders are read
  // now, and what a pick before the fonts are read knows of them is forgotten.
  bool Restore(const std::function<bool(const KeptAnswers&)>& use);
  // The restored start's list, read now (most of the file: read beside the window's
  // building, which needs it last), with the changed folders' names where it was reused;
  // empty once taken, or with nothing restored.
  PackedTexts TakeList();
  // The answers restored, as Check compares them (the list by its hash, once taken).
  const KeptAnswers& Used() const { return used_; }

  // Once a restored start has read the fonts: `now` holds what they say for each answer
  // the start used (AnswersNow), `families` the list. Any difference, in the whole value
  // or the list, drops the file.
  Verdict Check(const KeptAnswers& now, const PackedTexts& families);

  // Once a reused start's check held: its answers kept with the `watched` states the
  // fonts were read under, completed by `complete`. Nothing where the check dropped them,
  // or the start needed the fonts before its first paint (that start keeps its own).
  void KeepChecked(std::vector<WatchedPath> watched, std::function<void(KeptAnswers&)> complete);

  // Something needed the fonts before the first paint: the kept answers lacked it.
  void NeedFonts();
  // At the first paint: whether this start's answers are to be kept. Once only.
  bool Settle();
  // Writes `answers`, completed by `complete` where given (the list, what a pick before
  // the fonts are read needs), beside the caller, and tidies the folder.
  void Keep(KeptAnswers answers, std::function<void(KeptAnswers&)> complete = {});
  // Until the answers are written.
  void Wait();

 private:
  std::string file_, key_;
  FolderReader readChanged_;
  std::atomic<Phase> phase_ = Phase::Off;
  std::atomic<Verdict> verdict_ = Verdict::Unchecked;
  KeptAnswers used_;
  std::optional<KeptFile> list_;           // until TakeList
  std::vector<std::string> changed_;       // the font folders a reused start read again
  std::vector<std::string> changedNames_;  // what they list now
  std::uint64_t usedListHash_ = 0;
  std::future<void> writing_;
};

}  // namespace fonts
