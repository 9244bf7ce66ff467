#pragma once
// The font subsystem's own value types: it depends on nothing of ours above it, and
// speaks of names as UTF-8 bytes, as fontconfig does.

#include <string>

namespace fonts {

using String = std::string;  // UTF-8, as fontconfig gives and takes names

}  // namespace fonts
