#pragma once

#include "app/CommandLine.h"

namespace twinpath {

// Runs the game as the options say; returns the process exit status.
int RunApp(const Options& options);

// Writes the selection state as the menu would before it loads a scene.
void ApplySelectionOptions(const Options& options, class KeyValueStore& store);

}  // namespace twinpath
