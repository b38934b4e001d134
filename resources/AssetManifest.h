#pragma once

#include <string>

namespace twinpath {

class Log;
class Resources;

// Where the generated pictures and sounds are: $TWINPATH_ASSETS, else the
// build's asset folder, else "assets" beside the working directory.
std::string AssetDirectory();

// Registers every generated picture as a sprite and as a material (for
// meshes) and every sound as a clip, under their resource paths, unless the
// catalogue already holds that kind there. A missing or damaged
// manifest logs one line and registers nothing.
int RegisterAssetManifest(Resources& resources, const std::string& assetDir, Log& log);

}  // namespace twinpath
