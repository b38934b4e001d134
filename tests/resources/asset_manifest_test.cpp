// The asset manifest gives each picture's size beside its name, so the game
// need not open every picture at start-up; where a size is missing or not
// one a picture can have, the file's own header says.

#include "resources/AssetManifest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/Files.h"
#include "tests/support/Pipes.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

// The first 24 bytes of a PNG file: what a size is read from.
void WritePngHeader(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    std::ofstream out(file, std::ios::binary);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(signature), 8);
    auto be32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    be32(13);
    out.write("IHDR", 4);
    be32(width);
    be32(height);
}

bool HeaderSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    width = be32(16);
    height = be32(20);
    return true;
}

TEST(AssetManifestTest, SizesComeFromTheManifestOrElseFromTheFile) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("twinpath_manifest_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* line;
        int width, height;
    };
    const Case cases[] = {
        {"listed png 30 40", 30, 40},   // the manifest's own word
        {"unlisted png", 4, 6},         // an older manifest: the file
        {"zero png 0 40", 4, 6},        // no picture is that size
        {"huge png 99999 40", 4, 6},
        {"negative png -3 40", 4, 6},
        {"words png wide tall", 4, 6},
        {"half png 30", 4, 6},
    };
    {
        std::ofstream manifest(dir / "manifest.txt");
        for (const Case& c : cases) {
            manifest << c.line << "\n";
            const std::string name = std::string(c.line).substr(0, std::string(c.line).find(' '));
            WritePngHeader(dir / (name + ".png"), 4, 6);
        }
    }
    Log log;
    log.SetQuiet(true);
    MemoryStore store;
    Engine engine(log, store, 1);
    RegisterAssetManifest(engine.resources, dir.string(), log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string name = std::string(c.line).substr(0, std::string(c.line).find(' '));
        auto sprite = engine.resources.Find<Sprite>(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->width, c.width);
        EXPECT_EQ(sprite->height, c.height);
    }
    fs::remove_all(dir);
}

// The generated manifest says of every picture what its file says.
TEST(AssetManifestTest, TheGeneratedManifestMatchesEveryPicture) {
    const fs::path dir = AssetDirectory();
    std::ifstream manifest(dir / "manifest.txt");
    ASSERT_TRUE(manifest) << dir;
    int pictures = 0;
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream fields(line);
        std::string path, kind;
        int width = 0, height = 0;
        fields >> path >> kind;
        if (kind != "png") continue;
        ASSERT_TRUE(fields >> width >> height) << line;
        int fileWidth = 0, fileHeight = 0;
        ASSERT_TRUE(HeaderSize(dir / (path + ".png"), fileWidth, fileHeight)) << path;
        EXPECT_EQ(width, fileWidth) << path;
        EXPECT_EQ(height, fileHeight) << path;
        ++pictures;
    }
    EXPECT_GT(pictures, 200);
}

// A folder named by TWINPATH_ASSETS may hold anything: a damaged manifest
// names its first few bad lines and counts the rest, and one that is no
// regular file is refused with a line (and without waiting on a pipe).
TEST(AssetManifestTest, AManifestFromOutsideIsBoundedAndItsWarningsCapped) {
    ScratchDir dir("manifest_outside");
    {
        std::ofstream manifest(dir.path / "manifest.txt");
        manifest << "Sounds/ok wav\n";
        for (int i = 0; i < 40; ++i) manifest << "junk" << i << "\n";
        manifest << "Genal/odd gif\n";
    }
    Log log;
    log.SetQuiet(true);
    MemoryStore store;
    Engine engine(log, store, 1);
    EXPECT_EQ(RegisterAssetManifest(engine.resources, dir.path.string(), log), 1);
    std::vector<std::string> warnings;
    for (const auto& line : log.Lines())
        if (line.find("Asset manifest") != std::string::npos) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[0].find("line 2 is not understood"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[5].find("36 more bad lines ignored"), std::string::npos) << warnings[5];

    for (const char* name : {"pipe", "folder"}) {
        ScratchDir other(std::string("manifest_") + name);
        if (std::string(name) == "pipe")
            ASSERT_EQ(::mkfifo((other.path / "manifest.txt").c_str(), 0600), 0);
        else
            fs::create_directory(other.path / "manifest.txt");
        log.Clear();
        const int added = WithoutWaitingOnPipe(other.path / "manifest.txt", [&] {
            return RegisterAssetManifest(engine.resources, other.path.string(), log);
        });
        EXPECT_EQ(added, 0) << name;
        EXPECT_TRUE(log.Contains("pictures and sounds are missing")) << name;
    }
}

}  // namespace
}  // namespace twinpath
