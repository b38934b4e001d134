// The layout reader on hostile text: the layout file is joined line by line
// and read, the raw text is read as a table string, and each grid is built,
// dealt and counted as a challenge board would be.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/BoardGrid.h"
#include "board/LevelValues.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

using namespace twinpath;

void BuildAndDeal(const BoardStatics::Grid& layout, int count) {
    BoardGrid grid;
    grid.extents.DefMaxX = LayoutColumns + 1;
    grid.extents.DefMaxY = LayoutRows + 1;
    grid.extents.ExtDefMaxY = LayoutRows + 3;
    BoardGrid::DealBuffer faces{};
    Random rand(7);
    BoardGrid::FillDealBuffer(faces, count, 34, rand);
    const auto built = grid.Build(&layout, count, faces);
    if (static_cast<int>(built.size()) > BoardGrid::DealBufferSize + GridSize * GridSize) std::abort();
    grid.CountPairs();
    grid.Deal(rand);
    grid.CountPairs();
}

void ReadOne(const std::string& text, Log& log) {
    static BoardStatics::Grid layout;
    for (auto& column : layout) column.fill(0);
    const int count = ReadLayout(text, layout, log);
    // Every tile counted sits in a grid cell: the count cannot pass the grid.
    if (count < 0 || count > GridSize * GridSize) std::abort();
    BuildAndDeal(layout, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Log log;
    log.SetQuiet(true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string joined = JoinLayoutLines(text);
    if (joined.size() > text.size()) std::abort();
    ReadOne(joined, log);
    ReadOne(text, log);
    log.Clear();
    return 0;
}
