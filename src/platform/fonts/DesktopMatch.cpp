#include "platform/fonts/DesktopMatch.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/Fontconfig.h"

namespace fonts {
namespace {

// Answers kept: for each request (its languages included) the faces found. A character
// seldom comes new, so only the latest orders themselves are kept (at 50 000 fonts one
// takes 400 KB and 20 ms to sort again).
constexpr std::size_t kAnswersKept = 64;
constexpr std::size_t kOrdersKept = 4;
// Beyond this many faces with a character, the whole order is sorted instead.
constexpr std::size_t kFewCarriers = 2048;

// The language Qt puts in its fallback request for a character's script; nullptr: the
// locale's, which Qt takes for scripts that several languages share (Han, Common).
// FIXME: scripts not listed here get the locale's language, where Qt names the script's
// most common one; their fallback may differ where faces disagree on that language.
struct ScriptLanguage {
  QChar::Script script;
  const char* language;
};
constexpr ScriptLanguage kScriptLanguages[] = {
    {QChar::Script_Latin, "en"},
    {QChar::Script_Greek, "el"},
    {QChar::Script_Cyrillic, "ru"},
    {QChar::Script_Armenian, "hy"},
    {QChar::Script_Hebrew, "he"},
    {QChar::Script_Arabic, "ar"},
    {QChar::Script_Syriac, "syr"},
    {QChar::Script_Thaana, "dv"},
    {QChar::Script_Devanagari, "hi"},
    {QChar::Script_Bengali, "bn"},
    {QChar::Script_Gurmukhi, "pa"},
    {QChar::Script_Gujarati, "gu"},
    {QChar::Script_Oriya, "or"},
    {QChar::Script_Tamil, "ta"},
    {QChar::Script_Telugu, "te"},
    {QChar::Script_Kannada, "kn"},
    {QChar::Script_Malayalam, "ml"},
    {QChar::Script_Sinhala, "si"},
    {QChar::Script_Thai, "th"},
    {QChar::Script_Lao, "lo"},
    {QChar::Script_Tibetan, "bo"},
    {QChar::Script_Myanmar, "my"},
    {QChar::Script_Georgian, "ka"},
    {QChar::Script_Hangul, "ko"},
    {QChar::Script_Ethiopic, "am"},
    {QChar::Script_Khmer, "km"},
    {QChar::Script_Mongolian, "mn"},
    {QChar::Script_Hiragana, "ja"},
    {QChar::Script_Katakana, "ja"},
    {QChar::Script_Bopomofo, "zh-TW"},
    {QChar::Script_Yi, "ii"},
};

// By script, as Qt's own table (qfontconfigdatabase.cpp) is: one entry for each of Qt's
// scripts, each named by one row at most, checked as the table is built.
constexpr bool kEachScriptOnce = [] {
  std::array<bool, QChar::ScriptCount> named{};
  for (const ScriptLanguage& row : kScriptLanguages) {
    const auto at = static_cast<std::size_t>(row.script);
    if (at >= named.size() || named[at]) return false;
    named[at] = true;
  }
  return true;
}();
static_assert(kEachScriptOnce, "a script named twice, or one Qt does not know");
constexpr auto kLanguageOfScript = [] {
  std::array<const char*, QChar::ScriptCount> table{};
  for (const ScriptLanguage& row : kScriptLanguages) table[static_cast<std::size_t>(row.script)] = row.language;
  return table;
}();
static_assert(kLanguageOfScript.size() == QChar::ScriptCount && kLanguageOfScript[QChar::Script_Han] == nullptr,
              "every script of Qt's has an entry; Han takes the locale's language");

const char* languageOfScript(char32_t c) { return kLanguageOfScript[static_cast<std::size_t>(QChar::script(c))]; }

// The request Qt makes for `family` (QFontconfigDatabase: the name, upright, the
// language), with the configuration's substitutions applied.
FcPattern* request(FcConfig* config, const String& family, const String& language) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  if (!language.empty()) {
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// The request without the family's own name: what orders every other face, and so the
// fallback for what the family itself lacks. Dropping the name moves every other family
// one rank up, which keeps their order.
FcPattern* withoutOwnName(FcPattern* substituted, const String& family) {
  FcPattern* rest = FcPatternDuplicate(substituted);
  FcPatternDel(rest, FC_FAMILY);
  for (int n = 0;; ++n) {
    FcValue value;
    FcValueBinding binding;
    if (FcPatternGetWithBinding(substituted, FC_FAMILY, n, &value, &binding) != FcResultMatch) break;
    if (value.type == FcTypeString &&
        FcStrCmpIgnoreCase(value.u.s, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
      continue;
    if (binding == FcValueBindingWeak)
      FcPatternAddWeak(rest, FC_FAMILY, value, FcTrue);
    else
      FcPatternAdd(rest, FC_FAMILY, value, FcTrue);
  }
  return rest;
}

// A text that tells two requests apart, the strength of each family name included.
String keyOf(FcPattern* pattern) {
  String key;
  for (int n = 0;; ++n) {
    FcValue value;
    FcValueBinding binding;
    if (FcPatternGetWithBinding(pattern, FC_FAMILY, n, &value, &binding) != FcResultMatch) break;
    if (value.type != FcTypeString) continue;
    key += binding == FcValueBindingWeak ? "~" : "=";
    key += reinterpret_cast<const char*>(value.u.s);
    key += '\n';
  }
  FcPattern* rest = FcPatternDuplicate(pattern);
  FcPatternDel(rest, FC_FAMILY);
  FcChar8* text = FcNameUnparse(rest);
  if (text) key += reinterpret_cast<const char*>(text);
  FcStrFree(text);
  FcPatternDestroy(rest);
  return key;
}

// Whether the request asks for something fontconfig weighs before the family that only
// the whole order can answer: a file, format, foundry, character set or PostScript name
// (FcCompare's priorities; the PostScript name comes between the strong family and the
// language).
bool weighsNamesFirst(FcPattern* request) {
  for (const char* object : {FC_FILE, FC_FONTFORMAT, FC_FOUNDRY, FC_CHARSET, FC_POSTSCRIPT_NAME}) {
    FcValue value;
    if (FcPatternGet(request, object, 0, &value) == FcResultMatch) return true;
  }
  return false;
}

// Whether the face scores the least fontconfig gives on the yes-or-no properties weighed
// before the family (variable, scalable, colour): it has none of them, or it has the
// request's first value (FcDefaultSubstitute asks for "variable" false).
bool bestBeforeFamily(FcPattern* face, FcPattern* request) {
  for (const char* object : {FC_VARIABLE, FC_SCALABLE, FC_COLOR}) {
    FcValue wanted, has;
    if (FcPatternGet(request, object, 0, &wanted) != FcResultMatch) continue;
    if (FcPatternGet(face, object, 0, &has) != FcResultMatch) continue;
    bool same = false;
    for (int k = 0; !same && FcPatternGet(face, object, k, &has) == FcResultMatch; ++k)
      same = wanted.type == FcTypeBool && has.type == FcTypeBool && wanted.u.b == has.u.b;
    if (!same) return false;
  }
  return true;
}

// Whether fontconfig's family comparison takes the two names as one. It compares the
// first bytes in ASCII case first (where neither is a space), then the names with spaces
// and case ignored; a name it may take as another only without that first step counts
// as different, which leaves the answer to the whole order.
bool sameFamily(const FcChar8* a, const FcChar8* b) {
  auto lower = [](FcChar8 c) { return c >= 'A' && c <= 'Z' ? static_cast<FcChar8>(c - 'A' + 'a') : c; };
  if (lower(a[0]) != lower(b[0]) && a[0] != ' ' && b[0] != ' ') return false;
  return LooseName(reinterpret_cast<const char*>(a)) == LooseName(reinterpret_cast<const char*>(b));
}

// How strongly the request names one of the face's families: not at all, weakly only, or
// strongly.
enum class Named { No, Weakly, Strongly };
Named namedBy(FcPattern* face, FcPattern* request) {
  Named named = Named::No;
  for (int n = 0; named != Named::Strongly; ++n) {
    FcValue wanted;
    FcValueBinding binding;
    if (FcPatternGetWithBinding(request, FC_FAMILY, n, &wanted, &binding) != FcResultMatch) break;
    if (wanted.type != FcTypeString) continue;
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(face, FC_FAMILY, k, &name) == FcResultMatch; ++k)
      if (sameFamily(name, wanted.u.s))
        named = binding == FcValueBindingStrong ? Named::Strongly : std::max(named, Named::Weakly);
  }
  return named;
}

// fontconfig's language comparison (FcCompareLang) of the request's value and the face's.
// Two plain names count as equal only where they are the same name.
FcLangResult compareLanguage(const FcValue& request, const FcValue& face) {
  if (request.type == FcTypeLangSet && face.type == FcTypeLangSet) return FcLangSetCompare(request.u.l, face.u.l);
  if (request.type == FcTypeLangSet && face.type == FcTypeString) return FcLangSetHasLang(request.u.l, face.u.s);
  if (request.type == FcTypeString && face.type == FcTypeLangSet) return FcLangSetHasLang(face.u.l, request.u.s);
  if (request.type == FcTypeString && face.type == FcTypeString && FcStrCmpIgnoreCase(request.u.s, face.u.s) == 0)
    return FcLangEqual;
  return FcLangDifferentLang;
}

// Whether the face scores the least fontconfig gives on the language: the request asks
// for none, the face names none, or the face has the request's first language.
bool bestOnLanguage(FcPattern* face, FcPattern* request) {
  FcValue wanted;
  if (FcPatternGet(request, FC_LANG, 0, &wanted) != FcResultMatch) return true;
  FcValue has;
  if (FcPatternGet(face, FC_LANG, 0, &has) != FcResultMatch) return true;
  for (int k = 0; FcPatternGet(face, FC_LANG, k, &has) == FcResultMatch; ++k)
    if (compareLanguage(wanted, has) == FcLangEqual) return true;
  return false;
}

// As Qt takes it: from a default pattern, which has none since fontconfig puts the
// locale's languages in at substitution.
String defaultLanguage() {
  FcPattern* pattern = FcPatternCreate();
  FcDefaultSubstitute(pattern);
  String language;
  if (const char* first = StringOf(pattern, FC_LANG, 0)) language = first;
  FcPatternDestroy(pattern);
  return language;
}

bool rulesName(FcConfig* config, const String& family, const String& language) {
  String keys[2];
  for (int i = 0; i < 2; ++i) {
    const String name = i == 0 ? family : String(kNameNoRuleKnows);
    FcPattern* named = request(config, name, language);
    FcPattern* rest = withoutOwnName(named, name);
    keys[i] = keyOf(rest);
    FcPatternDestroy(rest);
    FcPatternDestroy(named);
  }
  return keys[0] != keys[1];
}

}  // namespace

DesktopMatch::DesktopMatch(const FontCatalog& catalog)
    : catalog_(catalog), full_(catalog.Config()), defaultLanguage_(defaultLanguage()) {}

DesktopMatch::~DesktopMatch() = default;

String DesktopMatch::MatchedFamily(const String& family) {
  // Qt resolves a name it does not list to the first name that the substitutions give.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(full_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  const char* first = StringOf(pattern, FC_FAMILY, 0);
  String matched = first ? first : "";
  FcPatternDestroy(pattern);
  return matched;
}

DesktopMatch::Order& DesktopMatch::orderFor(const String& family, const char* language) {
  FcPattern* named = request(full_, family, language ? String(language) : defaultLanguage_);
  FcPattern* pattern = withoutOwnName(named, family);
  FcPatternDestroy(named);
  const String key = keyOf(pattern);
  auto same = [&](const auto& order) { return order->key == key; };
  if (auto at = std::find_if(orders_.begin(), orders_.end(), same); at != orders_.end()) {
    std::rotate(orders_.begin(), at, at + 1);
  } else {
    auto order = std::make_unique<Order>();
    order->key = key;
    orders_.push_front(std::move(order));
    if (orders_.size() > kAnswersKept) orders_.pop_back();
  }
  Order& order = *orders_.front();
  order.pattern.reset(pattern);
  return order;
}

FcFontSet* DesktopMatch::sorted(Order& order) {
  if (!order.sorted) {
    FcResult result = FcResultNoMatch;
    order.sorted.reset(FcFontSort(full_, order.pattern.get(), FcFalse, nullptr, &result));
    if (!order.sorted) order.sorted.reset(FcFontSetCreate());
  }
  // The orders of older requests let go; their answers stay.
  std::size_t kept = 0;
  for (const auto& other : orders_)
    if (other->sorted && other.get() != &order && ++kept >= kOrdersKept) other->sorted.reset();
  return order.sorted.get();
}

// A face of a family the request names comes before every face it does not name where
// fontconfig's scores say so whatever the other face is: it scores the least possible on
// all that is weighed before the family (bestBeforeFamily), and it is either named
// strongly (the strong family is weighed next) or has the least language score (the
// language comes next, then the weak family, where an unnamed face scores worst). Those
// faces are few, so their order costs little where thousands of faces have a character.
void DesktopMatch::sortNamed(Order& order) {
  order.namedSorted = true;
  FcPattern* request = order.pattern.get();
  if (weighsNamesFirst(request)) return;
  std::vector<String> names;
  for (int n = 0;; ++n) {
    FcValue value;
    if (FcPatternGet(request, FC_FAMILY, n, &value) != FcResultMatch) break;
    if (value.type == FcTypeString) names.emplace_back(reinterpret_cast<const char*>(value.u.s));
  }
  FcFontSet* set = FcFontSetCreate();
  for (FcPattern* face : catalog_.FacesMatching(names)) {
    FcPatternReference(face);
    FcFontSetAdd(set, face);
  }
  FcResult result = FcResultNoMatch;
  order.named.reset(FcFontSetSort(full_, &set, 1, request, FcFalse, nullptr, &result));
  FcFontSetDestroy(set);
  if (!order.named) return;
  for (int f = 0; f < order.named->nfont; ++f) {
    FcPattern* face = order.named->fonts[f];
    // The set may hold a face only a looser comparison names; it counts as unnamed.
    const Named named = namedBy(face, request);
    order.beforeUnnamed.push_back(named != Named::No && bestBeforeFamily(face, request) &&
                                  (named == Named::Strongly || bestOnLanguage(face, request)));
  }
}

void DesktopMatch::answerByName(Order& order, const std::vector<char32_t>& characters,
                                const std::vector<std::size_t>& group, std::vector<FcPattern*>& faces,
                                FcCharSet* wanted) {
  if (!order.namedSorted) sortNamed(order);
  if (!order.named) return;
  // The first named face with a character answers for it, or tells that only the whole
  // order can.
  FcCharSet* open = FcCharSetCreate();  // FcCharSetCopy would share `wanted`
  for (std::size_t i : group)
    if (!faces[i] && FcCharSetHasChar(wanted, characters[i])) FcCharSetAddChar(open, characters[i]);
  for (int f = 0; f < order.named->nfont && FcCharSetCount(open) > 0; ++f) {
    FcPattern* face = order.named->fonts[f];
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch || FcCharSetIntersectCount(has, open) == 0)
      continue;
    for (std::size_t i : group) {
      if (faces[i] || !FcCharSetHasChar(open, characters[i]) || !FcCharSetHasChar(has, characters[i])) continue;
      FcCharSetDelChar(open, characters[i]);
      if (!order.beforeUnnamed[static_cast<std::size_t>(f)]) continue;
      faces[i] = face;
      order.found[characters[i]] = face;
      FcCharSetDelChar(wanted, characters[i]);
    }
  }
  FcCharSetDestroy(open);
}

std::vector<FcPattern*> DesktopMatch::Fallbacks(const String& family, const std::vector<char32_t>& characters) {
  std::vector<FcPattern*> faces(characters.size(), nullptr);
  // By language: one order each.
  std::vector<std::size_t> pending(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) pending[i] = i;
  while (!pending.empty()) {
    const char* language = languageOfScript(characters[pending.front()]);
    auto sameLanguage = [&](std::size_t i) {
      const char* other = languageOfScript(characters[i]);
      return other == language || (other && language && std::string_view(other) == language);
    };
    const auto split = std::stable_partition(pending.begin(), pending.end(), sameLanguage);
    std::vector<std::size_t> group(pending.begin(), split);
    pending.erase(pending.begin(), split);

    Order& order = orderFor(family, language);
    FcCharSet* wanted = FcCharSetCreate();
    for (std::size_t i : group) {
      if (auto known = order.found.find(characters[i]); known != order.found.end())
        faces[i] = known->second;
      else
        FcCharSetAddChar(wanted, characters[i]);
    }
    // One walk down the order for every character not answered before. Where few faces
    // have the characters, only those are sorted: fontconfig scores each face on its own,
    // so they come in the order they have among all faces, at a fraction of the cost.
    FontSetPtr few;
    FcFontSet* inOrder = nullptr;
    if (FcCharSetCount(wanted) > 0) answerByName(order, characters, group, faces, wanted);
    if (FcCharSetCount(wanted) > 0) {
      std::vector<char32_t> open;
      for (std::size_t i : group)
        if (!faces[i]) open.push_back(characters[i]);
      if (FcFontSet* candidates = carriersOf(open)) {
        FcResult result = FcResultNoMatch;
        few.reset(FcFontSetSort(full_, &candidates, 1, order.pattern.get(), FcFalse, nullptr, &result));
        FcFontSetDestroy(candidates);
        inOrder = few.get();
      } else {
        inOrder = sorted(order);
      }
    }
    for (int f = 0; inOrder && f < inOrder->nfont && FcCharSetCount(wanted) > 0; ++f) {
      FcPattern* face = inOrder->fonts[f];
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch || FcCharSetIntersectCount(has, wanted) == 0)
        continue;
      for (std::size_t i : group)
        if (!faces[i] && FcCharSetHasChar(wanted, characters[i]) && FcCharSetHasChar(has, characters[i])) {
          faces[i] = face;
          order.found[characters[i]] = face;
          FcCharSetDelChar(wanted, characters[i]);
        }
    }
    for (std::size_t i : group)
      if (!faces[i]) order.found.emplace(characters[i], nullptr);
    FcCharSetDestroy(wanted);
  }
  return faces;
}

FcFontSet* DesktopMatch::carriersOf(const std::vector<char32_t>& characters) {
  std::vector<char32_t> unknown;
  for (char32_t c : characters)
    if (!carriers_.contains(c)) unknown.push_back(c);
  if (!unknown.empty()) {
    // One pass over every face for all of them.
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : unknown) {
      FcCharSetAddChar(wanted, c);
      carriers_[c];
    }
    std::uint32_t ordinal = 0;
    for (FcSetName which : {FcSetSystem, FcSetApplication}) {
      FcFontSet* set = FcConfigGetFonts(full_, which);
      for (int i = 0; set && i < set->nfont; ++i, ++ordinal) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            FcCharSetIntersectCount(has, wanted) == 0)
          continue;
        for (char32_t c : unknown) {
          Carriers& carriers = carriers_[c];
          if (carriers.many || !FcCharSetHasChar(has, c)) continue;
          carriers.faces.emplace_back(ordinal, set->fonts[i]);
          if (carriers.faces.size() > kFewCarriers) {
            carriers.many = true;
            carriers.faces = {};
          }
        }
      }
    }
    FcCharSetDestroy(wanted);
  }
  std::vector<std::pair<std::uint32_t, FcPattern*>> faces;
  for (char32_t c : characters) {
    const Carriers& carriers = carriers_[c];
    if (carriers.many) return nullptr;
    faces.insert(faces.end(), carriers.faces.begin(), carriers.faces.end());
  }
  std::sort(faces.begin(), faces.end());
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  if (faces.size() > kFewCarriers) return nullptr;
  FcFontSet* set = FcFontSetCreate();
  for (const auto& [ordinal, face] : faces) {
    FcPatternReference(face);
    FcFontSetAdd(set, face);
  }
  return set;
}

bool DesktopMatch::RulesName(const String& family) { return rulesName(full_, family, defaultLanguage_); }

bool RulesName(FcConfig* config, const String& family) { return rulesName(config, family, defaultLanguage()); }

void LoadDesktopRules(FcConfig* config) {
  // As FcInitLoadConfig reads it: the file FONTCONFIG_FILE names, or the default one.
  FcConfigParseAndLoad(config, nullptr, FcTrue);
  // The configuration asks for a rescan now and then; a rescan would replace the set.
  FcConfigSetRescanInterval(config, 0);
}

}  // namespace fonts
