#include "platform/forms/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "platform/fonts/FontPath.h"
#include "platform/forms/PaintProbe.h"

namespace forms {
namespace {

// Qt's own lines while it starts, held back until it is known whether it could.
QStringList& heldBack() {
  static QStringList lines;
  return lines;
}

// Qt ends with qFatal (and a core dump) when no platform plugin can start, which is
// what a missing or unreachable display gives. Said plainly in one line instead, with
// no dump.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    heldBack().append(message);
    return;
  }
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr, "quillory: cannot open a display%s%s%s; start it from a graphical session.\n",
               display.isEmpty() ? " (DISPLAY is not set" : " (DISPLAY=", display.constData(),
               display.isEmpty() ? ")" : ")");
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

struct Application::Impl {
  explicit Impl(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) {
  fonts::Prepare();
  QtMessageHandler previous = qInstallMessageHandler(startupMessages);
  impl_ = std::make_unique<Impl>(argc, argv);
  fonts::InstallForQt();
  qInstallMessageHandler(previous);
  for (const QString& line : heldBack()) std::fprintf(stderr, "%s\n", qPrintable(line));
  heldBack().clear();
  PaintProbe::InstallIfAsked();
}

Application::~Application() = default;

int Application::Exec() { return impl_->app.exec(); }

}  // namespace forms
