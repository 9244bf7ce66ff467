#pragma once
// The interface's texts beyond the design in the user's language where a translation is
// installed; the simplified Chinese source text otherwise.

#include <initializer_list>

#include "platform/forms/Types.h"

namespace forms {

// `source` is the Chinese text, looked up in the "Quillory" context.
String Translate(const char* source);
// The same with %1, %2, ... replaced by `arguments` in turn.
String Translate(const char* source, std::initializer_list<String> arguments);

}  // namespace forms
