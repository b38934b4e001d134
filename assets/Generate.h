#pragma once

#include <string>

#include "assets/Catalog.h"

namespace twinpath::artgen {

struct GenerateOptions {
    std::string outDir;
    std::string only;  // when set, only paths containing it are made (the manifest still lists all)
    int threads = 0;   // 0: one per core
};

// Writes every entry to <outDir>/<path>.png or .wav and <outDir>/manifest.txt
// ("<path> png" or "<path> wav", one a line). Returns false and fills
// `error` on the first file that cannot be written.
bool Generate(const Catalog& catalog, const GenerateOptions& options, std::string* error);

// All pictures whose path starts with `prefix` (or matches it as a shell
// pattern when it has a '*'), side by side in a grid on a
// grey backdrop, each scaled to `cellWidth` pixels wide, for looking at.
Image ContactSheet(const Catalog& catalog, const std::string& prefix, int cellWidth, int columns);

}  // namespace twinpath::artgen
