#include "platform/fontlist/PreviewNote.h"

#include <QEvent>
#include <QFontInfo>

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace fontlist {

QString PreviewNoteOf(const QFont& font) {
  const QString size = forms::Translated(Quillory::Text("%1 磅")).arg(QString::number(font.pointSizeF()));
  // The face Qt matched, not the style asked for: a pick asks for none and draws its
  // family's regular face, whose name ("Book", "Regular") the family chose.
  const QString style = QFontInfo(font).styleName();
  if (style.isEmpty()) return size;
  return size + forms::Translated(Quillory::Text("，")) +
         forms::Translated(Quillory::Text("当前样式：%1")).arg(forms::Isolated(style));
}

PreviewNote::PreviewNote(QWidget& preview)
    : QObject(&preview), preview_(preview), toolTip_(preview.toolTip()), description_(preview.accessibleDescription()) {
  preview.installEventFilter(this);
  tell();
}

bool PreviewNote::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &preview_ && event->type() == QEvent::FontChange) tell();
  return false;
}

void PreviewNote::tell() {
  const QString note = PreviewNoteOf(preview_.font());
  auto joined = [&note](const QString& design) {
    return design.isEmpty() ? note : note.isEmpty() ? design : design + QLatin1Char('\n') + note;
  };
  preview_.setToolTip(joined(toolTip_));
  preview_.setAccessibleDescription(joined(description_));
}

}  // namespace fontlist
