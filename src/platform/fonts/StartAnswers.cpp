/*
 * Gathers what a start needs from the installed fonts as free functions over a catalog and a
 * DesktopMatch. ChooseSong decides whether a Song substitute stands in for the design font, and
 * baseFamilies turns that answer and the interface names into families, each with its fallbacks
 * for a probe of Latin and Han characters. ChooseStartSet keeps their faces in a new QtFontSet.
 * NameCharacters and FamiliesTheRulesName feed HeldAnswers, which collects the faces fontconfig
 * falls back to for each rule-named family and for a name no rule knows.
 */
#include "platform/fonts/StartAnswers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <bitset>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "platform/fonts/Characters.h"
#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/Fontconfig.h"

namespace fonts {
namespace {

// Song/Ming-style CJK serifs, the nearest kin of the design font, best first: where
// fontconfig's rules say nothing of the design font, the design still asks for a Song face.
const char* const kSongSubstitutes[] = {"AR PL UMing CN",      "AR PL UMing TW",   "Noto Serif CJK SC",
                                        "Source Han Serif SC", "AR PL SungtiL GB", "Noto Serif CJK JP"};

// The names Qt may draw the interface with from the start, besides the design font.
const char* const kStartFamilies[] = {kInterfaceFamily, "sans-serif", "serif", "monospace"};

// Latin letters and the most frequent Han characters: what the interface and the design
// font draw from the start.
constexpr std::u32string_view kStartProbe = U"aA0的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年";

// The families Qt needs from the start, in order.
std::vector<String> baseFamilies(const FontCatalog& catalog, DesktopMatch& match, const String& songFamily) {
  // The four start names, then the chosen Song family, or the design font's own name where
  // ChooseSong returned "" because the rules already speak of it.
  std::vector<String> names(std::begin(kStartFamilies), std::end(kStartFamilies));
  names.push_back(songFamily.empty() ? String(kDesignSong) : songFamily);
  const std::vector<char32_t> probe(kStartProbe.begin(), kStartProbe.end());
  std::vector<String> base;
  // Skips "" and families already chosen, so a family that is both a match and a fallback appears
  // once, at its first position.
  auto choose = [&](const String& family) {
    if (!family.empty() && std::find(base.begin(), base.end(), family) == base.end()) base.push_back(family);
  };
  for (const String& name : names) {
    const std::vector<FcPattern*> matched = catalog.FacesOf(match.MatchedFamily(name));
    if (!matched.empty()) choose(ListedFamily(matched.front()));
    // Fallbacks are asked only for the probe characters the name's own faces lack; null answers
    // are skipped.
    for (FcPattern* face : match.Fallbacks(name, LackedBy(OwnFaces(catalog, match, name), probe)))
      if (face) choose(ListedFamily(face));
  }
  return base;
}

// The text of a configuration file; "" for a folder (fontconfig lists those it read too),
// a FIFO, or a file larger than any configuration.
String configurationText(const char* path) {
  // 4 << 20 bytes is 4 MiB; any larger file yields "".
  constexpr off_t kLargest = 4 << 20;
  // O_NONBLOCK keeps open() of a FIFO from waiting for a writer, and fstat then turns away
  // anything that is not a regular file.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  String text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargest) {
    text.resize(static_cast<std::size_t>(st.st_size));
    // One read: a short read keeps what arrived, and a failed read (-1) leaves "".
    const ssize_t got = read(fd, text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  close(fd);
  return text;
}

}  // namespace

// A name that no face carries falls back to the family that fontconfig's match resolves it to.
std::vector<FcPattern*> OwnFaces(const FontCatalog& catalog, DesktopMatch& match, const String& name) {
  std::vector<FcPattern*> faces = catalog.FacesOf(name);
  return faces.empty() ? catalog.FacesOf(match.MatchedFamily(name)) : faces;
}

String ChooseSong(const FontCatalog& catalog, DesktopMatch& match) {
  // Returning "" makes baseFamilies ask for the design font's own name.
  if (match.RulesName(kDesignSong)) return {};
  for (const char* candidate : kSongSubstitutes)
    if (!catalog.FacesOf(candidate).empty()) return candidate;
  return {};
}

StartSet ChooseStartSet(const FontCatalog& catalog, DesktopMatch& match, const String& rules, const String& songFamily,
                        QtFontSet::Reader reader) {
  StartSet start{std::make_unique<QtFontSet>(rules, reader), {}};
  // The smallest positive file size across all chosen faces wins; refreshFile stays "" if no
  // face's file has one.
  qint64 smallest = std::numeric_limits<qint64>::max();
  for (const String& family : baseFamilies(catalog, match, songFamily)) {
    const auto faces = catalog.FacesOf(family);
    start.set->Add(faces, QtFontSet::Lifetime::Kept);
    for (FcPattern* face : faces) {
      const char* file = StringOf(face, FC_FILE, 0);
      if (!file) continue;
      const String path = file;
      // QFileInfo reports 0 for a missing file, which the test below skips.
      const qint64 size = QFileInfo(QString::fromStdString(path)).size();
      if (!path.empty() && size > 0 && size < smallest) {
        smallest = size;
        start.refreshFile = path;
      }
    }
  }
  return start;
}

std::vector<char32_t> NameCharacters(const FontCatalog& catalog) {
  // ASCII bytes are marked in the bitset, and only names holding a non-ASCII byte are decoded from
  // UTF-8 into code points.
  std::bitset<128> ascii;
  std::unordered_set<char32_t> other;
  const PackedTexts& families = catalog.Families();
  for (std::size_t row = 0; row < families.Size(); ++row) {
    const std::string_view name = families.At(row);
    bool plain = true;
    for (char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) ascii[byte] = true;
      plain = plain && byte < 0x80;
    }
    if (!plain)
      for (char32_t c : CodePoints(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))))
        other.insert(c);
  }
  std::vector<char32_t> characters(other.begin(), other.end());
  // Control characters below 0x20 are left out; the non-ASCII characters come first, in the hash
  // set's order.
  for (char32_t c = 0x20; c < 0x80; ++c)
    if (ascii[c]) characters.push_back(c);
  return characters;
}

