#pragma once

// Maps the family names that screens ask for onto faces this machine has, and sets
// the application's base font. Needed before the first window is laid out.
void setUpFontFamilies();

// Registers the faces compiled into the program (icon font, timer digits). The
// launch screen uses none of them, so the program registers them after its first
// frame; only the first call does anything.
void registerBundledFaces();

// Both of the above, for programs that show their screens at once.
void registerAppFonts();
