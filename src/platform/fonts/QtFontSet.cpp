#include "platform/fonts/QtFontSet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontFileCopy.h"

namespace fonts {
namespace {

// Whether the file may be cut short or written in place while it is mapped. Package
// managers (dpkg, rpm) never do that: they write a new file and rename it over the old,
// whose pages stay as they were for whoever maps it. Their files are root's, under /usr
// but not /usr/local (the system administrator's own), and writable by root alone; those
// are mapped, which spares copying a 20 MB CJK family on every pick. Any other file may be
// changed in place, by its owner or by root (`cp new.ttf old.ttf` truncates the old file
// first), so it is copied. A handler for SIGBUS that maps zero pages over the lost range
// would keep even a system file cut short by hand from ending the process, but it would
// have to tell FreeType's mappings from every other, and it would answer for every other
// library's faults too. Kept faces are copied as picked ones are, once for the run; a
// pick copies its files anew unless a kept copy of the file is still current.
bool mayBeWrittenOver(const char* file) {
  struct stat st {};
  if (stat(file, &st) != 0 || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return true;
  const std::string_view path = file;
  return !path.starts_with("/usr/") || path.starts_with("/usr/local/");
}

// `face` as Qt is given it: drawn from `copy`.
FcPattern* fromCopy(FcPattern* face, const FontFileCopy& copy) {
  FcPattern* given = FcPatternDuplicate(face);
  FcPatternDel(given, FC_FILE);
  FcPatternAddString(given, FC_FILE, reinterpret_cast<const FcChar8*>(copy.Path().c_str()));
  return given;
}

}  // namespace

QtFontSet::QtFontSet(const String& rules, Reader reader)
    : reader_(reader), config_(FcConfigCreate()), coverage_(FcCharSetCreate()) {
  // Built before any rule names a folder, so this only creates the empty system set that
  // Add fills; fontconfig would otherwise build it from the folders when made current.
  FcConfigBuildFonts(config_);
  LoadDesktopRules(config_);
  if (!rules.empty()) {
    const String xml = "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
  }
  // A rescan would replace the set with the (empty) directories' contents.
  FcConfigSetRescanInterval(config_, 0);
}

QtFontSet::~QtFontSet() {
  for (const auto* faces : {&kept_, &keptGiven_, &picked_})
    for (FcPattern* face : *faces) FcPatternDestroy(face);
  FcCharSetDestroy(coverage_);
  FcConfigDestroy(config_);
}

bool QtFontSet::Add(std::span<FcPattern* const> faces, Lifetime lifetime) {
  if (lifetime == Lifetime::Kept) {
    bool added = false;
    for (FcPattern* face : faces) {
      std::string id = FaceIdentity(face);
      if (keptFiles_.contains(id)) continue;
      FcPattern* given = face;
      FcChar8* file = nullptr;
      if (reader_ == Reader::Qt && FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch &&
          mayBeWrittenOver(reinterpret_cast<const char*>(file))) {
        const std::shared_ptr<FontFileCopy> copy = copyOf(reinterpret_cast<const char*>(file), Lifetime::Kept);
        if (!copy) continue;  // the file is gone: Qt falls back as for a face it lacks
        given = fromCopy(face, *copy);
      } else {
        FcPatternReference(face);
      }
      keptGiven_.push_back(given);
      keptFiles_.insert(std::move(id));
      FcPatternReference(face);
      kept_.push_back(face);
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch)
        FcCharSetMerge(coverage_, charset, nullptr);
      added = true;
    }
    if (!added) return false;
    for (char32_t c = 0; c < 128; ++c) ascii_[c] = FcCharSetHasChar(coverage_, c);
    publish();
    return true;
  }
  return Pick(faces, {}, Naming::Private);
}

QtFontSet::Naming QtFontSet::NamingOf(std::span<FcPattern* const> faces, Naming naming) {
  // A face drawn from a copy may be copied again while the family is shown: Qt, which
  // keeps a font's faces by its name, then needs a new name to see the new copy.
  // FIXME: rules of the pattern phase keyed on such a family's real name do not apply.
  const bool copied = std::any_of(faces.begin(), faces.end(), [](FcPattern* face) {
    FcChar8* file = nullptr;
    return FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch &&
           mayBeWrittenOver(reinterpret_cast<const char*>(file));
  });
  return copied ? Naming::Private : naming;
}

bool QtFontSet::Pick(std::span<FcPattern* const> faces, const String& family, Naming naming) {
  naming = NamingOf(faces, naming);
  std::vector<FcPattern*> next;
  for (FcPattern* face : faces)
    if (std::find(next.begin(), next.end(), face) == next.end()) next.push_back(face);
  if (next == pickedFrom_ && naming == pickedNaming_ &&
      std::none_of(copies_.begin(), copies_.end(), [](const auto& copy) { return copy->SourceChanged(); }))
    return false;
  return pick(std::move(next), family, naming);
}

bool QtFontSet::pick(std::vector<FcPattern*> faces, const String& family, Naming naming) {
  std::vector<std::shared_ptr<FontFileCopy>> copies;
  std::vector<FcPattern*> picked;
  pickedFamily_ = naming == Naming::Own ? family : "quillory-pick-" + std::to_string(++picks_);
  for (FcPattern* face : faces) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) continue;
    const char* source = reinterpret_cast<const char*>(file);
    const bool copied = mayBeWrittenOver(source);
    // Qt already has a kept face under its own names.
    if (naming == Naming::Own && !copied && keptFiles_.contains(FaceIdentity(face))) continue;
    FcPattern* given = FcPatternDuplicate(face);
    if (naming == Naming::Private) {
      // The real name second, where rules keyed on it find it; Qt takes a second name
      // as an alias, and a second style name would make it a family of its own.
      const String real = ListedFamily(face);
      FcChar8* style = nullptr;
      String firstStyle;
      if (FcPatternGetString(face, FC_STYLE, 0, &style) == FcResultMatch)
        firstStyle = reinterpret_cast<const char*>(style);
      for (const char* object : {FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG}) FcPatternDel(given, object);
      FcPatternAddString(given, FC_FAMILY, reinterpret_cast<const FcChar8*>(pickedFamily_.c_str()));
      if (!real.empty()) FcPatternAddString(given, FC_FAMILY, reinterpret_cast<const FcChar8*>(real.c_str()));
      if (!firstStyle.empty())
        FcPatternAddString(given, FC_STYLE, reinterpret_cast<const FcChar8*>(firstStyle.c_str()));
    }
    if (copied) {
      auto copy = std::find_if(copies.begin(), copies.end(), [&](const auto& c) { return c->Source() == source; });
      if (copy == copies.end()) {
        std::shared_ptr<FontFileCopy> made = copyOf(source, Lifetime::UntilNextPick);
        if (!made) {  // the file is gone: Qt falls back as for a family it lacks
          FcPatternDestroy(given);
          continue;
        }
        copy = copies.insert(copies.end(), std::move(made));
      }
      FcPattern* fromFile = given;
      given = fromCopy(fromFile, **copy);
      FcPatternDestroy(fromFile);
    }
    picked.push_back(given);
  }
  pickedFrom_ = std::move(faces);
  pickedNaming_ = naming;
  std::swap(picked_, picked);
  publish();
  for (FcPattern* face : picked) FcPatternDestroy(face);
  copies_ = std::move(copies);  // FreeType keeps its own mapping of a copy it has opened
  return true;
}

