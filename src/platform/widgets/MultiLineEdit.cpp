#include "platform/widgets/MultiLineEdit.h"

#include <QTextDocument>
#include <algorithm>

namespace forms {

namespace {
bool endsParagraph(QChar ch) {
  return ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator;
}
bool startsNothing(QChar ch) { return ch.isLowSurrogate() || ch.isMark(); }
}  // namespace

std::vector<qsizetype> PieceCuts(const QString& text, int longest) {
  std::vector<qsizetype> cuts;
  qsizetype start = 0;  // of the paragraph or piece being measured
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (endsParagraph(text.at(i))) {
      start = i + 1;
      continue;
    }
    if (i - start < longest) continue;
    qsizetype cut = i;
    for (qsizetype j = i; j > i - longest / 4; --j)
      if (text.at(j - 1).isSpace()) {
        cut = j;
        break;
      }
    while (cut > start + 1 && startsNothing(text.at(cut))) --cut;
    cuts.push_back(cut);
    start = cut;
  }
  return cuts;
}

void MultiLineEdit::setWholeText(const QString& text) {
  cuts_ = PieceCuts(text, kLongestPiece);
  if (cuts_.empty()) {
    setPlainText(text);
  } else {
    QString pieces;
    pieces.reserve(text.size() + static_cast<qsizetype>(cuts_.size()));
    qsizetype from = 0;
    for (qsizetype cut : cuts_) {
      pieces.append(QStringView(text).mid(from, cut - from)).append(QLatin1Char('\n'));
      from = cut;
    }
    setPlainText(pieces.append(QStringView(text).mid(from)));
  }
  whole_ = text;
  revision_ = document()->revision();
}

QString MultiLineEdit::wholeText() const { return unedited() ? whole_ : toPlainText(); }

int MultiLineEdit::documentPosition(int textPosition) const {
  if (!unedited()) return textPosition;
  return textPosition + static_cast<int>(std::upper_bound(cuts_.begin(), cuts_.end(), textPosition) - cuts_.begin());
}

int MultiLineEdit::textPosition(int documentPosition) const {
  if (!unedited()) return documentPosition;
  // The break before the k-th cut stands at cuts_[k] + k in the document.
  int breaks = 0;
  while (breaks < static_cast<int>(cuts_.size()) && cuts_[breaks] + breaks < documentPosition) ++breaks;
  return documentPosition - breaks;
}

}  // namespace forms
