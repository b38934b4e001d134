#pragma once

#include <string>

namespace twinpath {

class Log;
class Resources;

// Where the generated pictures and sounds are: $TWINPATH_ASSETS, else
// ../share/twinpath/assets from the running executable (an installed game),
// else the build's asset folder, else "assets" beside the working directory.
// A folder counts only when it holds the manifest.
std::string AssetDirectory();
// The same, for an executable at `executablePath`.
std::string AssetDirectory(const std::string& executablePath);

// Registers every generated picture as a sprite and as a material (for
// meshes) and every sound as a clip, under their resource paths, unless the
// catalogue already holds that kind there. A missing or damaged
// manifest logs one line and registers nothing.
int RegisterAssetManifest(Resources& resources, const std::string& assetDir, Log& log);

}  // namespace twinpath
