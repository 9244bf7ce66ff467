#include "platform/forms/Controls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "platform/forms/BgrColour.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/ControlWidgets.h"
#include "platform/forms/FontPath.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Twips.h"
#include "platform/forms/UserControl.h"

namespace forms {

// --- widgets ----------------------------------------------------------------------

std::optional<Integer> KeyAsciiOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return std::nullopt;  // moves the focus, as in any dialog
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  return static_cast<Integer>(text.at(0).unicode());
}

bool PassKey(const KeyFilter& filter, const QKeyEvent& event) {
  if (!filter) return true;
  std::optional<Integer> code = KeyAsciiOf(event);
  if (!code) return true;
  Integer k = *code;
  filter(k);
  return k != 0;
}

void PassCommit(const KeyFilter& filter, QInputMethodEvent& event) {
  if (!filter || event.commitString().isEmpty()) return;
  const QString commit = event.commitString();
  QString kept;
  for (QChar ch : commit) {
    Integer k = static_cast<Integer>(ch.unicode());
    filter(k);
    if (k != 0) kept += ch;
  }
  if (kept != commit) event.setCommitString(kept, event.replacementStart(), event.replacementLength());
}

ListWidget::ListWidget(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
  setModel(model_);
  // Mouse and keyboard selections both move the current row; nothing else moves it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid() && onUserSelection) onUserSelection();
  });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() == pressedCurrentRow_ && onUserSelection) onUserSelection();
  });
}

void ListWidget::append(const QString& text) {
  pending_.append(text);
  if (isVisible()) flush();
}

int ListWidget::count() {
  flush();
  return model_->rowCount();
}

QString ListWidget::text(int row) {
  flush();
  return row >= 0 && row < model_->rowCount() ? model_->index(row).data().toString() : QString();
}

int ListWidget::currentRow() const { return currentIndex().row(); }

void ListWidget::flush() {
  if (pending_.isEmpty()) return;
  if (model_->rowCount() == 0) {
    model_->setStringList(std::exchange(pending_, {}));
    return;
  }
  const int first = model_->rowCount();
  model_->insertRows(first, static_cast<int>(pending_.size()));
  for (int i = 0; i < pending_.size(); ++i) model_->setData(model_->index(first + i), pending_.at(i));
  pending_.clear();
}

void ListWidget::showEvent(QShowEvent* event) {
  flush();
  QListView::showEvent(event);
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
  // Seen before the press moves the current row: a click on this row is a re-pick.
  const QModelIndex at = indexAt(event->position().toPoint());
  pressedCurrentRow_ = (at.isValid() && at.row() == currentRow()) ? at.row() : -1;
  QListView::mousePressEvent(event);
}

// --- Control ----------------------------------------------------------------------

void ControlImpl::place() {
  if (!widget) return;
  int heightPx = std::max(0, ToPixels(height));
  // A design sized for a smaller system font would cut a label's line off at the foot;
  // a label has no background of its own to overflow, so it gets its whole line.
  if (design.kind == ControlKind::Label) heightPx = std::max(heightPx, widget->fontMetrics().height());
  widget->setGeometry(ToPixels(left), ToPixels(top), std::max(0, ToPixels(width)), heightPx);
}

void ControlImplDeleter::operator()(ControlImpl* impl) const { delete impl; }

Control::Control(ControlImplPtr impl) : impl_(std::move(impl)) {}
Control::~Control() {
  if (impl_->widget) delete impl_->widget.data();
}
const String& Control::Name() const { return impl_->design.name; }
Integer Control::TabIndex() const { return impl_->design.tabIndex; }
Single Control::Left() const { return impl_->left; }
Single Control::Top() const { return impl_->top; }
Single Control::Width() const { return impl_->width; }
Single Control::Height() const { return impl_->height; }
void Control::SetLeft(Single v) { impl_->left = v; impl_->place(); }
void Control::SetTop(Single v) { impl_->top = v; impl_->place(); }
void Control::SetWidth(Single v) { impl_->width = v; impl_->place(); }
void Control::SetHeight(Single v) { impl_->height = v; impl_->place(); }

// --- TextBox ----------------------------------------------------------------------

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
  fonts::Cover(text);
  QPlainTextEdit* box = boxOf(impl());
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
  impl.widget->setFont(fonts::WithFamily(impl.widget->font(), QString::fromStdString(name)));
  impl.fontName = name;
}

// --- ListBox ----------------------------------------------------------------------

namespace {
ListWidget* listOf(const ControlImpl& impl) { return static_cast<ListWidget*>(impl.widget.data()); }
}  // namespace

ListBox::ListBox(ControlImplPtr impl) : Control(std::move(impl)) {
  listOf(this->impl())->onUserSelection = [this] {
    if (Click) Click();
  };
}
ListBox::~ListBox() = default;

void ListBox::AddItem(const String& item) {
  const QString text = QString::fromStdString(item);
  fonts::Cover(text);
  listOf(impl())->append(text);
}

