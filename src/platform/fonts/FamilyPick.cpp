#include "platform/fonts/FamilyPick.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <algorithm>
#include <optional>

#include "platform/fonts/Characters.h"
#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/Drawing.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontLogging.h"
#include "platform/fonts/QtFontSet.h"
#include "platform/fonts/TextCover.h"
#include "platform/fonts/keptstart/FamilyHomes.h"
#include "platform/fonts/keptstart/KeptFile.h"

namespace fonts {
namespace {

// Whether Qt would take `family` for another name: it reads "[...]" as a foundry and
// converts names through UTF-16.
bool qtMisreads(const String& family) {
  return family.find_first_of("[]") != String::npos ||
         QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())).toStdString() != family;
}

// A pick is given to Qt under its own name unless Qt would take that name for another
// family or misread it.
QtFontSet::Naming namingFor(const FontCatalog& catalog, const String& family) {
  return qtMisreads(family) || catalog.HasCaseTwin(family) ? QtFontSet::Naming::Private : QtFontSet::Naming::Own;
}

const char* namingWord(QtFontSet::Naming naming) { return naming == QtFontSet::Naming::Own ? "own" : "private"; }

}  // namespace

void PickFamily(Drawing& drawing, const String& family, std::vector<FcPattern*> faces) {
  bool changed = false;
  if (drawing.qtSet && !faces.empty()) {
    const QtFontSet::Naming naming = namingFor(*drawing.catalog, family);
    changed = drawing.qtSet->Pick(faces, family, naming);
    drawing.pickName = drawing.qtSet->PickedFamily();
    drawing.pickFaces = std::move(faces);
    qCDebug(logPick, "\"%s\": %zu faces, under its %s name \"%s\"", family.c_str(), drawing.pickFaces.size(),
            namingWord(naming), drawing.pickName.c_str());
  } else {
    // The pick before leaves Qt's set: a name Qt misreads must not reach its faces.
    if (drawing.qtSet) changed = drawing.qtSet->Pick({}, family, QtFontSet::Naming::Private);
    drawing.pickName = family;
    drawing.pickFaces.clear();
    qCDebug(logPick, "\"%s\": no face carries it, resolved by fontconfig's rules", family.c_str());
  }
  if (drawing.qtSet && drawing.match) {
    if (drawing.pickFaces.empty()) {
      // A name no face carries: Qt resolves it through fontconfig's rules.
      const auto matched = drawing.catalog->FacesOf(drawing.match->MatchedFamily(family));
      if (drawing.qtSet->Add(matched, QtFontSet::Lifetime::Kept)) changed = true;
    }
    if (CoverFor(drawing, drawing.pickName, drawing.seen)) changed = true;
  }
  if (changed) {
    FcPattern* any = !drawing.pickFaces.empty()            ? drawing.pickFaces.front()
                     : !drawing.qtSet->KeptFaces().empty() ? drawing.qtSet->KeptFaces().front()
                                                           : nullptr;
    drawing.RefreshQt(any);
  }
}

QFont InStyle(const QFont& picked, const String& style) {
  const QString name = QString::fromStdString(style);
  if (!QFontDatabase::styles(picked.family()).contains(name)) return picked;
  // What QFontDatabase::font gives (Qt's best style for the name, with its weight,
  // slant and name) at the size the preview already has.
  const QFont asked = QFontDatabase::font(picked.family(), name, 12);
  QFont font = picked;
  font.setWeight(asked.weight());
  font.setStyle(asked.style());
  font.setStyleName(asked.styleName());
  return font;
}

QFont Regular(const QFont& font) {
  // Only a style asked for names one: the design's fonts and picks set weight and slant alone.
  if (font.styleName().isEmpty()) return font;
  QFont regular = font;
  regular.setStyleName(QString());
  regular.setWeight(QFont::Normal);
  regular.setStyle(QFont::StyleNormal);
  return regular;
}

bool PickEarly(Drawing& drawing, const KeptAnswers& kept, const String& family) {
  const std::optional<std::vector<std::string>> folders = FoldersOf(kept.homes, family);
  if (!folders) {
    qCDebug(logPick, "\"%s\" before the fonts are read: no home kept, waits for the fonts", family.c_str());
    return false;
  }
  std::optional<std::vector<FcPattern*>> faces = FacesInFolders(drawing.qtSet->Config(), *folders, family);
  if (!faces) {
    qCDebug(logPick, "\"%s\" before the fonts are read: a folder's cache is not current, waits", family.c_str());
    return false;
  }
  // Qt asks fontconfig for the fallbacks of the name it knows the pick by: a private
  // name no rule knows, or the family's own.
  const QtFontSet::Naming naming =
      QtFontSet::NamingOf(*faces, qtMisreads(family) ? QtFontSet::Naming::Private : QtFontSet::Naming::Own);
  const std::vector<char32_t> lacking = LackedBy(*faces, drawing.seen);
  const bool answered =
      lacking.empty() ||
      (std::all_of(lacking.begin(), lacking.end(),
                   [&](char32_t c) { return drawing.generic.contains(c) || drawing.uncovered.contains(c); }) &&
       (naming == QtFontSet::Naming::Private || std::binary_search(kept.named.begin(), kept.named.end(), family) ||
        !RulesName(drawing.qtSet->Config(), family)));
  if (faces->empty() || !answered) {
    qCDebug(logPick, "\"%s\" before the fonts are read: %s, waits for the fonts", family.c_str(),
            faces->empty() ? "no face in its folders" : "a fallback the kept faces do not hold");
    for (FcPattern* face : *faces) FcPatternDestroy(face);
    return false;
  }
  drawing.early.insert(drawing.early.end(), faces->begin(), faces->end());
  // A case twin has no home (see namingFor).
  const bool changed = drawing.qtSet->Pick(*faces, family, naming);
  drawing.pickName = drawing.qtSet->PickedFamily();
  drawing.pickFaces = std::move(*faces);
  qCDebug(logPick, "\"%s\" before the fonts are read: %zu faces from %zu folders", family.c_str(),
          drawing.pickFaces.size(), folders->size());
  if (changed) drawing.RefreshQt(drawing.pickFaces.front());
  return true;
}

bool AddDesignFaces(Drawing& drawing, const String& family) {
  const auto faces = drawing.catalog ? drawing.catalog->FacesOf(family) : std::vector<FcPattern*>();
  const bool installed = !faces.empty();
  if (installed && drawing.qtSet && drawing.qtSet->Add(faces, QtFontSet::Lifetime::Kept))
    drawing.RefreshQt(faces.front());
  if (!installed && std::find(drawing.absent.begin(), drawing.absent.end(), family) == drawing.absent.end())
    drawing.absent.push_back(family);
  return installed;
}

void StandInForDesignFamily(Drawing& drawing, const String& family, FontsRead read) {
  const QString name = QString::fromStdString(family);
  if (!drawing.songFamily.empty()) {
    if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitution(name, QString::fromStdString(drawing.songFamily));
  } else if (read == FontsRead::Yes && drawing.match && drawing.qtSet) {
    // Fontconfig's answer: Qt resolves the name through the same rules.
    const auto faces = drawing.catalog->FacesOf(drawing.match->MatchedFamily(family));
    if (drawing.qtSet->Add(faces, QtFontSet::Lifetime::Kept)) drawing.RefreshQt(faces.front());
  }
}

}  // namespace fonts
