#include "assets/Catalog.h"

#include <cstdio>

namespace twinpath::artgen {

void Catalog::Picture(std::string path, std::function<Image()> draw) {
    entries_.push_back({std::move(path), Kind::Png, std::move(draw), {}});
}

void Catalog::Sound(std::string path, std::function<std::vector<float>()> synth) {
    entries_.push_back({std::move(path), Kind::Wav, {}, std::move(synth)});
}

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

std::vector<std::string> MahjongMaterialNames() {
    std::vector<std::string> names;
    for (const char* suit : {"w", "c", "t"})
        for (int n = 1; n <= 9; ++n) names.push_back(std::string("mjpng_") + suit + std::to_string(n));
    for (const char* honour : {"ee", "ss", "ww", "nn", "cc", "ff", "bb"}) names.push_back(std::string("mjpng_") + honour);
    for (const char* bonus : {"f", "s"})
        for (int n = 1; n <= 4; ++n) names.push_back(std::string("mjpng_") + bonus + std::to_string(n));
    return names;
}

std::vector<std::string> GemMaterialNames() {
    return {"gm_01_00", "gm_01_02", "gm_02_01", "gm_02_03", "gm_03_01", "gm_03_03", "gm_04_00",
            "gm_04_02", "gm_05_00", "gm_05_02", "gm_06_03", "gm_07_01", "gm_07_03", "gm_08_00",
            "gm_08_01", "gm_08_02", "gm_09_00", "gm_09_02", "gm_10_03", "gm_11_01", "gm_11_03",
            "gm_12_00", "gm_12_01", "gm_12_02", "gm_13_00", "gm_13_02", "gm_14_03", "gm_15_01",
            "gm_15_03", "gm_16_00", "gm_16_01", "gm_16_02", "gm_17_00", "gm_17_02", "gm_17_03"};
}

std::vector<std::string> SymbolMaterialNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 36; ++n) names.push_back("symbol_" + std::to_string(n));
    return names;
}

std::vector<std::string> PlantMaterialNames() {
    std::vector<std::string> names;
    char buf[32];
    for (int n = 1; n <= 36; ++n) {
        std::snprintf(buf, sizeof buf, "plant_mat_%02d", n);
        names.push_back(buf);
    }
    return names;
}

}  // namespace twinpath::artgen
