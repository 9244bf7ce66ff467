#pragma once
// The characters a text draws, and which of them a set of faces lacks: what the cover,
// a pick and a start's answers ask of every text they are given.

#include <fontconfig/fontconfig.h>

#include <QChar>
#include <QString>
#include <vector>

namespace fonts {

// Visits the characters of `text` that are drawn, surrogate pairs joined, until `visit`
// returns false; false then. Controls are laid out, never drawn; a lone surrogate is no
// character, and no face has one.
template <typename Visit>
bool EveryDrawnCodePoint(const QString& text, Visit visit) {
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = p[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(p[i], p[i + 1]);
      ++i;
    } else if (QChar::isSurrogate(c)) {
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (!visit(c)) return false;
  }
  return true;
}

// The drawn characters of `text`, in order.
std::vector<char32_t> CodePoints(const QString& text);

// The characters of `characters` that none of `faces` has, in order.
std::vector<char32_t> LackedBy(const std::vector<FcPattern*>& faces, const std::vector<char32_t>& characters);

}  // namespace fonts
