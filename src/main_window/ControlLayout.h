#pragma once
// Where the main window's controls go for a given outer size: a pure computation.

struct ControlLayout {
  float listHeight;
  float listLeft;
  float previewWidth;
  float previewHeight;
  float entryWidth;
  float countLabelLeft;

  bool operator==(const ControlLayout&) const = default;
};

// windowWidth/Height: the window's outer size; listWidth: the font list's width;
// promptWidth: the prompt label's width. All twips.
ControlLayout LayoutForSize(float windowWidth, float windowHeight, float listWidth, float promptWidth);

// Margins, twips: what the window's outer size leaves to each control.
inline constexpr float kListHeightMargin = 780;     // list height = window height - this
inline constexpr float kListLeftMargin = 200;       // list left = window width - list width - this
inline constexpr float kPreviewWidthMargin = 350;   // preview width = window width - list width - this
inline constexpr float kPreviewHeightMargin = 820;  // preview height = window height - this
inline constexpr float kEntryWidthMargin = 150;     // entry width = preview width - prompt width - this

// The design's outer size; a smaller window is raised back to it.
inline constexpr float kMinimumWindowWidth = 7785;
inline constexpr float kMinimumWindowHeight = 5385;

// The steps of one layout, each from the values it reads. The resize handler takes each
// input as the run time reports it at that step (a set value may come back adjusted), so
// it calls these one by one rather than LayoutForSize once.
inline float ListHeightFor(float windowHeight) { return windowHeight - kListHeightMargin; }
inline float ListLeftFor(float windowWidth, float listWidth) { return (windowWidth - listWidth) - kListLeftMargin; }
inline float PreviewWidthFor(float windowWidth, float listWidth) {
  return (windowWidth - listWidth) - kPreviewWidthMargin;
}
inline float PreviewHeightFor(float windowHeight) { return windowHeight - kPreviewHeightMargin; }
inline float EntryWidthFor(float previewWidth, float promptWidth) {
  return (previewWidth - promptWidth) - kEntryWidthMargin;
}
