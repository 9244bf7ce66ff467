#include "platform/forms/DesignColour.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/win32/BgrColour.h"

namespace forms {
namespace {

constexpr std::uint32_t kSystemColour = 0x80000000;

// The system colours a palette has a role for, as Qt's Windows theme builds a palette
// from them; the rest (captions, borders, the desktop) are the part's.
constexpr std::array<std::pair<std::uint32_t, QPalette::ColorRole>, 15> kSystemRoles{{
    {4, QPalette::Window},            // COLOR_MENU
    {5, QPalette::Base},              // COLOR_WINDOW
    {7, QPalette::WindowText},        // COLOR_MENUTEXT
    {8, QPalette::WindowText},        // COLOR_WINDOWTEXT
    {13, QPalette::Highlight},        // COLOR_HIGHLIGHT
    {14, QPalette::HighlightedText},  // COLOR_HIGHLIGHTTEXT
    {15, QPalette::Button},           // COLOR_BTNFACE
    {16, QPalette::Dark},             // COLOR_BTNSHADOW
    {17, QPalette::PlaceholderText},  // COLOR_GRAYTEXT
    {18, QPalette::ButtonText},       // COLOR_BTNTEXT
    {20, QPalette::Light},            // COLOR_BTNHIGHLIGHT
    {21, QPalette::Shadow},           // COLOR_3DDKSHADOW
    {22, QPalette::Midlight},         // COLOR_3DLIGHT
    {23, QPalette::ToolTipText},      // COLOR_INFOTEXT
    {24, QPalette::ToolTipBase},      // COLOR_INFOBK
}};

QPalette::ColorRole SystemRole(std::uint32_t index, QPalette::ColorRole part) {
  for (const auto& [system, role] : kSystemRoles)
    if (system == index) return role;
  return part;
}

}  // namespace

Scheme SchemeOf(const QPalette& palette) {
  return SchemeOf(palette.color(QPalette::Window).rgb() & 0xFFFFFF,
                  palette.color(QPalette::WindowText).rgb() & 0xFFFFFF);
}

QColor DesignColour(Long colour, QPalette::ColorRole part, const QPalette& palette) {
  const auto value = static_cast<std::uint32_t>(colour);
  if (value & kSystemColour) return palette.color(SystemRole(value & 0xFF, part));
  return SchemeOf(palette) == Scheme::Light ? win32::FromBgr(value) : palette.color(part);
}

}  // namespace forms
