/*
 * Answers, for a list of family names, whether each family's own faces show some characters and
 * whether they write a language. A family's faces are taken from the catalog, when there is one,
 * and from the opened faces that carry the name among their families. Each query works family by
 * family and marks a family 0 at its first miss. The opened faces are referenced on construction
 * and released by the destructor or a move assignment, so a moved-from object holds none.
 */
#include "platform/fonts/FamilyCoverage.h"

#include <utility>

#include "platform/fonts/FamilyLanguages.h"
#include "platform/fonts/FontCatalog.h"

namespace fonts {
namespace {

FcCharSet* charsetOf(FcPattern* face) {
  FcCharSet* charset = nullptr;
  return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch ? charset : nullptr;
}

bool carries(FcPattern* face, const String& family) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    if (family == reinterpret_cast<const char*>(name)) return true;
  return false;
}

}  // namespace

FamilyCoverage::FamilyCoverage(std::shared_ptr<const FontCatalog> catalog, std::span<FcPattern* const> opened)
    : catalog_(std::move(catalog)), opened_(opened.begin(), opened.end()) {
  // Each face gets its own reference, so the caller may drop its own references while this lives.
  for (FcPattern* face : opened_) FcPatternReference(face);
}

FamilyCoverage::~FamilyCoverage() {
  for (FcPattern* face : opened_) FcPatternDestroy(face);
}

FamilyCoverage::FamilyCoverage(FamilyCoverage&& other) noexcept
    : catalog_(std::move(other.catalog_)), opened_(std::exchange(other.opened_, {})) {}

FamilyCoverage& FamilyCoverage::operator=(FamilyCoverage&& other) noexcept {
  if (this == &other) return *this;
  // This object's own references go first; the self check above keeps them from being released
  // while still held.
  for (FcPattern* face : opened_) FcPatternDestroy(face);
  catalog_ = std::move(other.catalog_);
  opened_ = std::exchange(other.opened_, {});
  return *this;
}

std::vector<char> FamilyCoverage::Covering(const std::vector<String>& families,
                                           const std::u32string& characters) const {
  // Every family starts as covering; with families {"A", "B"} and U"x", where only B's faces have
  // x, the result is {0, 1}.
  std::vector<char> covering(families.size(), 1);
  if (characters.empty()) return covering;
  std::vector<FcPattern*> faces;
  std::vector<FcCharSet*> sets;
  for (std::size_t f = 0; f < families.size(); ++f) {
    faces.clear();
    sets.clear();
    // A family with no faces, or no face with a charset, fails for any non-empty text.
    facesOf(families[f], faces);
    for (FcPattern* face : faces)
      if (FcCharSet* set = charsetOf(face)) sets.push_back(set);
    for (const char32_t c : characters) {
      bool has = false;
      for (FcCharSet* set : sets)
        if ((has = FcCharSetHasChar(set, c))) break;
      // The first character no face has settles the family, so the remaining characters are not
      // tested.
      if (!has) {
        covering[f] = 0;
        break;
      }
    }
  }
  return covering;
}

std::vector<char> FamilyCoverage::Writing(const std::vector<String>& families, const String& language) const {
  std::vector<char> writing(families.size(), 1);
  if (language.empty()) return writing;
  std::vector<FcPattern*> faces;
  for (std::size_t f = 0; f < families.size(); ++f) {
    faces.clear();
    facesOf(families[f], faces);
    writing[f] = Writes(faces, language) ? 1 : 0;
  }
  return writing;
}

void FamilyCoverage::facesOf(const String& family, std::vector<FcPattern*>& faces) const {
  if (catalog_)
    for (FcPattern* face : catalog_->FacesOf(family)) faces.push_back(face);
  for (FcPattern* face : opened_)
    if (carries(face, family)) faces.push_back(face);
}

}  // namespace fonts
