#pragma once

// The list of everything the generator makes: resource path, kind and the
// function that draws or synthesizes it. Each art module adds its own part.

#include <functional>
#include <string>
#include <vector>

#include "assets/Canvas.h"

namespace twinpath::artgen {

enum class Kind { Png, Wav };

constexpr int kSampleRate = 44100;

struct Entry {
    std::string path;  // resource path without extension, e.g. "Cells/Gem/gm_01_00"
    Kind kind = Kind::Png;
    std::function<Image()> picture;
    std::function<std::vector<float>()> sound;  // mono samples in -1..1 at kSampleRate
};

class Catalog {
public:
    void Picture(std::string path, std::function<Image()> draw);
    void Sound(std::string path, std::function<std::vector<float>()> synth);
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* Find(const std::string& path) const;

private:
    std::vector<Entry> entries_;
};

// Every resource of the game, in a fixed order.
Catalog BuildCatalog();

// The parts, one per module.
void AddBoardArt(Catalog& c);     // cube textures, frames, markers, particles
void AddMahjongFaces(Catalog& c);
void AddGemFaces(Catalog& c);
void AddSymbolFaces(Catalog& c);
void AddPlantFaces(Catalog& c);
void AddThemeArt(Catalog& c);     // play screen themes, bonus popups, game-over text
void AddMenuArt(Catalog& c);      // start, menu, help and level picker pictures
void AddSounds(Catalog& c);

}  // namespace twinpath::artgen
