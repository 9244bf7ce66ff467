/*
 * Attaches the fontlist objects to the widgets behind a form's font list, custom-text box and
 * optional preview: FontRows for the rows' tooltips, menu and filters, PreviewNote on the preview,
 * and ReadingNote on the list's viewport.
 */
#include "platform/fontlist/FontList.h"

#include "platform/fontlist/FontRows.h"
#include "platform/fontlist/PreviewNote.h"
#include "platform/fontlist/ReadingNote.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "platform/widgets/ControlWidgets.h"

namespace fontlist {

void DescribeFonts(forms::ListBox& list, forms::TextBox& customText, forms::TextBox* preview) {
  // The list's widget is taken to be a ListWidget.
  auto* rows = static_cast<forms::ListWidget*>(list.impl().widget.data());
  QWidget* entry = customText.impl().widget.data();
  auto* line = qobject_cast<forms::LineEntry*>(entry);
  // Read from the LineEntry itself where the box is one, else through the control.
  auto text = [line, &customText] { return line ? line->text() : QString::fromStdString(customText.Text()); };
  QWidget* shows = preview ? preview->impl().widget.data() : nullptr;
  // FontRows makes the list its parent, which then owns it.
  new FontRows(*rows, *entry, text, shows);
  if (shows) new PreviewNote(*shows);
  ReadingNote::ShowWhileReading(*rows->viewport());
}

}  // namespace fontlist
