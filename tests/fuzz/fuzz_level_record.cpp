// The level files an update can bring: the level record built from any file
// text and any target table, and its JSON, which the board reads and so must
// always parse. The input's first line is the target table, the rest the level
// file; both also go through the locator as files ("json/target.json", a set
// list, a set's "map.json" and a level file) in a game of its own.
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "app/LevelData.h"
#include "app/data/MapFactory.h"
#include "engine/io/JsonLimits.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> parse(const std::string& text) {
    return engine::parseJsonWithin<Json>(text, nullptr,
                                         {app::MapFactory::MAX_FILE_BYTES, app::MapFactory::MAX_FILE_DEPTH});
}

void mustParse(const app::LevelData& record) {
    const std::string text = record.toJson();
    try {
        (void)Json::parse(text);
    } catch (const std::exception&) {
        std::abort();
    }
}

void playRecord(const std::string& tableText, const std::string& fileText) {
    const auto table = parse(tableText);
    const auto file = parse(fileText);
    if (!file) return;
    app::LevelData record;
    (void)record.init(*file, table ? app::LevelData::parseTargetTable(*table) : app::LevelData::TargetTable{});
    mustParse(record);
    (void)record.targets();
    record.replaceElement("1", "2:1");
    record.replaceTarget(10010, 10541);
    record.set("stepWorldPos", engine::Value::list({1, 2}));
    if (table) record.set("targets", engine::Value::fromJson(*table));
    mustParse(record);
    (void)record.targets();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool searchPathAdded = [] {
        engine::FileUtils::getInstance()->addSearchPath(fuzz::writableFolder(), true);
        return true;
    }();
    (void)searchPathAdded;
    const std::string input(fuzz::asText(data, size));
    const size_t newline = input.find('\n');
    const std::string tableText = input.substr(0, newline);
    const std::string fileText = newline == std::string::npos ? input : input.substr(newline + 1);
    playRecord(tableText, fileText);

    // The target table is read once per game: every input gets a game of its own. The last
    // one is never destroyed (the exit handlers run after the statics it would reach are gone).
    static app::Game* game = nullptr;
    delete game;
    game = new app::Game();
    fuzz::clearWritableFolder();
    fuzz::writeInput(data, newline == std::string::npos ? size : newline, app::MapFactory::TARGET_TABLE_FILE);
    fuzz::writeInput(reinterpret_cast<const uint8_t*>(fileText.data()), fileText.size(), "fz/map.json");
    fuzz::writeInput(reinterpret_cast<const uint8_t*>(fileText.data()), fileText.size(), "flower/common/map-1.json");
    const std::string names = "begin,fz," + tableText;
    fuzz::writeInput(reinterpret_cast<const uint8_t*>(names.data()), names.size(), app::MapFactory::NAME_MAP_FILE);
    auto* maps = app::MapFactory::getInstance();
    maps->init();
    if (auto record = maps->getLevelData(1)) mustParse(*record);
    return 0;
}
