#pragma once
// The widget of a multi-line text box, which keeps a long paragraph cheap to show.

#include <QPlainTextEdit>
#include <vector>

#include "platform/widgets/ControlWidgets.h"

namespace forms {

// QPlainTextEdit lays out only the paragraphs in view, but each of them whole: one pasted
// paragraph of a million characters took a second to set and as long again for each new
// font. This box holds a long paragraph as pieces of a bounded length, each its own
// paragraph of the document, and gives back the text and positions in it exactly as set.
class MultiLineEdit : public TextBoxWidget<QPlainTextEdit> {
 public:
  using TextBoxWidget::TextBoxWidget;

  // The longest piece, in UTF-16 units. Qt also wraps a piece with no break opportunity
  // in time quadratic in its length (300 000 letters took 18 s); at this length that
  // costs under a millisecond.
  static constexpr int kLongestPiece = 2000;

  void setWholeText(const QString& text);
  // The text as last set, or as edited since.
  QString wholeText() const;
  // Positions in the text as set and in the document, which has a break more per piece.
  int documentPosition(int textPosition) const;
  int textPosition(int documentPosition) const;

 private:
  bool unedited() const { return document()->revision() == revision_; }

  QString whole_;
  std::vector<qsizetype> cuts_;  // where pieces start, in whole_
  int revision_ = -1;            // of the document when whole_ was set
};

// Where a text is cut so that no paragraph runs longer than `longest`: after the last
// blank in the final quarter, or else where the paragraph reaches that length, never
// inside a surrogate pair or before a combining mark.
std::vector<qsizetype> PieceCuts(const QString& text, int longest);

}  // namespace forms
