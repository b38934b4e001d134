#pragma once

namespace twinpath {

class Engine;

// The game scene (registered as "MainGame" and "MainGameR"): the camera, the
// board on "Scripts" and the parents of its cubes, frames and paths.
void BuildGameScene(Engine& engine);

}  // namespace twinpath
