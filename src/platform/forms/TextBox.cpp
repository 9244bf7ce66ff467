#include "platform/forms/TextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/fonts/FontPath.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/ControlWidgets.h"

namespace forms {

namespace {
QLineEdit* lineOf(const ControlImpl& impl) { return qobject_cast<QLineEdit*>(impl.widget.data()); }
QPlainTextEdit* boxOf(const ControlImpl& impl) { return qobject_cast<QPlainTextEdit*>(impl.widget.data()); }

// Qt lays a run with no break opportunity out in time quadratic in its length when it
// wraps at word boundaries (a pasted line of 300 000 letters took 18 s); wrapping
// anywhere is linear and breaks such a run at the same places.
constexpr int kLongestWordWrappedRun = 2000;

int LongestUnbrokenRun(const QString& text) {
  int longest = 0, run = 0;
  for (QChar ch : text) {
    run = ch.isSpace() ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

TextBox::TextBox(ControlImplPtr impl) : Control(std::move(impl)) {}
TextBox::~TextBox() = default;

String TextBox::Text() const {
  if (auto* line = lineOf(impl())) return line->text().toStdString();
  return boxOf(impl())->toPlainText().toStdString();
}

void TextBox::SetText(const String& value) {
  const QString text = QString::fromStdString(value);
  // The entry covers its text on every change, typed or set (see buildWidget).
  if (auto* line = lineOf(impl())) return line->setText(text);
  QPlainTextEdit* box = boxOf(impl());
  if (fonts::Cover(text)) TakeNewFaces(*box);
  box->setWordWrapMode(LongestUnbrokenRun(text) > kLongestWordWrappedRun ? QTextOption::WrapAnywhere
                                                                          : QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->setPlainText(text);
}

Long TextBox::SelStart() const {
  if (auto* line = lineOf(impl())) return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  return boxOf(impl())->textCursor().selectionStart();
}

Long TextBox::SelLength() const {
  if (auto* line = lineOf(impl())) return line->selectionLength();
  const QTextCursor c = boxOf(impl())->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TextBox::SetSelStart(Long value) {
  if (auto* line = lineOf(impl())) {
    line->setCursorPosition(std::clamp<Long>(value, 0, line->text().size()));
    return;
  }
  QPlainTextEdit* box = boxOf(impl());
  QTextCursor c = box->textCursor();
  c.setPosition(std::clamp<Long>(value, 0, box->document()->characterCount() - 1));
  box->setTextCursor(c);
}

void TextBox::SetSelLength(Long value) {
  const Long start = SelStart();
  if (auto* line = lineOf(impl())) {
    line->setSelection(start, std::clamp<Long>(value, 0, line->text().size() - start));
    return;
  }
  QPlainTextEdit* box = boxOf(impl());
  QTextCursor c = box->textCursor();
  c.setPosition(start);
  c.setPosition(std::clamp<Long>(start + std::max<Long>(value, 0), 0, box->document()->characterCount() - 1),
                QTextCursor::KeepAnchor);
  box->setTextCursor(c);
}

String TextBox::FontName() const { return impl().fontName; }

String FontObject::Name() const { return owner_.FontName(); }

void FontObject::SetName(const String& name) {
  if (name.empty()) return;
  ControlImpl& impl = owner_.impl();
  impl.widget->setFont(fonts::WithFamily(impl.widget->font(), name));
  impl.fontName = name;
}

}  // namespace forms
