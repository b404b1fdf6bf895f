#pragma once

// Registers the faces compiled into the program (icon font, timer digits) and maps
// the family names that screens ask for onto faces this machine has.
void registerAppFonts();
