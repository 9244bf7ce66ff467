#include "main_window/ControlLayout.h"

ControlLayout LayoutForSize(float windowWidth, float windowHeight, float listWidth, float promptWidth) {
  ControlLayout layout{};
  layout.listHeight = windowHeight - kListHeightMargin;
  layout.listLeft = (windowWidth - listWidth) - kListLeftMargin;
  layout.previewWidth = (windowWidth - listWidth) - kPreviewWidthMargin;
  layout.previewHeight = windowHeight - kPreviewHeightMargin;
  layout.entryWidth = (layout.previewWidth - promptWidth) - kEntryWidthMargin;
  layout.countLabelLeft = layout.listLeft;
  return layout;
}
