#include "platform/fonts/FontWatch.h"

#include <QFileInfo>
#include <utility>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontLogging.h"
#include "platform/fonts/session/FontSession.h"

namespace fonts {

FontWatch::FontWatch(std::function<void()> adopted, QObject* parent) : QObject(parent), adopted_(std::move(adopted)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &FontWatch::settled);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
}

FontWatch::~FontWatch() {
  if (reader_.joinable()) reader_.join();
}

void FontWatch::Start() {
  // Taken beside the interface thread, which is drawing the first window.
  reading_ = true;
  reader_ = std::thread([this] {
    std::vector<WatchedPath> now = FontSession::InstalledWatch();
    QMetaObject::invokeMethod(
        this,
        [this, now = std::move(now)]() mutable {
          reading_ = false;
          watched_ = std::move(now);
          watch();
          // A change between the start's reading of the fonts and now.
          const std::vector<WatchedPath> read = FontSession::the().ReadingWatch();
          if (!read.empty() && read != watched_) ReadAgain();
          if (std::exchange(again_, false)) settle_.start();
        },
        Qt::QueuedConnection);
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
  for (const WatchedPath& w : watched_) {
    QString path = QString::fromStdString(w.path);
    if (path.startsWith(QLatin1String("/proc/"))) continue;
    while (!path.isEmpty() && path != QLatin1String("/") && !QFileInfo::exists(path)) path = QFileInfo(path).path();
    if (!path.isEmpty() && path != QLatin1String("/") && !paths.contains(path)) paths.append(path);
  }
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  if (!paths.isEmpty()) watcher_.addPaths(paths);
}

void FontWatch::settled() {
  if (reading_) {
    again_ = true;
    return;
  }
  const bool forced = std::exchange(forced_, false);
  reading_ = true;
  if (reader_.joinable()) reader_.join();
  reader_ = std::thread([this, forced, before = watched_] {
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
    QMetaObject::invokeMethod(
        this,
        [this, catalog, watched = std::move(watched)]() mutable { adopt(std::move(catalog), std::move(watched)); },
        Qt::QueuedConnection);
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
