/*
 * Collects named recipes for pictures and sounds: adding an entry stores its function without
 * calling it, so the drawing or synthesis waits until a caller invokes it.
 */
#include "assets/Catalog.h"

namespace twinpath::artgen {

void Catalog::Picture(std::string path, std::function<Image()> draw) {
    entries_.push_back({std::move(path), Kind::Png, std::move(draw), {}});
}

void Catalog::Sound(std::string path, std::function<std::vector<float>()> synth) {
    entries_.push_back({std::move(path), Kind::Wav, {}, std::move(synth)});
}

// Linear scan, so the first of two equal paths wins. The pointer refers into entries_, and a later
// Picture or Sound may invalidate it.
const Entry* Catalog::Find(const std::string& path) const {
    for (const Entry& e : entries_)
        if (e.path == path) return &e;
    return nullptr;
}

Catalog BuildCatalog() {
    Catalog c;
    AddBoardArt(c);
    AddMahjongFaces(c);
    AddGemFaces(c);
    AddSymbolFaces(c);
    AddPlantFaces(c);
    AddThemeArt(c);
    AddMenuArt(c);
    AddSounds(c);
    return c;
}

}  // namespace twinpath::artgen
