/*
 * Wraps one fontconfig configuration, loaded from the default setup or a given file, which the
 * catalog owns and destroys. Its faces are indexed once at construction: each ASCII-case-folded
 * family name, translations included, maps to the faces that carry it, and each face's own first
 * family name joins a sorted list. Lookups by family, preference lists from the configuration's
 * substitution rules, generic kinds, per-character coverage and the sans-serif rendering settings
 * all read that fixed index and configuration.
 */
#include "platform/forms/FontCatalog.h"

#include <QString>
#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace forms::fonts {
namespace {

// Fontconfig itself compares family names without regard to ASCII case; names from
// outside (an odd pick, a design name) are looked up the same way.
std::string keyOf(std::string_view name) {
  // Only ASCII letters fold; other bytes, UTF-8 sequences among them, pass unchanged, so "Noto
  // Sans" and "NOTO SANS" share the key "noto sans".
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Gives the n-th value of a string property, or nullptr once n passes the last one, which callers
// use to end their loops; the text stays owned by the pattern.
const char* stringOf(FcPattern* pattern, const char* object, int n) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch) return nullptr;
  return reinterpret_cast<const char*>(value);
}

bool isRegular(FcPattern* face) {
  // A face that states no weight or slant counts as regular roman, since these defaults stay when
  // a lookup fails.
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(face, FC_SLANT, 0, &slant);
  return slant == FC_SLANT_ROMAN && weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_MEDIUM;
}

bool has(FcPattern* face, char32_t c) {
  FcCharSet* charset = nullptr;
  return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, c);
}

template <typename Visit>
void forEachFace(FcConfig* config, Visit visit) {
  for (FcSetName which : {FcSetSystem, FcSetApplication}) {
    FcFontSet* set = FcConfigGetFonts(config, which);
    for (int i = 0; set && i < set->nfont; ++i) visit(set->fonts[i]);
  }
}

}  // namespace

String ListedFamily(FcPattern* face) {
  const char* family = stringOf(face, FC_FAMILY, 0);
  return family ? String(family) : String();
}

std::unique_ptr<FontCatalog> FontCatalog::LoadDefault() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  return config ? std::make_unique<FontCatalog>(config) : nullptr;
}

std::unique_ptr<FontCatalog> FontCatalog::LoadFile(const std::string& path) {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  // On a parse or build failure the configuration is destroyed here, as no catalog has taken it
  // over yet.
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return std::make_unique<FontCatalog>(config);
}

FontCatalog::FontCatalog(FcConfig* config) : config_(config) {
  // A catalog is read, never rescanned: a rescan would reload every cache mid-run.
  FcConfigSetRescanInterval(config_, 0);
  index();
}

FontCatalog::~FontCatalog() { FcConfigDestroy(config_); }

void FontCatalog::index() {
  std::unordered_set<std::string_view> seen;
  std::vector<const char*> listed;
  forEachFace(config_, [&](FcPattern* face) {
    for (int n = 0;; ++n) {
      const char* name = stringOf(face, FC_FAMILY, n);
      if (!name) break;
      // Only a face's first, non-empty, not yet seen family value joins the listed families; every
      // value, translations too, is indexed.
      if (n == 0 && *name && seen.insert(name).second) listed.push_back(name);
      std::vector<FcPattern*>& faces = byName_[keyOf(name)];
      // One face's values are all visited before the next face, so checking the back keeps a face
      // from being added twice when two of its names fold to one key.
      if (faces.empty() || faces.back() != face) faces.push_back(face);
    }
  });

  // The sort compares as Qt does (case-insensitive in UTF-16), with the names converted
  // once rather than at every comparison; equal names keep a fixed order by bytes.
  std::vector<QString> names;
  names.reserve(listed.size());
  for (const char* name : listed) names.push_back(QString::fromUtf8(name));
  std::vector<std::size_t> order(listed.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int byCase = QString::compare(names[a], names[b], Qt::CaseInsensitive);
    if (byCase != 0) return byCase < 0;
    // For example "Arial" and "arial" compare equal without case, and the byte order then puts
    // "Arial" first.
    return std::string_view(listed[a]) < std::string_view(listed[b]);
  });
  families_.reserve(order.size());
  for (std::size_t i : order) families_.emplace_back(listed[i]);
}

