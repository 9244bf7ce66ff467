#pragma once
// Which families can show a text with their own faces, no fallback, and which write a
// language: taken on the interface thread, asked on a worker while the window goes on
// answering.

#include <fontconfig/fontconfig.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class FontCatalog;

class FamilyCoverage {
 public:
  // `opened`: faces of opened files, which the catalog does not hold; each is kept
  // referenced for as long as this lives.
  FamilyCoverage(std::shared_ptr<const FontCatalog> catalog, std::span<FcPattern* const> opened);
  ~FamilyCoverage();
  FamilyCoverage(FamilyCoverage&&) noexcept;
  FamilyCoverage& operator=(FamilyCoverage&&) noexcept;
  FamilyCoverage(const FamilyCoverage&) = delete;
  FamilyCoverage& operator=(const FamilyCoverage&) = delete;

  // For each family, whether for every character some face of the family has it. No
  // characters: every family covers them.
  std::vector<char> Covering(const std::vector<String>& families, const std::u32string& characters) const;
  // For each family, whether some face of the family writes `language` (a fontconfig
  // tag, see Writes). No language: every family writes it.
  std::vector<char> Writing(const std::vector<String>& families, const String& language) const;

 private:
  // The faces of `family` in the catalog and among the opened files, appended to `faces`.
  void facesOf(const String& family, std::vector<FcPattern*>& faces) const;

  std::shared_ptr<const FontCatalog> catalog_;
  std::vector<FcPattern*> opened_;
};

}  // namespace fonts
