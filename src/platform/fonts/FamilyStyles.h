#pragma once
// A family's styles as a menu lists them (its faces and its variable fonts' named
// instances) and the axes its variable fonts vary along.

#include <fontconfig/fontconfig.h>

#include <span>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

// One style of a family: its first style name and fontconfig's values it is ordered by.
struct FamilyStyle {
  String name;
  double weight = 0;  // fontconfig's scale (FC_WEIGHT_REGULAR is 80)
  double width = 0;   // per cent of normal
  int slant = 0;      // roman 0, italic 100, oblique 110
  bool namedInstance = false;
};

// One axis of a variable font, in the font's own units (as its fvar table holds them).
struct VariationAxis {
  String tag;  // four letters: "wght", "wdth", "opsz", ...
  double minimum = 0;
  double standard = 0;  // the default instance's value
  double maximum = 0;
};

// Each style name of `faces` (one family's, as fontconfig lists them) once, in weight,
// width and slant order, then by name. The whole variable font, which fontconfig lists
// beside its named instances with no style of its own, is not a style: a program that
// asks for the family's default gets it.
std::vector<FamilyStyle> StylesOf(std::span<FcPattern* const> faces);

// The axes of the variable fonts among `faces` as FreeType reads their fvar table, each
// tag once, in the order the first font that has it gives; empty for a family with no
// variable font.
std::vector<VariationAxis> AxesOf(std::span<FcPattern* const> faces);

}  // namespace fonts