std::shared_ptr<FontFileCopy> QtFontSet::copyOf(const char* file, Lifetime lifetime) {
  // A file the set has kept a copy of (a kept face's, or another face of a collection)
  // is copied again only once it has changed.
  const auto kept = std::find_if(keptCopies_.rbegin(), keptCopies_.rend(),
                                 [&](const auto& copy) { return copy->Source() == file && !copy->SourceChanged(); });
  if (kept != keptCopies_.rend()) return *kept;
  std::shared_ptr<FontFileCopy> made = FontFileCopy::Of(file);
  if (made && lifetime == Lifetime::Kept) keptCopies_.push_back(made);
  return made;
}

bool QtFontSet::Covers(char32_t c) const {
  if (c < 128) return ascii_[c];
  return FcCharSetHasChar(coverage_, c);
}

bool QtFontSet::Carries(std::string_view family) const {
  for (FcPattern* face : kept_) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n)
      if (EqualIgnoringAsciiCase(reinterpret_cast<const char*>(name), family)) return true;
  }
  return false;
}

void QtFontSet::MakeCurrent() { FcConfigSetCurrent(config_); }

void QtFontSet::publish() {
  // The set is rebuilt in place: fontconfig has no call that removes one font from a set,
  // and the few entries make a rebuild cheap. Each entry holds a reference to the face.
  FcFontSet* set = FcConfigGetFonts(config_, FcSetSystem);
  if (!set) return;
  for (int i = 0; i < set->nfont; ++i) FcPatternDestroy(set->fonts[i]);
  set->nfont = 0;
  for (const auto* faces : {&keptGiven_, &picked_})
    for (FcPattern* face : *faces) {
      // A face of the pick that has been kept since, as it is (not a copy), is there once.
      if (faces == &picked_ && pickedNaming_ == Naming::Own && keptFiles_.contains(FaceIdentity(face))) continue;
      FcPatternReference(face);
      FcFontSetAdd(set, face);
    }
}

}  // namespace fonts
