#include "platform/forms/Application.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/PaintProbe.h"
#include "platform/desktop/StartupFailure.h"
#include "platform/desktop/Translations.h"
#include "platform/fonts/session/FontSession.h"

namespace forms {
namespace {

// Qt's own lines while it starts, held back until it is known whether it could. The font
// session's worker may log meanwhile (when its categories are on), from its own thread.
std::mutex gHeldBackLock;
QStringList& theHeldBackLines() {
  static QStringList lines;
  return lines;
}

// Qt ends with qFatal (and a core dump) when no platform plugin can start: a missing or
// unreachable display, or a plugin that is missing or broken. Said plainly in one line
// instead, naming which, with no dump.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  const std::lock_guard lock(gHeldBackLock);
  theHeldBackLines().append(message);
  if (type != QtFatalMsg) return;
  std::vector<std::string> said;
  for (const QString& line : theHeldBackLines()) said.push_back(line.toStdString());
  const StartupEnvironment environment{qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(),
                                       qEnvironmentVariable("DISPLAY").toStdString(),
                                       qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()};
  std::fputs(StartupFailureMessage(said, environment).c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

struct Application::Impl {
  explicit Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) {
  // The window reports the menu entry's id: the Wayland app id, and on X11 the class
  // that the entry's StartupWMClass names, whatever the binary is called.
  QGuiApplication::setDesktopFileName(QStringLiteral(QUILLORY_DESKTOP_ID));
  QCoreApplication::setApplicationName(QStringLiteral("quillory"));
  QtMessageHandler previous = qInstallMessageHandler(startupMessages);
  impl_ = std::make_unique<Impl>(argc, argv);
  fonts::FontSession::the().InstallForQt();
  qInstallMessageHandler(previous);
  {
    const std::lock_guard lock(gHeldBackLock);
    for (const QString& line : theHeldBackLines()) std::fprintf(stderr, "%s\n", qPrintable(line));
    theHeldBackLines().clear();
  }
  InstallTranslations();
  PaintProbe::InstallIfAsked();
}

Application::~Application() = default;

int Application::Exec() { return impl_->app.exec(); }

}  // namespace forms
