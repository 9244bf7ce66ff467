/*
 * Places a label's widget so its caption fits. It measures the caption's one line in the label's
 * own font, and moves the text top onto a LineEntry buddy's baseline when the buddy shares the
 * label's parent. The rectangle then grows down or up to hold that line, and across as far as
 * GrownSpan allows within the room the sibling widgets leave free. Label's SetCaption stores the
 * caption, shows its translation, then calls impl().place() and DescribedByChanged.
 */
#include "platform/forms/Label.h"

#include <QLabel>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#include "platform/desktop/Translations.h"
#include "platform/forms/Accessibility.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/LabelSpan.h"
#include "platform/widgets/LineEntry.h"

namespace forms {

namespace {
QLabel* labelOf(const ControlImpl& impl) { return static_cast<QLabel*>(impl.widget.data()); }

// What of the label's row the other controls leave free, around its centre.
Span RoomAround(const QWidget& label, const QRect& rows, int centre) {
  // Siblings that overlap the rows vertically bound the room, by which side of the label's centre
  // their own centre lies. Example: parent 300 wide, siblings at x 0..79 and 200..299 give {80,
  // 120}. With no parent, the room ends at the label's own right edge.
  const QWidget* parent = label.parentWidget();
  int left = 0, right = parent ? parent->width() : label.geometry().right() + 1;
  if (parent)
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == &label || other->isHidden()) continue;
      const QRect g = other->geometry();
      if (g.bottom() < rows.top() || g.top() > rows.bottom()) continue;
      if (g.center().x() < centre)
        left = std::max(left, g.right() + 1);
      else
        right = std::min(right, g.left());
    }
  // Siblings that overlap each other from both sides give a width of 0, never a negative one.
  return {left, std::max(0, right - left)};
}

}  // namespace

void PlaceLabel(ControlImpl& impl, const QRect& designed) {
  QLabel* label = labelOf(impl);
  // The line as the label draws it: a fallback face for some of its characters can make
  // it taller than its own font's line.
  QTextLayout layout(label->text(), label->font());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const int lineHeight = qCeil(line.height());
  int textTop = designed.top();
  if (const auto* entry = qobject_cast<const LineEntry*>(label->buddy());
      entry && entry->parentWidget() == label->parentWidget())
    textTop = entry->geometry().top() + entry->baseline() - qRound(line.ascent());
  QRect placed = designed;
  // The placed rectangle only grows: it keeps the designed one and adds the text line above or
  // below it.
  placed.setTop(std::min(designed.top(), textTop));
  placed.setBottom(std::max(designed.bottom(), textTop + lineHeight - 1));
  // The room is measured over the grown rows, so a sibling beside the extra line limits the width
  // too.
  const Span across =
      GrownSpan({designed.left(), designed.width()}, qCeil(line.naturalTextWidth()),
                RoomAround(*label, placed, designed.left() + designed.width() / 2), impl.design.alignment);
  placed.setLeft(across.left);
  placed.setWidth(across.width);
  // The top margin pushes the text down to textTop. When textTop lies above the design, placed
  // starts there and the margin is 0.
  label->setContentsMargins(0, textTop - placed.top(), 0, 0);
  label->setGeometry(placed);
}

Label::Label(ControlImplPtr impl) : Control(std::move(impl)) {}
Label::~Label() = default;
String Label::Caption() const { return impl().caption; }
void Label::SetCaption(const String& value) {
  impl().caption = value;
  labelOf(impl())->setText(Translated(value));
  impl().place();
  DescribedByChanged(impl());
}

}  // namespace forms
