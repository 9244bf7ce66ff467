#pragma once
// The main window's design: the one table the window and its controls are built from.

#include "platform/forms/Design.h"

forms::FormDesign Form1Design();
