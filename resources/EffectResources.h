#pragma once

namespace twinpath {

class Resources;

// The curves of the cubes' flights, the bonus popups and the game-over text.
void RegisterEffectResources(Resources& resources);

}  // namespace twinpath
