#include "platform/forms/App.h"

namespace forms {
Integer App::Major() { return QUILLORY_VERSION_MAJOR; }
Integer App::Minor() { return QUILLORY_VERSION_MINOR; }
Integer App::Revision() { return QUILLORY_VERSION_PATCH; }
}  // namespace forms
