#pragma once
// A form with nothing on it: no controls, no event handlers, nothing in front of its own
// procedure. The window that platform and frame tests draw on and send messages to.

#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/forms/Form.h"

enum class Showing { Hidden, Shown };

// What the form's own painting puts on its border and client area, under any frame.
inline constexpr std::uint32_t kBareBackColour = 0xE0E0E0;

// The design alone, 1500 x 750 twips of client area, for a test that adds to it or must
// see the form's first sizes itself.
forms::FormDesign BareDesign(forms::Integer borderStyle = forms::kSizableBorder);

// A form of that design, `width` by `height` pixels outside; shown and exposed, or hidden.
std::unique_ptr<forms::Form> BareForm(Showing showing, int width = 200, int height = 100,
                                      forms::Integer borderStyle = forms::kSizableBorder);

// The image the window calls draw the frame on.
QImage& LayerOf(forms::Form& form);
