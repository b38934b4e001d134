// Where the game looks for its generated assets: beside an installed
// executable first, so an installed or unpacked game finds its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "resources/AssetManifest.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class AssetDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = fs::path(::testing::TempDir()) / ("twinpath-prefix-" + std::to_string(::getpid()));
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "twinpath" / "assets");
        ::unsetenv("TWINPATH_ASSETS");
    }
    void TearDown() override {
        fs::remove_all(prefix);
        ::unsetenv("TWINPATH_ASSETS");
    }
    fs::path prefix;
};

TEST_F(AssetDirectoryTest, InstalledAssetsBesideTheExecutableComeFirst) {
    const std::string executable = (prefix / "bin" / "twinpath").string();
    // Without a manifest the folder is not the assets: the build's folder is.
    EXPECT_EQ(AssetDirectory(executable), AssetDirectory(""));

    std::ofstream(prefix / "share" / "twinpath" / "assets" / "manifest.txt") << "Main/1/back png\n";
    EXPECT_EQ(AssetDirectory(executable), (prefix / "share" / "twinpath" / "assets").string());

    ::setenv("TWINPATH_ASSETS", "/somewhere/else", 1);
    EXPECT_EQ(AssetDirectory(executable), "/somewhere/else");
}

}  // namespace
}  // namespace twinpath
