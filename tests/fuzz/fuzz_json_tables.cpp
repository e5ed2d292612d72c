// The JSON tables an update can bring: the shop file, the sound table, the
// placeholder sizes, the string and label-offset tables, the task book, the Bv
// stages, the unlock levels, the garden build tables, the garden event rewards, the quest days'
// gifts, the album's photos, the daily quests' table and the small reward tables. One input
// plays every table.
#include "app/Game.h"
#include "app/common/ui/BvStageTable.h"
#include "app/config/ShopFile.h"
#include "app/config/UnlockLevels.h"
#include "app/config/taskUtils.h"
#include "app/garden/data/AlbumPhotos.h"
#include "app/garden/data/DailyQuestTable.h"
#include "app/garden/data/GardenEventRewards.h"
#include "app/garden/data/GardenQuestDayRewards.h"
#include "app/language/Language.h"
#include "app/utils/utils_garden.h"
#include "engine/Director.h"
#include "engine/render/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"
#include "velk/SoundPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The tables read through the game, which keeps each once read: every input gets a
    // game of its own. The last one is never destroyed (the exit handlers run after the
    // statics it would reach are gone).
    static bool searchPathAdded = [] {
        engine::FileUtils::getInstance()->addSearchPath(fuzz::writableFolder(), true);
        return true;
    }();
    (void)searchPathAdded;
    static app::Game* game = nullptr;
    delete game;
    game = new app::Game();
    const std::string text(fuzz::asText(data, size));
    (void)app::ShopFile::parse(text, "fuzz.json");
    if (auto rewards = app::GardenEventRewards::parse(text)) (void)rewards->toValue();
    if (auto days = app::GardenQuestDayRewards::parse(text)) (void)days->rewardsOfDay(1);
    if (auto album = app::AlbumPhotos::parse(text)) (void)album->photos().size();
    if (auto quests = app::DailyQuestTable::parse(text)) (void)quests->toValue();
    if (auto rewards = app::ItemRewardTable::parse(text)) (void)rewards->rows().size();
    (void)velk::SoundPlayer::getInstance()->init(text, true, true);
    const std::string path = fuzz::writeInput(data, size, "table.json");
    (void)engine::Director::getInstance()->getTextureCache()->loadPlaceholderSizes(path);
    (void)app::Language::loadStringTable("table");
    (void)app::Language::loadPosOffsetTable("table");
    app::TaskBook book(app::TaskPlayer{}, path, path);
    (void)book.gettotalNum();

    for (const char* name : {"json/vip_level.json", "json/unlockLevel.json", "json/gardenBuildParts.json",
                             "json/gardenBuildResources.json", "json/gardenBuildIDs.json", "json/quest_rewards.json",
                             "json/customerReward.json"})
        fuzz::writeInput(data, size, name);
    (void)app::bvStage(1);
    (void)app::bvStage(2);
    for (const auto& row : app::UnlockLevels::rows()) (void)row.key();
    app::utils::initQuestJson();
    (void)app::DailyQuestTable::get().quest("100001");
    (void)app::ItemRewardTable::get("json/customerReward.json").rows().size();
    return 0;
}
