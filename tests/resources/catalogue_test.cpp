// The catalogue's materials: what the renderer needs to know about a line, a
// spark burst or a cube comes from here, so a gap shows up as a blank face,
// a plain back or an untextured line on screen.

#include "resources/Catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {
namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetQuiet(true);
        ResetCrossSceneState();
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store, 5};
};

TEST_F(CatalogueTest, PathLineAndSparkAreMaterialsOfTheirPictures) {
    // Without the asset manifest: the catalogue itself must hold them.
    RegisterBoardResources(engine.resources);
    for (const char* path : {ResourcePath::PathLine, ResourcePath::Spark}) {
        auto material = engine.resources.Find<Material>(path);
        ASSERT_NE(material, nullptr) << path;
        EXPECT_EQ(material->image, path);
        EXPECT_EQ(material->textureGroup, "") << path;
    }
}

TEST_F(CatalogueTest, EveryCubeShowsTheBackAndEveryTileAFaceOfItsStylesGroup) {
    RegisterScenes(engine);
    RegisterAssetManifest(engine.resources, AssetDirectory(), log);
    std::set<std::string> groupsSeen;
    for (int style = 0; style < 5; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        SelectionState::SelChallenge = 2;  // a relax level with walls
        SelectionState::SelLevel = 5;
        SelectionState::SelStyle = style;
        engine.LoadSceneNow("MainGameR");
        engine.Frame(1.0f / 60);
        const MakeCube& board = *engine.scene().Find("Scripts")->GetComponent<MakeCube>();
        std::set<std::string> groups;
        int walls = 0;
        for (const auto& column : board.view().Cells)
            for (const cCells& c : column) {
                if (!c.Cobj) continue;
                const auto* renderer = c.Cobj->GetComponent<MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                ASSERT_GE(renderer->materials.size(), 2u) << c.Cobj->name();
                ASSERT_NE(renderer->materials[1], nullptr);
                EXPECT_EQ(renderer->materials[1]->image, ResourcePath::MjboxBack) << c.Cobj->name();
                if (c.Type < 0) {
                    ++walls;
                    continue;
                }
                ASSERT_NE(renderer->materials[0], nullptr);
                groups.insert(renderer->materials[0]->textureGroup);
            }
        EXPECT_GT(walls, 0);
        // One group, so one texture array and one draw for the whole board.
        ASSERT_EQ(groups.size(), 1u);
        const std::string group = *groups.begin();
        EXPECT_NE(group, "");
        // The array must hold every face the style deals.
        int inGroup = 0;
        for (const auto& [path, resource] : engine.resources.items())
            if (auto* m = dynamic_cast<const Material*>(resource.get()); m && m->textureGroup == group) ++inGroup;
        EXPECT_GE(inGroup, board.view().MaxCardStyle);
        groupsSeen.insert(group);
    }
    // The two mahjong sets share their pictures; every other style has its own.
    EXPECT_EQ(groupsSeen.size(), 4u);
}

}  // namespace
}  // namespace twinpath
