#pragma once
// The short help beside a window: what `quillory --help` says, in the window's language,
// to read and close with Escape or Enter.

#include <QDialog>

class QPlainTextEdit;

namespace forms {

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  // Shows `text` beside `window`, as its child, so that it stays above a window that
  // keeps itself above the others; the one already shown is brought forward with the
  // keyboard focus instead of a second one.
  static HelpWindow* Show(QWidget& window, const QString& text);

  QString text() const;

 private:
  explicit HelpWindow(QWidget& window);

  QPlainTextEdit* text_;
};

}  // namespace forms
