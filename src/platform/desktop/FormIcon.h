#pragma once
// The forms' window icon.

#include <QIcon>

namespace forms {
QIcon FormIcon();
}
