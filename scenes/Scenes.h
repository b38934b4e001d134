#pragma once

namespace twinpath {

class Engine;

// Registers the five scenes of the game by name: "Start", "Menu", "Level",
// "MainGame" and "MainGameR".
void RegisterScenes(Engine& engine);

}  // namespace twinpath
