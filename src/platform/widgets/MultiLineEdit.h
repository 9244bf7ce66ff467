#pragma once
// The widget of a multi-line text box, which keeps a long paragraph cheap to show.

#include <QPlainTextEdit>
#include <functional>
#include <utility>
#include <vector>

#include "platform/widgets/ControlWidgets.h"

namespace forms {

// QPlainTextEdit lays out only the paragraphs in view, but each of them whole: one pasted
// paragraph of a million characters took a second to set and as long again for each new
// font. This box holds a long paragraph as pieces of about a bounded length, each its own
// block of the document, marked as continuing the block before it; the text, copies,
// positions and what screen readers get are the text as set, without those breaks. Before
// a piece is drawn it is made to end where one of its laid-out lines starts (greedy
// wrapping restarts at every line start), so the paragraph wraps as it would unbroken.
// FIXME: the caret events Qt's text control sends screen readers count document
// positions, one more per piece break before them; what they read is exact.
// A text set again as it is keeps its document and layouts (a pick sets the entry's text
// again in another font: building a 10 MB document took 0.2 s), and only the paragraphs in
// view are laid out, at paint, so a burst of sets and font changes lays out the last alone
// (`quillory.widgets.preview` logs each paint's layouts).
class MultiLineEdit : public TextBoxWidget<QPlainTextEdit> {
  Q_OBJECT
 public:
  explicit MultiLineEdit(QWidget* parent = nullptr);

  // The longest piece when the text is set, in UTF-16 units. Qt also wraps a piece with
  // no break opportunity in time quadratic in its length (300 000 letters took 18 s); at
  // this length that costs under a millisecond.
  static constexpr int kLongestPiece = 2000;

  // Shows `text` from its start, as setPlainText does.
  void setWholeText(const QString& text);
  // Whether the box shows `text` as set, with no edit since.
  bool holds(const QString& text) const;
  // Back to the start of the text: the caret, the selection and the view.
  void showFromStart();
  // Ctrl+wheel over the box, in steps of a notch (negative: down); unset, Qt's own zoom.
  std::function<void(int steps)> onSizeSteps;
  // The text as last set, or as edited since.
  QString wholeText() const;
  // Positions in the text and in the document, which has a break more per piece.
  int documentPosition(int textPosition) const;
  int textPosition(int documentPosition) const;
  // The selection in the text, as [start, end).
  std::pair<int, int> selection() const;
  // Selects [start, end) of the text, the cursor at end.
  void select(int start, int end);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Makes the pieces in view end at the starts of their laid-out lines.
  void settleInView();
  // Moves the end of `block`'s piece to its last line's start; false when nothing moved.
  bool settle(const QTextBlock& block);
  void setState(const QTextBlock& block, int state);
  // Keeps the blocks' breaks right through an edit of the user's.
  void edited(int position, int removed, int added);
  // Tells screen readers that the text `before` became the text now set.
  void announce(const QString& before) const;

  // The blocks' user states as they were after the last change, for the one an edit
  // leaves in the wrong block.
  std::vector<int> states_;
  mutable QString whole_;
  mutable bool wholeKnown_ = false;  // whole_ holds the text: no edit since it was set or built
  // Layouts differ with the width and the font: pieces settled under others settle again.
  int generation_ = 1;
  int settledWidth_ = -1;
  QString settledFont_;
  int wheelGathered_ = 0;  // of a notch, from wheels that turn by less
};

// Where a text is cut so that no paragraph runs longer than `longest`: after the last
// blank in the final quarter, or else where the paragraph reaches that length, never
// inside a surrogate pair or before a combining mark.
std::vector<qsizetype> PieceCuts(const QString& text, int longest);

}  // namespace forms
