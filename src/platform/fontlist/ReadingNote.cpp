/*
 * Covers the list's viewport with a note while reading the installed fonts takes long.
 * ShowWhileReading builds one only then, as the viewport's child; it follows the viewport's
 * resizes, asks the session every 500 ms, names the path the reading waits on, and deletes itself
 * once the reading no longer takes long.
 */
#include "platform/fontlist/ReadingNote.h"

#include <QEvent>

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/fonts/session/FontSession.h"

namespace fontlist {
namespace {

// Where the reading waits changes as it goes on (one folder, then another).
constexpr int kLookMs = 500;

}  // namespace

ReadingNote::ReadingNote(QWidget& viewport) : QLabel(&viewport) {
  setObjectName(QStringLiteral("FontsReading"));
  setTextFormat(Qt::PlainText);  // a path is never markup
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(4);
  setGeometry(viewport.rect());
  viewport.installEventFilter(this);
  connect(&look_, &QTimer::timeout, this, &ReadingNote::refresh);
  look_.start(kLookMs);
  // The first refresh runs before show, so the note appears with its text.
  refresh();
  show();
}

void ReadingNote::ShowWhileReading(QWidget& viewport) {
  if (fonts::FontSession::the().ReadingTakesLong()) new ReadingNote(viewport);
}

bool ReadingNote::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the viewport handle its own resize as well.
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return false;
}

void ReadingNote::refresh() {
  const fonts::FontSession& session = fonts::FontSession::the();
  if (!session.ReadingTakesLong()) {
    look_.stop();
    // Deferred deletion, because this runs inside the timer's slot.
    deleteLater();
    return;
  }
  QString note = forms::Translated(Quillory::Text("读取字体用时较长，读完后列出。"));
  if (const std::string path = session.ReadingWaitsOn(); !path.empty())
    note += QLatin1Char('\n') +
            forms::Translated(Quillory::Text("正在等待：%1")).arg(forms::Isolated(QString::fromStdString(path)));
  // Unchanged text is not set again on each tick.
  if (note != text()) setText(note);
}

}  // namespace fontlist
