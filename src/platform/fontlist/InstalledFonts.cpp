#include "platform/fontlist/InstalledFonts.h"

#include <QCoreApplication>
#include <QPointer>

#include "platform/fonts/FontWatch.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/FontsChange.h"
#include "platform/forms/OpenForms.h"

namespace fontlist {
namespace {

// The one watch of the process, the application's child: it ends before Qt does.
QPointer<fonts::FontWatch>& theFontWatch() {
  static QPointer<fonts::FontWatch> watch;
  return watch;
}

}  // namespace

void FollowInstalledFonts() {
  // A start that built its window before the fonts were read fills its lists once they are.
  fonts::FontSession::the().WhenRead(forms::RaiseFontsChange);
  forms::AfterAFormIsPainted([] {
    QPointer<fonts::FontWatch>& watch = theFontWatch();
    if (watch) return;
    watch = new fonts::FontWatch(forms::RaiseFontsChange, QCoreApplication::instance());
    watch->Start();
  });
}

void ReadInstalledFontsAgain() {
  if (theFontWatch()) theFontWatch()->ReadAgain();
}

}  // namespace fontlist
