#pragma once

#include "app/CommandLine.h"

namespace twinpath {

// Runs the game as the options say; returns the process exit status.
int RunApp(const Options& options);

// Writes the selection state as the menu would before it loads a scene.
void ApplySelectionOptions(const Options& options, class KeyValueStore& store);
// --style is a choice as the menu's is: stored (with the sound as it was),
// so the menu shows it, the games of this run deal it, and later runs keep it.
void KeepStyleChoice(int style, KeyValueStore& store);

}  // namespace twinpath
