#include "platform/forms/Controls.h"

#include <QCoreApplication>
#include <QLabel>

#include "platform/desktop/ReadableText.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/DesignColour.h"
#include "platform/forms/DesignFont.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "platform/desktop/Translations.h"
#include "platform/forms/UserControl.h"
#include "platform/widgets/ControlWidgets.h"
#include "platform/widgets/FocusFrame.h"
#include "platform/widgets/MultiLineEdit.h"

namespace forms {

namespace {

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
        box->setWholeText(text);
        box->setReadOnly(d.locked);
        box->setLineWrapMode(d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both
                                 ? QPlainTextEdit::NoWrap
                                 : QPlainTextEdit::WidgetWidth);
        const bool vertical = d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both;
        const bool horizontal = d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both;
        box->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A read-only box shows no caret: the frame says where the keyboard is.
        if (d.locked) new FocusFrame(box, [box] { return box->hasFocus(); });
        return box;
      } else {
        auto* line = new EntryEdit(parent);
        // Typed or pasted text in a script that Qt's fonts lack gets a face, then is laid
        // out again (the entry keeps the layout it made before the face came).
        QObject::connect(line, &LineEntry::inserted, line, [line](const QString& typed) {
          if (fonts::FontSession::the().Cover(typed)) TakeNewFaces(*line);
        });
        line->setText(text);
        line->setReadOnly(d.locked);
        return line;
      }
    case ControlKind::ListBox: {
      auto* list = new ListWidget(parent);
      list->setUniformItemSizes(true);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      // With a current row the style draws the focus on it; with none, on the list.
      new FocusFrame(list, [list] { return list->hasFocus() && !list->currentIndex().isValid(); });
      QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list->viewport(),
                       qOverload<>(&QWidget::update));
      return list;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);  // outside texts are never markup
      label->setText(Translated(d.text));
      label->setAlignment(alignmentOf(d.alignment));
      label->setAutoFillBackground(d.backStyle == BackStyle::Opaque && d.backColor >= 0);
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

// The colour the design puts behind a control's text: its own background, or the form's
// behind a transparent label; -1 where the design leaves it to the theme.
Long FixedBackground(const FormImpl& form, const ControlDesign& d) {
  if (d.kind == ControlKind::Label && d.backStyle == BackStyle::Transparent) return form.design().backColor;
  return d.backColor;
}

// The palette's part that a control's background plays under a dark palette: a label
// stands on the form's face, and so does a box the design gives the form's own colour; a
// box of a colour of its own is a field.
QPalette::ColorRole PartOf(const FormImpl& form, const ControlDesign& d) {
  if (d.kind == ControlKind::Label || d.backColor == form.design().backColor) return QPalette::Window;
  return QPalette::Base;
}

// The role a control paints its background with; none for a transparent label.
QPalette::ColorRole BackgroundRoleOf(const ControlDesign& d) {
  if (d.kind != ControlKind::Label) return QPalette::Base;
  return d.backStyle == BackStyle::Opaque ? QPalette::Window : QPalette::NoRole;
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
  if (design.kind == ControlKind::Label) impl->caption = design.text;
  QWidget* widget = buildWidget(form.client(), design);
  widget->setObjectName(QString::fromStdString(design.name));
  if (!design.toolTip.empty()) widget->setToolTip(Translated(design.toolTip));
  if (!design.font.name.empty() || design.font.size > 0) {
    widget->setFont(DesignFont(design.font, widget->font()));
    impl->fontName = design.font.name;
  } else {
    impl->fontName = widget->font().family().toStdString();
  }
  // The design gives a background but leaves the text colour to the theme, which may
  // bring light text for dark backgrounds.
  if (const Long back = FixedBackground(form, design); back >= 0 && design.kind != ControlKind::UserControl)
    ReadableText::Keep(
        widget, [back, part = PartOf(form, design)](const QPalette& theme) { return DesignColour(back, part, theme); },
        BackgroundRoleOf(design), design.kind == ControlKind::Label ? QPalette::WindowText : QPalette::Text);
  impl->widget = widget;
  impl->place();

  switch (design.kind) {
    case ControlKind::TextBox: return std::make_unique<TextBox>(std::move(impl));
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
