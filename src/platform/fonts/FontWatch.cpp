#include "platform/fonts/FontWatch.h"

#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontLogging.h"
#include "platform/fonts/session/FontSession.h"

namespace fonts {
namespace {

// A path reached through a symbolic link changes when the link does (made, removed or
// pointed elsewhere), which the watch on what it points to never hears: the folder that
// holds each link on the way is watched too. Each folder on the way is looked at once.
void addLinkFolders(const QString& path, QSet<QString>& looked, QStringList& paths) {
  QString prefix;
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    prefix += QLatin1Char('/') + part;
    if (looked.contains(prefix)) continue;
    looked.insert(prefix);
    const QFileInfo info(prefix);
    if (info.isSymLink() && !paths.contains(info.path())) paths.append(info.path());
  }
}

}  // namespace

// The readers' way back to the watch. A reader still inside fontconfig as the watch ends
// (a font folder that never answers) is not waited for: it finds the box closed, posts
// nothing, and ends with the process.
struct FontWatch::Mailbox {
  std::mutex mutex;
  FontWatch* watch = nullptr;

  template <typename F>
  void Post(F f) {
    const std::lock_guard lock(mutex);
    if (watch) QMetaObject::invokeMethod(watch, std::move(f), Qt::QueuedConnection);
  }
};

FontWatch::FontWatch(std::function<void()> adopted, QObject* parent)
    : QObject(parent), adopted_(std::move(adopted)), mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->watch = this;
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &FontWatch::settled);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
}

FontWatch::~FontWatch() {
  {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->watch = nullptr;
  }
  if (!reader_.joinable()) return;
  if (*readerDone_)
    reader_.join();
  else
    reader_.detach();
}

void FontWatch::startReader(std::function<void(Mailbox&)> read) {
  if (reader_.joinable()) reader_.join();  // it has posted what it found: ending
  auto done = std::make_shared<std::atomic<bool>>(false);
  readerDone_ = done;
  reader_ = std::thread([mailbox = mailbox_, done, read = std::move(read)] {
    read(*mailbox);
    *done = true;
  });
}

void FontWatch::Start() {
  // Taken beside the interface thread, which is drawing the first window.
  reading_ = true;
  startReader([this](Mailbox& mailbox) {
    std::vector<WatchedPath> now = FontSession::InstalledWatch();
    mailbox.Post([this, now = std::move(now)]() mutable {
      reading_ = false;
      watched_ = std::move(now);
      watch();
      // A change between the start's reading of the fonts and now.
      const std::vector<WatchedPath> read = FontSession::the().ReadingWatch();
      if (!read.empty() && read != watched_) ReadAgain();
      if (std::exchange(again_, false)) settle_.start();
    });
  });
}

void FontWatch::ReadAgain() {
  forced_ = true;
  settle_.start();
}

void FontWatch::watch() {
  // A missing path (the user's font folder before the first font goes there) is watched
  // through the nearest folder above it that exists. A file replaced by a rename leaves
  // its watch, so the paths are taken anew after each reading.
  QStringList paths;
  QSet<QString> looked;
  for (const WatchedPath& w : watched_) {
    QString path = QString::fromStdString(w.path);
    if (path.startsWith(QLatin1String("/proc/"))) continue;
    addLinkFolders(path, looked, paths);
    while (!path.isEmpty() && path != QLatin1String("/") && !QFileInfo::exists(path)) path = QFileInfo(path).path();
    if (!path.isEmpty() && path != QLatin1String("/") && !paths.contains(path)) paths.append(path);
  }
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (!paths.isEmpty()) watcher_.addPaths(paths);
}

void FontWatch::settled() {
  // The start's own reading still runs (it took long): read once it is done, not beside it.
  if (FontSession::the().ReadingTakesLong()) {
    settle_.start();
    return;
  }
  if (reading_) {
    again_ = true;
    return;
  }
  const bool forced = std::exchange(forced_, false);
  reading_ = true;
  startReader([this, forced, before = watched_](Mailbox& mailbox) {
    std::vector<WatchedPath> watched;
    std::shared_ptr<FontCatalog> catalog;
    // Events name what changed, not whether it matters to fontconfig: a change in a
    // folder above a missing one, or a file touched to its same state, reads nothing.
    const bool changed = forced || FontSession::InstalledWatch() != before;
    qCDebug(logWatch, "settled: %s",
            forced    ? "reading again as asked"
            : changed ? "a watched path changed, reading"
                      : "no watched path changed, nothing read");
    if (changed) catalog = FontSession::LoadInstalledCatalog(watched);
    if (catalog) catalog->Families();  // sorted here, not on the interface thread
    mailbox.Post(
        [this, catalog, watched = std::move(watched)]() mutable { adopt(std::move(catalog), std::move(watched)); });
  });
}

void FontWatch::adopt(std::shared_ptr<FontCatalog> catalog, std::vector<WatchedPath> watched) {
  reading_ = false;
  if (!catalog) {  // nothing changed, or fontconfig could not load: the list stays
    if (std::exchange(again_, false)) settle_.start();
    return;
  }
  FontSession::the().AdoptInstalled(std::move(catalog));
  watched_ = std::move(watched);
  watch();
  if (adopted_) adopted_();
  if (std::exchange(again_, false)) settle_.start();
}

}  // namespace fonts
