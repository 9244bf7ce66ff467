#pragma once
// Follows the installed fonts while the program runs: watches what fontconfig reads (its
// configuration files and font folders), and once a change has settled reads the fonts
// anew on a worker and adopts them on the interface thread.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/fonts/keptstart/WatchedPaths.h"

namespace fonts {

class FontWatch : public QObject {
  Q_OBJECT
 public:
  // `adopted` runs on the interface thread after each adoption.
  explicit FontWatch(std::function<void()> adopted, QObject* parent = nullptr);
  ~FontWatch() override;

  // Takes the watched paths' states now and starts watching them.
  void Start();
  // Reads the fonts anew even when no watched path reports a change yet (a font the
  // program has just installed).
  void ReadAgain();

  // How long the watched paths must stay quiet before the fonts are read: a copy of
  // many fonts, or fc-cache, changes them many times in a row.
  static constexpr int kSettleMs = 400;

 private:
  struct Mailbox;
  // Runs `read` on a reader of its own, which posts what it found through the box.
  void startReader(std::function<void(Mailbox&)> read);
  void settled();
  void watch();
  void adopt(std::shared_ptr<class FontCatalog> catalog, std::vector<WatchedPath> watched);

  std::function<void()> adopted_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  std::vector<WatchedPath> watched_;
  std::shared_ptr<Mailbox> mailbox_;
  std::thread reader_;
  std::shared_ptr<std::atomic<bool>> readerDone_;
  bool reading_ = false;
  bool again_ = false;  // a change came while reading: look again after it
  bool forced_ = false;
};

}  // namespace fonts