std::vector<String> FamiliesTheRulesName(const FontCatalog& catalog) {
  std::unordered_set<String> texts;
  if (FcStrList* files = FcConfigGetConfigFiles(catalog.Config())) {
    while (FcChar8* file = FcStrListNext(files)) {
      const String xml = configurationText(reinterpret_cast<const char*>(file));
      // Takes the text between each '>' and the next '<', leading whitespace skipped:
      // "<family>Noto Sans</family>" yields "Noto Sans", while whitespace-only runs between tags
      // give nothing.
      for (std::size_t open = xml.find('>'); open != String::npos; open = xml.find('>', open + 1)) {
        const std::size_t close = xml.find('<', open);
        const std::size_t first = xml.find_first_not_of(" \t\r\n", open + 1);
        if (close == String::npos) break;
        if (first < close) texts.insert(LooseName(std::string_view(xml).substr(first, close - first)));
      }
    }
    FcStrListDone(files);
  }
  std::vector<String> named;
  const PackedTexts& families = catalog.Families();
  // The cheap text test runs first; RulesName then confirms each family against the configuration.
  for (std::size_t row = 0; row < families.Size(); ++row)
    if (const String family(families.At(row)); texts.contains(LooseName(family)) && RulesName(catalog.Config(), family))
      named.push_back(family);
  // Sorted so the result does not depend on hash set order.
  std::sort(named.begin(), named.end());
  return named;
}

std::vector<FcPattern*> HeldAnswers(const FontCatalog& catalog, const std::vector<char32_t>& characters,
                                    const std::vector<String>& named) {
  DesktopMatch match(catalog);
  std::vector<FcPattern*> faces;
  std::unordered_set<String> families;
  // A fallback family's faces are added once, at the first name that gives it.
  auto answer = [&](const String& name) {
    for (FcPattern* face : match.Fallbacks(name, LackedBy(catalog.FacesOf(name), characters)))
      if (face && families.insert(ListedFamily(face)).second)
        for (FcPattern* of : catalog.FacesOf(ListedFamily(face))) faces.push_back(of);
  };
  answer(kNameNoRuleKnows);
  for (const String& name : named) answer(name);
  return faces;
}

String FaceText(FcPattern* face) {
  // FcNameUnparse returns allocated text, freed here once it has been copied.
  FcChar8* text = FcNameUnparse(face);
  if (!text) return {};
  String out = reinterpret_cast<const char*>(text);
  FcStrFree(text);
  return out;
}

}  // namespace fonts
