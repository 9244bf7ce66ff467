/*
 * Computes every control's place from the window size through the header's step functions, the
 * count label sharing the list's left edge.
 */
#include "main_window/ControlLayout.h"

ControlLayout LayoutForSize(float windowWidth, float windowHeight, float listWidth, float promptWidth) {
  ControlLayout layout{};
  layout.listHeight = ListHeightFor(windowHeight);
  layout.listLeft = ListLeftFor(windowWidth, listWidth);
  layout.previewWidth = PreviewWidthFor(windowWidth, listWidth);
  layout.previewHeight = PreviewHeightFor(windowHeight);
  layout.entryWidth = EntryWidthFor(layout.previewWidth, promptWidth);
  layout.countLabelLeft = layout.listLeft;
  return layout;
}
