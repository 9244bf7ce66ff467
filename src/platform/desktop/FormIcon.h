#pragma once
// The forms' window icon.

#include <QIcon>

namespace forms {

// Starts decoding the icon's pictures on a thread of their own; called on the main
// thread, before QApplication exists: decoding them (six PNGs, up to 256 x 256) took 6 ms of the interface thread's
// start, which now builds the window meanwhile.
void PrepareFormIcon();

// The icon at every size; waits for the pictures PrepareFormIcon decodes, or decodes them.
QIcon FormIcon();

}  // namespace forms
