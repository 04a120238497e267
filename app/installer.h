#pragma once
#include <string>

// Does what the game's installer did: writes the settings key that the game's
// setup file names, with the game folder as every data folder. A game whose
// setup file names no key needs nothing. Messages go to out; false on failure.
bool InstallGame(const std::string& gameDir, std::string& out);
