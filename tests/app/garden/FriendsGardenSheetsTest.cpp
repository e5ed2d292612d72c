// A friend's garden over the shipped art: a new player visits the stand-in's
// friend furthest on, whose garden stands on parts the player has not reached.
// Their sheets load before that garden shows (no piece drawn as a placeholder)
// and go again when the player is home.
#include <set>

#include "app/data/FriendsData.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "devserver/SeedFriends.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/app/garden/ChapterBotSupport.h"

namespace {

class FriendsGardenSheetsTest : public chapter_bot::ChapterBot {
protected:
    void configureServer(devserver::GameServerOptions& options) override {
        options.seedFriends = devserver::builtInSeedFriends();
    }
    /// The build parts' sheets held (the wait overlay's spinner and the like come and stay).
    [[nodiscard]] std::set<std::string> buildSheets() const {
        std::set<std::string> keys;
        for (const auto& info : director->getTextureCache()->getCachedTextureInfo())
            if (info.key.find("/garden/build/") != std::string::npos) keys.insert(info.key);
        return keys;
    }
    [[nodiscard]] size_t placeholdersDrawn() const {
        director->drawScene();
        return director->getRenderer()->lastFrameStats().placeholders;
    }
};

TEST_F(FriendsGardenSheetsTest, AGardenFurtherOnLoadsItsSheetsBeforeItShowsAndDropsThemAtHome) {
    bool listed = false;
    app::FriendsData::updateFriendsData(true, [&](bool ok) { listed = ok; });
    ASSERT_TRUE(pumpUntil([&] { return listed; }));
    auto scene = enterGarden();
    ASSERT_TRUE(scene);
    auto panel = scene->getFriendsPanelLayer();
    panel->initPastStop();
    scene->getUILayer()->build();
    panel->showFriendList();
    advance(0.5f);
    ASSERT_EQ(placeholdersDrawn(), 0u) << "the own garden";
    const auto before = buildSheets();

    const int last = static_cast<int>(panel->anonFriendsList().length()) - 1;
    ASSERT_GE(last, 1);
    const std::string furthest = panel->anonFriendsList().get(static_cast<double>(last + 1)).get("accountId").asString();
    panel->onCellTouched(last);
    ASSERT_TRUE(pumpUntil([&] { return !panel->isVisitPending(); }));
    advance(0.6f);  // the iris has closed: the friend's garden stands behind it
    ASSERT_EQ(scene->getGardenOwnerUUID(), furthest);
    EXPECT_EQ(placeholdersDrawn(), 0u) << "the friend's garden";
    std::set<std::string> visitOnly;
    for (const auto& key : buildSheets())
        if (!before.count(key)) visitOnly.insert(key);
    EXPECT_FALSE(visitOnly.empty()) << "the friend's parts need sheets the player's garden does not";

    advance(1.5f);
    panel->onPanelHomeTouched();
    advance(2.1f);
    ASSERT_EQ(scene->getGardenOwnerUUID(), "");
    EXPECT_EQ(placeholdersDrawn(), 0u) << "the own garden again";
    const auto after = buildSheets();
    for (const auto& key : visitOnly) EXPECT_FALSE(after.count(key)) << key << " outlived the visit";
}

}  // namespace
