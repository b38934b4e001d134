#pragma once

namespace twinpath {

class Engine;
class GameObject;

// The effects of the game scenes: the match-path line on "Scripts" with its
// four line objects, and the "Effects" object with the end-of-game effects
// and the explosion template.
void AddGameEffects(Engine& engine, GameObject* scripts);

}  // namespace twinpath
