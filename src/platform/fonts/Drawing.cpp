#include "platform/fonts/Drawing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontFiles.h"
#include "platform/fonts/Fontconfig.h"
#include "platform/fonts/QtFontSet.h"
#include "platform/fonts/StartAnswers.h"

namespace fonts {

Drawing::Drawing() = default;

Drawing::~Drawing() {
  for (FcPattern* face : early) FcPatternDestroy(face);
}

void Drawing::UseCatalog(std::shared_ptr<const FontCatalog> next) {
  catalog = std::move(next);
  uncovered.clear();
  match = catalog ? std::make_unique<DesktopMatch>(*catalog) : nullptr;
}

std::vector<FcPattern*> Drawing::OwnFacesOf(const String& name) {
  if (name == pickName) return pickFaces;
  return OwnFaces(*catalog, *match, name);
}

std::vector<String> InterfaceNames() {
  std::vector<String> names = {kInterfaceFamily};
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    names.push_back(QGuiApplication::font().family().toStdString());
  return names;
}

std::vector<String> Drawing::DrawnNames() const {
  std::vector<String> names = InterfaceNames();
  names.insert(names.end(), drawn.begin(), drawn.end());
  if (!pickName.empty()) names.push_back(pickName);
  return names;
}

bool Drawing::See(char32_t c) {
  if (SeenBefore(c)) return false;
  if (c < 128)
    seenAscii[c] = true;
  else
    seenOther.insert(c);
  seen.push_back(c);
  return true;
}

// Qt reads the font list again only after its database is invalidated, and removing an
// application font is the public call that does that. The slot of a removed font stays
// in Qt's table, so removing it again invalidates again without reading any file.
void Drawing::RefreshQt(FcPattern* anyFace) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;  // Qt reads it later
  if (refreshSlot >= 0 && QFontDatabase::removeApplicationFont(refreshSlot)) return;
  QString path = QString::fromStdString(refreshFile);
  if (const char* file = anyFace ? StringOf(anyFace, FC_FILE, 0) : nullptr; path.isEmpty() && file)
    path = QString::fromUtf8(file);
  // Its bytes, not its name: FreeType would map the file, which may be cut short in place
  // meanwhile (see QtFontSet). Opened as FontFiles opens a file: a FIFO put in its place
  // would otherwise hold the interface thread until something wrote to it.
  struct stat st {};
  String problem;
  const int fd = OpenRegular(path.toStdString(), st, problem);
  QFile bytes;
  refreshSlot = fd >= 0 && bytes.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
                    ? QFontDatabase::addApplicationFontFromData(bytes.readAll())
                    : -1;
  if (fd >= 0 && !bytes.isOpen()) close(fd);
  if (refreshSlot >= 0) QFontDatabase::removeApplicationFont(refreshSlot);
}

}  // namespace fonts
