// twinpath_artgen: draws the tile faces, play screen themes, menu pictures
// and synthesizes the sound clips of Twin Path into a resource folder.
//
//   twinpath_artgen --out DIR [--only TEXT] [--threads N]
//   twinpath_artgen --list
//   twinpath_artgen --sheet PREFIX FILE.png [--cell W] [--columns N]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/Catalog.h"
#include "assets/Generate.h"
#include "assets/PngWriter.h"
#include "assets/Text.h"

using namespace twinpath::artgen;

namespace {

// Returns 2 so that main can hand the result straight back as its exit status; a run that starts
// and then fails exits with 1 instead.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "twinpath_artgen: %s\n"
                 "usage: twinpath_artgen --out DIR [--only TEXT] [--threads N]\n"
                 "       twinpath_artgen --list\n"
                 "       twinpath_artgen --sheet PREFIX FILE.png [--cell W] [--columns N]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    GenerateOptions opt;
    std::string sheetPrefix, sheetFile;
    int cell = 96, columns = 9;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps the loop's own i past the value, so the value is not read again as an option. A
        // missing value ends the process here, because a lambda cannot return from main.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                Usage((std::string(name) + " needs a value").c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") opt.outDir = value("--out");
        else if (a == "--only") opt.only = value("--only");
        else if (a == "--threads") opt.threads = std::atoi(value("--threads"));
        else if (a == "--list") list = true;
        else if (a == "--sheet") {
            // Two calls in this order take two arguments: with "--sheet tiles out.png" the prefix
            // is "tiles" and the file "out.png".
            sheetPrefix = value("--sheet");
            sheetFile = value("--sheet");
        } else if (a == "--cell") cell = std::atoi(value("--cell"));
        else if (a == "--columns") columns = std::atoi(value("--columns"));
        else return Usage(("unknown argument " + a).c_str());
    }
    if (!list && opt.outDir.empty() && sheetFile.empty()) return Usage("nothing to do");
    // atoi gives 0 for text that is not a number, so "--cell abc" is turned down here too. The
    // test also runs for --list and for runs without a sheet.
    if (cell < 8 || columns < 1) return Usage("bad --cell or --columns");

    const Catalog catalog = BuildCatalog();
    // Listing needs only the catalog, so it is done before the text library is started.
    if (list) {
        for (const Entry& e : catalog.entries()) std::printf("%s %s\n", e.path.c_str(), e.kind == Kind::Png ? "png" : "wav");
        return 0;
    }
    // Text has to be up before Generate and ContactSheet draw, and from here on both success and
    // failure run down to ShutdownText.
    if (!InitText()) {
        std::fprintf(stderr, "twinpath_artgen: SDL_ttf does not start\n");
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    if (!opt.outDir.empty()) {
        std::string error;
        if (!Generate(catalog, opt, &error)) {
            std::fprintf(stderr, "twinpath_artgen: %s\n", error.c_str());
            status = 1;
        }
    }
    // With --out and --sheet together, a failed Generate skips the sheet. The sheet is made from
    // the catalog and not from the output folder, so it also works without --out.
    if (status == 0 && !sheetFile.empty()) {
        const Image sheet = ContactSheet(catalog, sheetPrefix, cell, columns);
        if (!WritePngFile(sheetFile, sheet.width(), sheet.height(), sheet.ToRgba8())) {
            std::fprintf(stderr, "twinpath_artgen: cannot write %s\n", sheetFile.c_str());
            status = 1;
        }
    }
    ShutdownText();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (status == 0 && !opt.outDir.empty())
        std::printf("twinpath_artgen: %zu resources in %s (%.2f s)\n", catalog.entries().size(), opt.outDir.c_str(), secs);
    return status;
}
