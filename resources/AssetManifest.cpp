#include "resources/AssetManifest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace twinpath {

namespace {

// Width and height from a PNG's header chunk; false for anything else.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != signature[i]) return false;
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

std::string AssetDirectory() {
    if (const char* env = std::getenv("TWINPATH_ASSETS"); env && *env) return env;
#ifdef TWINPATH_ASSET_DIR
    if (std::ifstream(std::string(TWINPATH_ASSET_DIR) + "/manifest.txt").good()) return TWINPATH_ASSET_DIR;
#endif
    return "assets";
}

int RegisterAssetManifest(Resources& resources, const std::string& assetDir, Log& log) {
    std::ifstream in(assetDir + "/manifest.txt");
    if (!in) {
        log.Warn("No asset manifest in \"" + assetDir + "\"; pictures and sounds are missing");
        return 0;
    }
    int added = 0;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string path, kind;
        if (!(fields >> path >> kind) || path.find("..") != std::string::npos) {
            log.Warn("Asset manifest line " + std::to_string(lineNo) + " is not understood");
            continue;
        }
        if (kind == "png") {
            if (!resources.Find<Sprite>(path)) {
                auto sprite = std::make_shared<Sprite>();
                sprite->path = path;
                sprite->image = path;
                PngSize(assetDir + "/" + path + ".png", sprite->width, sprite->height);
                resources.Add(sprite);
                ++added;
            }
            // Meshes take pictures as materials.
            if (!resources.Find<Material>(path)) {
                auto m = std::make_shared<Material>();
                m->path = path;
                m->image = path;
                resources.Add(m);
            }
        } else if (kind == "wav") {
            if (!resources.Find<AudioClip>(path)) {
                auto clip = std::make_shared<AudioClip>();
                clip->path = path;
                clip->file = path;
                resources.Add(clip);
                ++added;
            }
        } else {
            log.Warn("Asset manifest line " + std::to_string(lineNo) + " names an unknown kind \"" + kind + "\"");
        }
    }
    return added;
}

}  // namespace twinpath