// The span views a vector that only index() fills, so it stays valid for the catalog's life; an
// unknown name gives an empty span.
std::span<FcPattern* const> FontCatalog::FacesOf(std::string_view family) const {
  const auto found = byName_.find(keyOf(family));
  if (found == byName_.end()) return {};
  return found->second;
}

std::vector<String> FontCatalog::Preferred(const String& family, const String& lang) const {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!lang.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  std::vector<String> installed;
  std::unordered_set<std::string> seen;
  for (int n = 0;; ++n) {
    const char* name = stringOf(pattern, FC_FAMILY, n);
    if (!name) break;
    // Skips names with no installed face and repeats differing only in ASCII case; the name kept
    // is the listed name of the first face under that key.
    if (FacesOf(name).empty() || !seen.insert(keyOf(name)).second) continue;
    installed.push_back(ListedFamily(FacesOf(name).front()));
  }
  FcPatternDestroy(pattern);
  return installed;
}

String FontCatalog::GenericOf(const String& family) const {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  // Only the configuration's rules are applied here, without default substitution; the first of
  // the three generic names met wins, and none gives an empty String.
  String generic;
  for (int n = 0; generic.empty(); ++n) {
    const char* name = stringOf(pattern, FC_FAMILY, n);
    if (!name) break;
    for (const char* candidate : {"sans-serif", "serif", "monospace"})
      if (std::string_view(name) == candidate) generic = candidate;
  }
  FcPatternDestroy(pattern);
  return generic;
}

std::vector<FcPattern*> FontCatalog::FacesWith(const std::vector<char32_t>& characters,
                                               const std::vector<String>& preferred) const {
  // found[i] ends as the face chosen for characters[i]; open counts those still unset, so the
  // search can stop early.
  std::vector<FcPattern*> found(characters.size(), nullptr);
  std::size_t open = characters.size();
  auto offer = [&](FcPattern* face) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      if (found[i] || !has(face, characters[i])) continue;
      found[i] = face;
      --open;
    }
  };
  for (const String& family : preferred) {
    // A family's regular face first; some families have none (a Song face is "Light").
    const auto faces = FacesOf(family);
    for (FcPattern* face : faces)
      if (isRegular(face)) offer(face);
    // This second pass fills only what the regular faces left, and a face from an earlier family
    // is never replaced by a later one.
    for (FcPattern* face : faces) offer(face);
    if (open == 0) return found;
  }
  // Rare: a character no preferred family has. One pass over every face, a regular face
  // first, any face when the character has no regular one.
  std::vector<FcPattern*> other(characters.size(), nullptr);
  forEachFace(config_, [&](FcPattern* face) {
    if (open == 0) return;
    const bool regular = isRegular(face);
    for (std::size_t i = 0; i < characters.size(); ++i) {
      if (found[i] || !has(face, characters[i])) continue;
      if (regular) {
        found[i] = face;
        --open;
      } else if (!other[i]) {
        other[i] = face;
      }
    }
  });
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (!found[i]) found[i] = other[i];
  return found;
}

String FontCatalog::RenderingRules() const {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  String rules;
  for (const char* object : {FC_ANTIALIAS, FC_HINTING, FC_AUTOHINT, FC_EMBEDDED_BITMAP}) {
    FcBool value;
    if (FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch)
      rules += String("<edit name=\"") + object + "\" mode=\"assign\"><bool>" + (value ? "true" : "false") +
               "</bool></edit>";
  }
  for (const char* object : {FC_HINT_STYLE, FC_RGBA, FC_LCD_FILTER}) {
    int value;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch)
      rules += String("<edit name=\"") + object + "\" mode=\"assign\"><int>" + std::to_string(value) + "</int></edit>";
  }
  FcPatternDestroy(pattern);
  return rules.empty() ? String() : "<match target=\"pattern\">" + rules + "</match>";
}

}  // namespace forms::fonts
