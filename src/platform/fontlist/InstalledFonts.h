#pragma once
// The installed fonts followed while the program runs: fonts installed or removed reach
// the list of every open form.

namespace fontlist {

// From the first paint of a form on, the installed fonts are watched, and each change
// makes every open form hear FontsChange. The program calls it once; tests that build
// forms leave it off.
void FollowInstalledFonts();
// Reads the installed fonts again now (a font the program has just installed); nothing
// while they are not followed.
void ReadInstalledFontsAgain();

}  // namespace fontlist
