#pragma once

namespace twinpath {

class Engine;

// The main menu scene "Menu" and the level picker scene "Level".
void BuildMenuScene(Engine& engine);
void BuildLevelScene(Engine& engine);

}  // namespace twinpath
