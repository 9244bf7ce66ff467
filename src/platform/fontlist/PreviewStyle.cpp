#include "platform/fontlist/PreviewStyle.h"

#include <QEvent>
#include <QFontInfo>

#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace fontlist {

QString StyleNote(const QFont& font) {
  // The face Qt matched, not the style asked for: a pick asks for none and draws its
  // family's regular face, whose name ("Book", "Regular") the family chose.
  const QString style = QFontInfo(font).styleName();
  return style.isEmpty() ? QString() : forms::Translated(Quillory::Text("当前样式：%1")).arg(style);
}

PreviewStyle::PreviewStyle(QWidget& preview)
    : QObject(&preview), preview_(preview), toolTip_(preview.toolTip()), description_(preview.accessibleDescription()) {
  preview.installEventFilter(this);
  tell();
}

bool PreviewStyle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &preview_ && event->type() == QEvent::FontChange) tell();
  return false;
}

void PreviewStyle::tell() {
  const QString note = StyleNote(preview_.font());
  auto joined = [&note](const QString& design) {
    return design.isEmpty() ? note : note.isEmpty() ? design : design + QLatin1Char('\n') + note;
  };
  preview_.setToolTip(joined(toolTip_));
  preview_.setAccessibleDescription(joined(description_));
}

}  // namespace fontlist
