#pragma once

namespace twinpath {

class Engine;

// "Start": the title picture, and the start-up controller when the run has
// none yet.
void BuildStartScene(Engine& engine);

}  // namespace twinpath
