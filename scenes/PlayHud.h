#pragma once

namespace twinpath {

class Engine;

// The play screen's heads-up display ("MenuPanel") and end panels
// ("FinalPanel"), laid out for the engine's screen, with their buttons bound
// to the scene's game controller on "PlayScript". The controller skins and
// fills them when the scene starts.
void BuildPlayHud(Engine& engine);

}  // namespace twinpath
