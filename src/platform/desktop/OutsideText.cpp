#include "platform/desktop/OutsideText.h"

#include <vector>

namespace forms {
namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068, kPopDirectionalIsolate = 0x2069;
constexpr char16_t kPopDirectionalFormatting = 0x202C;

// What a terminal is not given raw beyond ASCII's controls: C1 controls (a terminal may
// read 0x9B as CSI), the bidi controls and marks a terminal that reorders would obey, and
// the separators that break a line.
bool EscapedOnTerminal(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

const char kHex[] = "0123456789ABCDEF";

void AppendByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

template <typename Text>
void AppendCodeUnit(Text& out, char16_t unit) {
  const char digits[] = {
      '\\', 'u', kHex[unit >> 12], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  for (const char c : digits) out += c;
}

// The code point that starts at `at` and its length in bytes; a length of 0 where the
// bytes there are no UTF-8 (overlong, a surrogate, past U+10FFFF, cut short).
std::pair<char32_t, std::size_t> DecodedAt(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > utf8.size()) return {0, 0};
  char32_t c = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[at + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (next & 0x3Fu);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

enum class Opened { Embedding, Isolate };

}  // namespace

std::string ForTerminal(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F)
        AppendByte(out, byte);
      else
        out += static_cast<char>(byte);
      ++at;
      continue;
    }
    const auto [c, length] = DecodedAt(utf8, at);
    if (length == 0) {
      AppendByte(out, byte);
      ++at;
      continue;
    }
    if (EscapedOnTerminal(c))
      AppendCodeUnit(out, static_cast<char16_t>(c));
    else
      out.append(utf8.substr(at, length));
    at += length;
  }
  return out;
}

QString ForWindow(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  // What the text has opened and not yet closed, innermost last, as the bidi algorithm
  // pairs them: a PDF closes an embedding or override only inside the innermost isolate,
  // a PDI closes its isolate and everything opened inside it.
  std::vector<Opened> open;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out += text.at(i);
      out += text.at(++i);
      continue;
    }
    if (u < 0x20) {
      out += QChar(static_cast<char16_t>(0x2400 + u));
      continue;
    }
    if (u == 0x7F) {
      out += QChar(0x2421);
      continue;
    }
    if ((u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029 || QChar::isSurrogate(u)) {
      AppendCodeUnit(out, u);
      continue;
    }
    switch (u) {
      case 0x202A:  // LRE
      case 0x202B:  // RLE
      case 0x202D:  // LRO
      case 0x202E:  // RLO
        open.push_back(Opened::Embedding);
        break;
      case 0x2066:  // LRI
      case 0x2067:  // RLI
      case kFirstStrongIsolate: open.push_back(Opened::Isolate); break;
      case kPopDirectionalFormatting:
        if (open.empty() || open.back() != Opened::Embedding) continue;
        open.pop_back();
        break;
      case kPopDirectionalIsolate: {
        auto isolate = open.end();
        while (isolate != open.begin() && *(isolate - 1) != Opened::Isolate) --isolate;
        if (isolate == open.begin()) continue;
        open.erase(isolate - 1, open.end());
        break;
      }
      default: break;
    }
    out += QChar(u);
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    out += QChar(*it == Opened::Isolate ? kPopDirectionalIsolate : kPopDirectionalFormatting);
  return out;
}

QString Isolated(const QString& text) {
  return QChar(kFirstStrongIsolate) + ForWindow(text) + QChar(kPopDirectionalIsolate);
}

}  // namespace forms
