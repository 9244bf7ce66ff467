#include "platform/desktop/FormIcon.h"

#include <QDirIterator>

namespace forms {

// The application's one icon design (a page with a large red "A" and a stroke of a
// brush) at every size the build drew it, the same pictures as the installed icons. At
// 16 x 16 its outline is whole pixels, so its transparency is a one-bit mask.
QIcon FormIcon() {
  QIcon icon;
  QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files);
  while (pictures.hasNext()) icon.addFile(pictures.next());
  return icon;
}

}  // namespace forms
