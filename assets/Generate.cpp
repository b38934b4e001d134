/*
 * Turns a catalog into files on disk, or into one preview picture in memory. For files, worker
 * threads share the entry list and claim work through an atomic counter; the calling thread joins
 * them and only then writes the manifest from the sizes they left behind. The preview runs on the
 * calling thread alone and writes nothing.
 */
#include "assets/Generate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <mutex>
#include <thread>

#include "assets/PngWriter.h"
#include "assets/WavWriter.h"

namespace twinpath::artgen {

namespace fs = std::filesystem;

bool Generate(const Catalog& catalog, const GenerateOptions& opt, std::string* error) {
    const auto& entries = catalog.entries();
    std::error_code ec;
    fs::create_directories(opt.outDir, ec);
    for (const Entry& e : entries) fs::create_directories(fs::path(opt.outDir) / fs::path(e.path).parent_path(), ec);

    // The atomic post-increment hands each index to exactly one worker, so no entry is made twice
    // and the writes to sizes[i] need no lock.
    std::atomic<std::size_t> next{0};
    std::mutex failLock;
    std::string failure;
    // Each picture's size, for the manifest: the game reads it there
    // instead of opening every file at start-up. Each worker writes its own.
    std::vector<std::pair<int, int>> sizes(entries.size());
    auto work = [&] {
        for (;;) {
            const std::size_t i = next++;
            if (i >= entries.size()) return;
            const Entry& e = entries[i];
            if (!opt.only.empty() && e.path.find(opt.only) == std::string::npos) continue;
            bool ok = false;
            std::string file = (fs::path(opt.outDir) / e.path).string();
            if (e.kind == Kind::Png) {
                const Image img = e.picture();
                file += ".png";
                ok = WritePngFile(file, img.width(), img.height(), img.ToRgba8());
                sizes[i] = {img.width(), img.height()};
            } else {
                file += ".wav";
                ok = WriteWavFile(file, e.sound(), kSampleRate);
            }
            if (!ok) {
                // Several workers can fail at once. The first to get the lock sets the message,
                // and the others carry on with the remaining entries.
                std::lock_guard<std::mutex> lock(failLock);
                if (failure.empty()) failure = "cannot write " + file;
            }
        }
    };
    int threads = opt.threads > 0 ? opt.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the core count is unknown; the clamp then still
    // starts one worker.
    threads = std::clamp(threads, 1, 32);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    // Reading failure without the lock is fine here, because the joins above have ended every
    // writer.
    if (!failure.empty()) {
        if (error) *error = failure;
        return false;
    }

    // The manifest goes last and through a rename, so a complete manifest
    // means a complete output folder.
    const fs::path manifest = fs::path(opt.outDir) / "manifest.txt";
    const fs::path temp = fs::path(opt.outDir) / "manifest.txt.part";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            out << e.path << (e.kind == Kind::Png ? " png" : " wav");
            // Sounds and pictures skipped by opt.only still have size 0 x 0, so their lines carry
            // no dimensions.
            if (sizes[i].first > 0) out << ' ' << sizes[i].first << ' ' << sizes[i].second;
            out << '\n';
        }
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, manifest, ec);
    if (ec) {
        if (error) *error = "cannot write " + manifest.string();
        return false;
    }
    return true;
}

Image ContactSheet(const Catalog& catalog, const std::string& prefix, int cellWidth, int columns) {
    std::vector<Image> pics;
    int cellHeight = 0;
    for (const Entry& e : catalog.entries()) {
        if (e.kind != Kind::Png) continue;
        const bool glob = prefix.find('*') != std::string::npos;
        if (glob ? fnmatch(prefix.c_str(), e.path.c_str(), 0) != 0 : e.path.rfind(prefix, 0) != 0) continue;
        const Image img = e.picture();
        // Keeps the aspect ratio: 400 x 500 at cellWidth 100 gives height 125.
        const int h = std::max(1, static_cast<int>(std::lround(img.height() * float(cellWidth) / img.width())));
        pics.push_back(img.Scaled(cellWidth, h));
        cellHeight = std::max(cellHeight, h);
    }
    const int gap = 6;
    // Rounds up, so 10 pictures in 4 columns take (10 + 3) / 4 = 3 rows; columns must be at least
    // 1.
    const int rows = (static_cast<int>(pics.size()) + columns - 1) / columns;
    Image sheet(std::max(1, columns * (cellWidth + gap) + gap), std::max(1, rows * (cellHeight + gap) + gap));
    sheet.Clear(Rgb(0x6c7a80));
    for (std::size_t i = 0; i < pics.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        sheet.Composite(pics[i], gap + c * (cellWidth + gap), gap + r * (cellHeight + gap));
    }
    return sheet;
}

}  // namespace twinpath::artgen
