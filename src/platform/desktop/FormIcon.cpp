#include "platform/desktop/FormIcon.h"

#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <future>
#include <vector>

namespace forms {
namespace {

// The application's one icon design (a page with a large red "A" and a stroke of a
// brush) at every size the build drew it, the same pictures as the installed icons. At
// 16 x 16 its outline is whole pixels, so its transparency is a one-bit mask. Images, not
// pixmaps: they may be made on any thread, before the application exists, and outlive it.
std::vector<QImage> decodePictures() {
  std::vector<QImage> pictures;
  QDirIterator files(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files);
  while (files.hasNext())
    if (QImage picture(files.next()); !picture.isNull()) pictures.push_back(std::move(picture));
  return pictures;
}

std::shared_future<std::vector<QImage>>& pictures() {
  static std::shared_future<std::vector<QImage>> decoded;
  return decoded;
}

}  // namespace

void PrepareFormIcon() {
  if (pictures().valid()) return;
  // Qt takes the first thread that makes a QObject for its main thread, and decoding
  // makes some (the files read): this one is named first.
  QThread::currentThread();
  pictures() = std::async(std::launch::async, decodePictures).share();
}

QIcon FormIcon() {
  if (!pictures().valid()) pictures() = std::async(std::launch::deferred, decodePictures).share();
  QIcon icon;
  for (const QImage& picture : pictures().get()) icon.addPixmap(QPixmap::fromImage(picture));
  return icon;
}

}  // namespace forms
