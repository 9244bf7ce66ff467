/*
 * Reads one family's fontconfig faces into the styles a menu lists and the axes its variable fonts
 * vary along. StylesOf keeps each style name once, skipping the pattern for the whole variable
 * font, then sorts by weight, width, slant and name. AxesOf opens each variable font file once
 * with FreeType and keeps each axis tag once. Small helpers read fontconfig values with defaults,
 * and deleters close FreeType handles on every path.
 */
#include "platform/fonts/FamilyStyles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "platform/fonts/Fontconfig.h"

namespace fonts {
namespace {

double doubleOf(FcPattern* face, const char* object, double otherwise) {
  double value = 0;
  // A range (the whole variable font's weight) reads as no value.
  return FcPatternGetDouble(face, object, 0, &value) == FcResultMatch ? value : otherwise;
}

bool isWholeVariableFont(FcPattern* face) {
  FcBool variable = FcFalse;
  return FcPatternGetBool(face, FC_VARIABLE, 0, &variable) == FcResultMatch && variable;
}

// Zero when the face has no index. The lower 16 bits pick the font in a collection and the upper
// 16 bits the named instance.
int indexOf(FcPattern* face) {
  int index = 0;
  FcPatternGetInteger(face, FC_INDEX, 0, &index);
  return index;
}

struct LibraryRelease {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// FreeType's 16.16 fixed point, so 26214400 reads as 400.0.
double fromFixed(FT_Fixed value) { return static_cast<double>(value) / 65536.0; }

}  // namespace

std::vector<FamilyStyle> StylesOf(std::span<FcPattern* const> faces) {
  std::vector<FamilyStyle> styles;
  std::set<String> seen;
  for (FcPattern* face : faces) {
    const char* name = StringOf(face, FC_STYLE, 0);
    // The first face with a given style name fills in that style's values.
    if (!name || isWholeVariableFont(face) || !seen.insert(name).second) continue;
    FamilyStyle style;
    style.name = name;
    style.weight = doubleOf(face, FC_WEIGHT, FC_WEIGHT_REGULAR);
    style.width = doubleOf(face, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternGetInteger(face, FC_SLANT, 0, &style.slant);
    // The instance's number stands in the index's upper half (FreeType's convention).
    style.namedInstance = (indexOf(face) >> 16) != 0;
    styles.push_back(std::move(style));
  }
  std::stable_sort(styles.begin(), styles.end(), [](const FamilyStyle& a, const FamilyStyle& b) {
    return std::tie(a.weight, a.width, a.slant, a.name) < std::tie(b.weight, b.width, b.slant, b.name);
  });
  return styles;
}

std::vector<VariationAxis> AxesOf(std::span<FcPattern* const> faces) {
  std::vector<VariationAxis> axes;
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) return axes;
  // The library is released on every return, and each face is closed even when the loop skips
  // ahead with continue.
  const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(raw);
  std::set<std::pair<String, int>> read;  // each font file once, whatever instances it has
  for (FcPattern* face : faces) {
    const char* file = StringOf(face, FC_FILE, 0);
    // Only the lower half is kept, so every instance of one file shares a key and the file is read
    // once.
    const int font = indexOf(face) & 0xFFFF;
    // A static face (not variable, instance 0) has no axes to read.
    if (!file || (!isWholeVariableFont(face) && (indexOf(face) >> 16) == 0) || !read.emplace(file, font).second)
      continue;
    FT_Face opened = nullptr;
    if (FT_New_Face(library.get(), file, font, &opened) != 0) continue;
    const std::unique_ptr<FT_FaceRec_, FaceRelease> held(opened);
    FT_MM_Var* variations = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(opened) || FT_Get_MM_Var(opened, &variations) != 0) continue;
    for (FT_UInt a = 0; a < variations->num_axis; ++a) {
      const FT_Var_Axis& axis = variations->axis[a];
      String tag;
      // The tag is packed big-endian, so 0x77676874 gives "wght".
      for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<char>((axis.tag >> shift) & 0xFF));
      // When fonts share a tag, the range comes from the first font that has it.
      if (std::any_of(axes.begin(), axes.end(), [&](const VariationAxis& known) { return known.tag == tag; })) continue;
      axes.push_back({tag, fromFixed(axis.minimum), fromFixed(axis.def), fromFixed(axis.maximum)});
    }
    FT_Done_MM_Var(library.get(), variations);
  }
  return axes;
}

}  // namespace fonts
