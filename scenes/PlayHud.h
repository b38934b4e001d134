#pragma once

namespace twinpath {

class Engine;
class PlayScript;

// The play screen's heads-up display ("MenuPanel") and end panels
// ("FinalPanel"), laid out for the engine's screen, with their buttons bound
// to the game controller. The controller skins and fills them when the
// scene starts.
void BuildPlayHud(Engine& engine, PlayScript& play);

}  // namespace twinpath
