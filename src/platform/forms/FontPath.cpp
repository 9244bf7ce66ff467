/*
 * Serves fonts through Qt's font database on top of the process-wide fontconfig setup: it lists
 * installed families, builds design fonts and copies a font under a new family name.
 */
#include "platform/forms/FontPath.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <set>

namespace forms::fonts {
namespace {

// Song/Ming-style CJK serifs, the nearest kin of the Windows design font, best first.
const char* const kSongSubstitutes[] = {"AR PL UMing CN", "AR PL UMing TW", "Noto Serif CJK SC",
                                        "Source Han Serif SC", "AR PL SungtiL GB", "Noto Serif CJK JP"};

}  // namespace

void Prepare() { FcInit(); }

std::vector<String> InstalledFamilies() {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  std::set<String> seen;
  std::vector<String> families;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    // The first family value is the face's own name; the others are translations.
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    String name(reinterpret_cast<const char*>(family));
    // Duplicates are dropped by exact name only, so names differing just in case both stay.
    if (!name.empty() && seen.insert(name).second) families.push_back(std::move(name));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // Ordered without regard to case, converting both names to QString at each comparison.
  std::sort(families.begin(), families.end(), [](const String& a, const String& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  return families;
}

QFont DesignFont(const FontDesign& design, const QFont& base) {
  QFont font = base;
  if (!design.name.empty()) {
    const QString name = QString::fromStdString(design.name);
    // When the design family is neither installed nor already given a substitute, the first
    // installed Song-style candidate becomes its Qt substitute for the whole process, so later
    // calls find a substitute and skip this search.
    if (!QFontDatabase::hasFamily(name) && QFont::substitutes(name).isEmpty()) {
      for (const char* candidate : kSongSubstitutes)
        if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) {
          QFont::insertSubstitution(name, QString::fromLatin1(candidate));
          break;
        }
    }
    font.setFamily(name);
  }
  // A size of 0 or less keeps the base's size; italic, underline and strike-out always come from
  // the design.
  if (design.size > 0) font.setPointSizeF(design.size);
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(design.weight / 1, 1, 1000)));
  font.setItalic(design.italic);
  font.setUnderline(design.underline);
  font.setStrikeOut(design.strikethrough);
  return font;
}

QFont WithFamily(const QFont& current, const QString& family) {
  QFont font = current;
  font.setFamily(family);
  return font;
}

void Cover(const QString&) {}

}  // namespace forms::fonts
