#include "resources/AssetManifest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/InputFile.h"
#include "engine/LineWarnings.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace twinpath {

namespace {

// The build writes some 300 short lines (about 9 KiB); a larger file is not
// a manifest.
constexpr std::size_t MaxManifestBytes = 1024 * 1024;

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
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return AssetDirectory(error ? std::string() : self.string());
}

std::string AssetDirectory(const std::string& executablePath) {
    if (const char* env = std::getenv("TWINPATH_ASSETS"); env && *env) return env;
    // Looked at, not opened: a pipe in its place must not hold up the start.
    auto holdsManifest = [](const std::filesystem::path& dir) {
        std::error_code error;
        return std::filesystem::is_regular_file(dir / "manifest.txt", error);
    };
    // Installed: <prefix>/bin/twinpath and <prefix>/share/twinpath/assets,
    // wherever the prefix is (a package unpacked anywhere works too).
    if (!executablePath.empty()) {
        const std::filesystem::path installed =
            std::filesystem::path(executablePath).parent_path() / ".." / "share" / "twinpath" / "assets";
        if (holdsManifest(installed)) return installed.lexically_normal().string();
    }
#ifdef TWINPATH_ASSET_DIR
    if (holdsManifest(TWINPATH_ASSET_DIR)) return TWINPATH_ASSET_DIR;
#endif
    return "assets";
}

int RegisterAssetManifest(Resources& resources, const std::string& assetDir, Log& log) {
    const std::string file = assetDir + "/manifest.txt";
    const InputFile manifest = ReadInputFile(file, MaxManifestBytes);
    if (!manifest.ok()) {
        log.Warn("Asset manifest \"" + file + "\" " + manifest.reason + "; pictures and sounds are missing");
        return 0;
    }
    LineWarnings warnings(log, "Asset manifest \"" + file + "\"");
    std::istringstream in(manifest.text);
    int added = 0;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string path, kind;
        if (!(fields >> path >> kind) || path.find("..") != std::string::npos) {
            warnings.Warn("Asset manifest line " + std::to_string(lineNo) + " is not understood");
            continue;
        }
        if (kind == "png") {
            if (!resources.Find<Sprite>(path)) {
                auto sprite = std::make_shared<Sprite>();
                sprite->path = path;
                sprite->image = path;
                // The generator writes each picture's size beside it; an
                // older or hand-made manifest has none, and the file says.
                int width = 0, height = 0;
                if (fields >> width >> height && width > 0 && height > 0 && width <= 16384 && height <= 16384) {
                    sprite->width = width;
                    sprite->height = height;
                } else {
                    PngSize(assetDir + "/" + path + ".png", sprite->width, sprite->height);
                }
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
            warnings.Warn("Asset manifest line " + std::to_string(lineNo) + " names an unknown kind \"" + kind + "\"");
        }
    }
    warnings.Finish();
    // Says which copy a game uses: an installed one or the build's.
    log.Write("Assets: " + std::to_string(added) + " pictures and sounds from \"" + assetDir + "\"");
    return added;
}

}  // namespace twinpath
