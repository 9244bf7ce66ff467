#include "platform/fonts/keptstart/KeptStartAnswers.h"

#include <algorithm>
#include <cstring>

#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/StartAnswers.h"
#include "platform/fonts/keptstart/FamilyHomes.h"
#include "platform/fonts/keptstart/FolderReuse.h"

namespace fonts {
namespace {

// The faces a start keeps (as their texts), by file and index.
std::unordered_set<std::string> keptIdentities(const std::vector<std::string>& kept) {
  std::unordered_set<std::string> identities;
  for (const std::string& text : kept)
    if (FcPattern* face = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()))) {
      identities.insert(FaceIdentity(face));
      FcPatternDestroy(face);
    }
  return identities;
}

// The installed face that `keptText` was written from (the same file and index, found by
// its first family name) as it is now, written the same way; "" when there is none.
std::string faceNow(const FontCatalog& catalog, const std::string& keptText) {
  FcPattern* kept = FcNameParse(reinterpret_cast<const FcChar8*>(keptText.c_str()));
  if (!kept) return {};
  FcChar8 *file = nullptr, *keptFile = nullptr;
  int index = 0, keptIndex = 0;
  std::string now;
  FcPatternGetString(kept, FC_FILE, 0, &keptFile);
  FcPatternGetInteger(kept, FC_INDEX, 0, &keptIndex);
  for (FcPattern* face : catalog.FacesOf(ListedFamily(kept))) {
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || !keptFile ||
        std::strcmp(reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(keptFile)) != 0)
      continue;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    if (index != keptIndex) continue;
    // Compared by all but its languages: the kept one's stand, as it was written.
    // FIXME: no face is given to Qt with languages of its own any more, so this could go
    // once a kept file of a build that did is no longer met.
    FcPattern* given = FcPatternDuplicate(face);
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(kept, FC_LANG, 0, &languages) == FcResultMatch) {
      FcPatternDel(given, FC_LANG);
      FcPatternAddLangSet(given, FC_LANG, languages);
    }
    now = FaceText(given);
    FcPatternDestroy(given);
    break;
  }
  FcPatternDestroy(kept);
  return now;
}

}  // namespace

KeptAnswers AnswersNow(const FontCatalog& installed, const KeptAnswers& used) {
  DesktopMatch match(installed);
  KeptAnswers now;  // the answers alone: the file's framing is not the fonts' to say
  // `rules` stays empty, as a start afresh leaves it: Qt's set reads the full
  // configuration's rules itself (see QtFontSet).
  now.songFamily = ChooseSong(installed, match);
  const StartSet start = ChooseStartSet(installed, match, now.rules, now.songFamily, QtFontSet::Reader::Check);
  now.refreshFile = start.refreshFile;
  const std::vector<FcPattern*>& base = start.set->KeptFaces();
  for (std::size_t i = 0; i < std::max(base.size(), used.faces.size()); ++i)
    now.faces.push_back(i < base.size() ? FaceText(base[i]) : faceNow(installed, used.faces[i]));
  for (const std::string& family : used.absent)
    if (installed.FacesOf(family).empty()) now.absent.push_back(family);
  const std::vector<FcPattern*> faces = installed.FacesWith(used.uncovered, {});
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (!faces[i]) now.uncovered.push_back(used.uncovered[i]);
  // A fallback order may be sorted over every face: its pages go as they are read.
  const CachePageReleaser releaser;
  now.named = FamiliesTheRulesName(installed);
  const std::vector<FcPattern*> held = HeldAnswers(installed, used.generic, used.named);
  const std::unordered_set<std::string> kept = keptIdentities(used.faces);
  if (std::all_of(held.begin(), held.end(), [&](FcPattern* face) { return kept.contains(FaceIdentity(face)); }))
    now.generic = used.generic;
  // A name without a home in the kept file may have one now (a folder read from its new
  // cache file): the kept homes hold while every home they give is one still.
  now.homes = HomesOf(installed);
  if (HomesHold(used.homes, now.homes)) now.homes = used.homes;
  return now;
}

std::optional<std::vector<FcPattern*>> KeptFaces(const KeptAnswers& kept) {
  std::vector<FcPattern*> faces;
  for (const std::string& text : kept.faces) {
    FcPattern* face = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!face) {
      for (FcPattern* read : faces) FcPatternDestroy(read);
      return std::nullopt;
    }
    faces.push_back(face);
  }
  return faces;
}

void CompleteForKeeping(const FontCatalog& installed, KeptAnswers& answers) {
  answers.families = installed.Families().Copy();
  const CachePageReleaser releaser;  // as in the check after a kept start
  answers.homes = HomesOf(installed);
  answers.origins = ListOrigins(installed, answers.homes);
  std::unordered_set<std::string> held = keptIdentities(answers.faces);
  answers.named = FamiliesTheRulesName(installed);
  for (FcPattern* face : HeldAnswers(installed, answers.generic, answers.named))
    if (std::string text = FaceText(face); !text.empty() && held.insert(FaceIdentity(face)).second)
      answers.faces.push_back(std::move(text));
  ReleaseCachePages();
}

}  // namespace fonts
