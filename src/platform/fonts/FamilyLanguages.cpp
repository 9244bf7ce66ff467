/*
 * Reads fontconfig's language sets (FC_LANG) from faces and turns them into tag lists. It also
 * answers whether faces write a tag and maps a locale name to a tag fontconfig knows. LanguagesOf
 * and LanguagesWritten union the faces' sets before listing the tags. Writes builds a set holding
 * only the asked tag and tests it against each face. Fontconfig objects sit in unique_ptrs with
 * deleters, so each is destroyed on every return path.
 */
#include "platform/fonts/FamilyLanguages.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/fonts/FontCatalog.h"

namespace fonts {
namespace {

struct LangSetRelease {
  void operator()(FcLangSet* set) const { FcLangSetDestroy(set); }
};
struct StrSetRelease {
  void operator()(FcStrSet* set) const { FcStrSetDestroy(set); }
};
using LangSetPtr = std::unique_ptr<FcLangSet, LangSetRelease>;
using StrSetPtr = std::unique_ptr<FcStrSet, StrSetRelease>;

// The set belongs to the pattern and is not destroyed here.
FcLangSet* langSetOf(FcPattern* face) {
  FcLangSet* set = nullptr;
  return FcPatternGetLangSet(face, FC_LANG, 0, &set) == FcResultMatch ? set : nullptr;
}

// Fontconfig's string set has no order; sorting and removing duplicates make each list stable. A
// null set gives an empty list.
std::vector<String> sortedTags(FcStrSet* tags) {
  std::vector<String> out;
  if (!tags) return out;
  FcStrList* list = FcStrListCreate(tags);
  while (FcChar8* tag = FcStrListNext(list)) out.emplace_back(reinterpret_cast<const char*>(tag));
  FcStrListDone(list);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The union of the faces' sets, or null where none has one.
LangSetPtr unionOf(std::span<FcPattern* const> faces) {
  LangSetPtr all(FcLangSetCreate());
  for (FcPattern* face : faces)
    if (FcLangSet* set = langSetOf(face)) all.reset(FcLangSetUnion(all.get(), set));
  return all;
}

bool fontconfigKnows(const String& tag) {
  // A new set of every tag fontconfig has an orthography for, freed on each call.
  const StrSetPtr known(FcGetLangs());
  return FcStrSetMember(known.get(), reinterpret_cast<const FcChar8*>(tag.c_str()));
}

}  // namespace

std::vector<String> LanguagesOf(std::span<FcPattern* const> faces) {
  const LangSetPtr all = unionOf(faces);
  const StrSetPtr tags(all ? FcLangSetGetLangs(all.get()) : nullptr);
  return sortedTags(tags.get());
}

bool Writes(std::span<FcPattern* const> faces, const String& language) {
  // Fontconfig's listing compares a language set with the one the asked tag makes
  // (FcOpListing is FcLangSetContains), so the same call gives the same answer.
  const LangSetPtr asked(FcLangSetCreate());
  // Containment then applies fontconfig's language and territory rules to the single tag.
  FcLangSetAdd(asked.get(), reinterpret_cast<const FcChar8*>(language.c_str()));
  // An empty span of faces writes nothing.
  return std::any_of(faces.begin(), faces.end(), [&](FcPattern* face) {
    FcLangSet* set = langSetOf(face);
    return set && FcLangSetContains(set, asked.get());
  });
}

std::vector<String> LanguagesWritten(const FontCatalog& catalog) {
  LangSetPtr all(FcLangSetCreate());
  catalog.ForEachFace([&](std::uint32_t, FcPattern* face) {
    if (FcLangSet* set = langSetOf(face)) all.reset(FcLangSetUnion(all.get(), set));
  });
  const StrSetPtr tags(FcLangSetGetLangs(all.get()));
  return sortedTags(tags.get());
}

String LanguageTagOf(const String& localeName) {
  // The normalised copy is newly allocated; it is freed once copied, and null gives an empty tag.
  FcChar8* normalised = FcLangNormalize(reinterpret_cast<const FcChar8*>(localeName.c_str()));
  if (!normalised) return {};
  // Fontconfig's own tags are lower case; its normalising keeps the territory's case ("zh-CN").
  String tag = reinterpret_cast<const char*>(normalised);
  FcStrFree(normalised);
  std::transform(tag.begin(), tag.end(), tag.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (fontconfigKnows(tag)) return tag;
  // For example, "en-us" unknown becomes "en". A tag without '-' is tested again unchanged, and an
  // unknown one gives "".
  tag = tag.substr(0, tag.find('-'));
  return fontconfigKnows(tag) ? tag : String();
}

}  // namespace fonts
