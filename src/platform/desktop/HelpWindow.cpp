#include "platform/desktop/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace forms {

HelpWindow::HelpWindow(QWidget& window) : QDialog(&window), text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("helpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Not modal: the help may stay open beside the window it explains.
  setWindowModality(Qt::NonModal);
  const QString title = Translated(Quillory::Text("Quillory 帮助"));
  setWindowTitle(title);
  setAccessibleName(title);

  text_->setObjectName(QStringLiteral("helpText"));
  text_->setReadOnly(true);
  // Keyboard selection too, so that the text can be copied and read with the arrows.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The help lines up its options and their meanings in columns, as a terminal shows them.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setAccessibleName(title);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("helpClose"));
  // The text leaves Enter to the dialog, which presses its default button.
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(this, &QDialog::finished, this, [this] {
    // Most window managers give the keys back to the window beside, but not all (nor an
    // X server without one).
    if (QWidget* beside = parentWidget(); beside && beside->isVisible()) beside->activateWindow();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addWidget(buttons);
  const QFontMetrics metrics(text_->font());
  resize(metrics.averageCharWidth() * 100, metrics.height() * 30);
}

HelpWindow* HelpWindow::Show(QWidget& window, const QString& text) {
  HelpWindow* help = nullptr;
  for (HelpWindow* shown : window.findChildren<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
    if (shown->isVisible()) help = shown;
  if (!help) help = new HelpWindow(window);
  if (help->text_->toPlainText() != text) help->text_->setPlainText(text);
  help->show();
  help->raise();
  help->activateWindow();
  help->text_->setFocus();
  return help;
}

QString HelpWindow::text() const { return text_->toPlainText(); }

}  // namespace forms