String ListBox::List(Long index) const { return listOf(impl())->text(index).toStdString(); }

Integer ListBox::ListCount() const {
  return static_cast<Integer>(std::min(listOf(impl())->count(), int(std::numeric_limits<Integer>::max())));
}

Integer ListBox::ListIndex() const {
  // The current row: on a mouse press it moves before the selection does, and Click is
  // raised in between.
  return static_cast<Integer>(listOf(impl())->currentRow());
}

// --- Label ------------------------------------------------------------------------

Label::Label(ControlImplPtr impl) : Control(std::move(impl)) {}
Label::~Label() = default;
String Label::Caption() const { return static_cast<QLabel*>(impl().widget.data())->text().toStdString(); }
void Label::SetCaption(const String& value) { static_cast<QLabel*>(impl().widget.data())->setText(QString::fromStdString(value)); }

// --- building ---------------------------------------------------------------------

namespace {

void setBackground(QWidget* widget, const ControlDesign& design, QPalette::ColorRole role) {
  if (design.backColor < 0) return;
  QPalette palette = widget->palette();
  palette.setColor(role, FromBgr(design.backColor));
  widget->setPalette(palette);
}

Qt::Alignment alignmentOf(Alignment a) {
  switch (a) {
    case Alignment::Right: return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Center: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

QWidget* buildWidget(QWidget* parent, const ControlDesign& d) {
  const QString text = QString::fromStdString(d.text);
  switch (d.kind) {
    case ControlKind::TextBox:
      if (d.multiLine) {
        auto* box = new MultiLineEdit(parent);
        box->setPlainText(text);
        box->setReadOnly(d.locked);
        box->setLineWrapMode(d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both
                                 ? QPlainTextEdit::NoWrap
                                 : QPlainTextEdit::WidgetWidth);
        const bool vertical = d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both;
        const bool horizontal = d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both;
        box->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setBackground(box, d, QPalette::Base);
        return box;
      } else {
        auto* line = new EntryEdit(parent);
        // Typed or pasted text in a script that Qt's fonts lack gets a face, then is laid
        // out again (a line edit keeps the layout it made before the face came).
        QObject::connect(line, &QLineEdit::textChanged, line, [line](const QString& typed) {
          if (!fonts::Cover(typed)) return;
          QEvent change(QEvent::FontChange);
          QCoreApplication::sendEvent(line, &change);
        });
        line->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
        line->setText(text);
        line->setReadOnly(d.locked);
        setBackground(line, d, QPalette::Base);
        return line;
      }
    case ControlKind::ListBox: {
      auto* list = new ListWidget(parent);
      list->setUniformItemSizes(true);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      setBackground(list, d, QPalette::Base);
      return list;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);  // outside texts are never markup
      label->setText(text);
      label->setAlignment(alignmentOf(d.alignment));
      label->setAutoFillBackground(d.backStyle == BackStyle::Opaque && d.backColor >= 0);
      setBackground(label, d, QPalette::Window);
      return label;
    }
    case ControlKind::UserControl: {
      // A user control of this run time draws nothing and takes no input.
      auto* area = new QWidget(parent);
      area->setFocusPolicy(Qt::NoFocus);
      area->hide();
      return area;
    }
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Control> CreateControl(FormImpl& form, const ControlDesign& design) {
  ControlImplPtr impl(new ControlImpl());
  impl->form = &form;
  impl->design = design;
  impl->left = design.left;
  impl->top = design.top;
  impl->width = design.width;
  impl->height = design.height;
  QWidget* widget = buildWidget(form.client, design);
  widget->setObjectName(QString::fromStdString(design.name));
  if (!design.toolTip.empty()) widget->setToolTip(QString::fromStdString(design.toolTip));
  if (!design.font.name.empty() || design.font.size > 0) {
    widget->setFont(fonts::DesignFont(design.font, widget->font()));
    impl->fontName = design.font.name;
  } else {
    impl->fontName = widget->font().family().toStdString();
  }
  impl->widget = widget;
  impl->place();
  ControlImpl* raw = impl.get();

  switch (design.kind) {
    case ControlKind::TextBox: {
      auto box = std::make_unique<TextBox>(std::move(impl));
      TextBox* b = box.get();
      auto* events = dynamic_cast<TextBoxEvents*>(raw->widget.data());
      events->onFocusIn = [b] {
        if (b->GotFocus) b->GotFocus();
      };
      events->onKey = [b](Integer& code) {
        if (b->KeyPress) b->KeyPress(code);
      };
      return box;
    }
    case ControlKind::ListBox: return std::make_unique<ListBox>(std::move(impl));
    case ControlKind::Label: return std::make_unique<Label>(std::move(impl));
    case ControlKind::UserControl: {
      auto control = UserControl::Create(design.userControlType, std::move(impl));
      PropertyBag bag(design.properties);
      control->ReadProperties(bag);
      return control;
    }
  }
  return nullptr;
}

}  // namespace forms
