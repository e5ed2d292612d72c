/*
 * Answers which garden part a quest belongs to and which resources and elements the current parts
 * need, and rolls a visiting customer's flower order and reward. The quest getters first call
 * initQuestJson(), which fills tables kept with the current Game, so no start-up call is needed.
 * checkBuildLoad() and checkResLoad() compare those tables with the building parts the garden
 * model reports. The two rolls share one generator, reseed it from the clock and pick by weight;
 * the reward roll also writes its counters back to the user's record.
 */
#include "app/utils/utils_garden.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <regex>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/LoadingScene.h"
#include "app/config/gardenBuildResources.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {

// Whole seconds only: the customer rolls seed from this, so two rolls of the same kind within one
// second draw the same number.
long nowSeconds() { return static_cast<long>(std::floor(utils::now())); }

// The game's shared generator as these rolls use it: reseeded, then drawn from.
std::mt19937& generator() {
    // One generator serves the whole program and has no lock. Its state carries over between
    // calls, so each roll here seeds it before drawing.
    static std::mt19937 gen;
    return gen;
}
// Both bounds can come up: draw(1, 100) gives 1 to 100.
int draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator()); }

// Empty `parts` or `removedIds` means not read yet. The resources need a flag instead, because
// their lists may be empty even in a file that was read.
struct QuestTables {
    std::map<int, std::vector<std::string>> parts;  // part number -> quest ids
    ResourceList common;
    std::map<int, ResourceList> before;
    std::map<int, ResourceList> after;
    std::map<std::string, std::string> spinePaths;
    std::map<int, std::vector<std::string>> removedIds;  // part number -> element ids it removes
    bool resourcesRead = false;
};

QuestTables& tables() { return Game::current().tables().get<QuestTables>(); }

// An unreadable file and bad JSON are both logged and both give nothing, so callers need one check
// and leave their table as it was.
std::optional<nlohmann::json> readJson(const std::string& file) {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (!text) {
        engine::logError("utils_garden: cannot read ", file);
        return std::nullopt;
    }
    std::string error;
    auto json = engine::parseJsonWithin(*text, &error);
    if (!json) engine::logError("utils_garden: ", file, " is not readable JSON: ", error);
    return json;
}

// "part12" gives 12; "part", "part1a" and a number too large for int give nothing, so such keys
// are skipped by the readers.
std::optional<int> partNumber(const std::string& key) {
    if (key.rfind("part", 0) != 0 || key.size() == 4) return std::nullopt;
    try {
        size_t used = 0;
        int n = std::stoi(key.substr(4), &used);
        if (used != key.size() - 4) return std::nullopt;
        return n;
    } catch (...) {
        return std::nullopt;
    }
}

// `before` and `after` are indexed by part from 1: a JSON array, or an object keyed by the number.
std::map<int, ResourceList> perPart(const nlohmann::json& json, const std::string& where) {
    // Array index 0 becomes part 1. JSON null, the default passed for an absent key, gives an
    // empty map.
    std::map<int, ResourceList> result;
    if (json.is_array()) {
        for (size_t i = 0; i < json.size(); ++i)
            result[static_cast<int>(i) + 1] = resourceListFromJson(json[i], where);
    } else if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            try {
                result[std::stoi(it.key())] = resourceListFromJson(it.value(), where);
            } catch (...) {
                engine::logError(where, ": not a part number: ", it.key());
            }
        }
    }
    return result;
}

}  // namespace

namespace utils {

// The three files are read independently: one that fails does not hold back the others, and the
// next call tries it again.
void initQuestJson() {
    auto& t = tables();
    if (t.parts.empty()) {
        if (auto json = readJson("json/gardenBuildParts.json"); json && json->is_object()) {
            for (auto it = json->begin(); it != json->end(); ++it) {
                auto n = partNumber(it.key());
                if (!n || !it.value().is_array()) continue;
                // The file's order is kept, because getQuestPartByID() treats the last id as the
                // end of the part.
                std::vector<std::string> quests;
                for (const auto& q : it.value())
                    if (q.is_string()) quests.push_back(q.get<std::string>());
                t.parts[*n] = std::move(quests);
            }
        }
    }
    if (!t.resourcesRead) {
        if (auto json = readJson("json/gardenBuildResources.json"); json && json->is_object()) {
            t.common = resourceListFromJson(json->value("common", nlohmann::json::array()), "gardenBuildResources common");
            t.before = perPart(json->value("before", nlohmann::json()), "gardenBuildResources before");
            t.after = perPart(json->value("after", nlohmann::json()), "gardenBuildResources after");
            if (auto spine = json->find("spine_path"); spine != json->end() && spine->is_object())
                for (auto it = spine->begin(); it != spine->end(); ++it)
                    if (it.value().is_string()) t.spinePaths[it.key()] = it.value().get<std::string>();
            t.resourcesRead = true;
        }
    }
    if (t.removedIds.empty()) {
        if (auto json = readJson("json/gardenBuildIDs.json"); json && json->is_object()) {
            for (auto it = json->begin(); it != json->end(); ++it) {
                auto n = partNumber(it.key());
                if (!n || !it.value().is_object()) continue;
                std::vector<std::string> ids;
                // Ids compare as text, whether the table writes "1_060" or 501.
                for (const auto& id : it.value().value("remove", nlohmann::json::array())) {
                    if (id.is_string()) ids.push_back(id.get<std::string>());
                    else if (id.is_number_integer()) ids.push_back(std::to_string(id.get<long long>()));
                }
                t.removedIds[*n] = std::move(ids);
            }
        }
    }
}

// Parts are searched in ascending order, so an id listed in two parts counts for the lower one. If
// part 2 holds a, b, c, then c gives {2, true} and a gives {2, false}; {0, false} means not found.
std::pair<int, bool> getQuestPartByID(const std::string& questId) {
    initQuestJson();
    for (const auto& [part, quests] : tables().parts) {
        auto it = std::find(quests.begin(), quests.end(), questId);
        if (it != quests.end()) return {part, std::next(it) == quests.end()};
    }
    return {0, false};
}

// The map is sorted by part number, so its last key is the highest even when numbers are skipped;
// 0 when there is no table.
int getQuestMaxPart() {
    initQuestJson();
    return tables().parts.empty() ? 0 : tables().parts.rbegin()->first;
}

std::optional<std::string> getBuildSpinePath(const std::string& buildId) {
    initQuestJson();
    auto it = tables().spinePaths.find(buildId);
    if (it == tables().spinePaths.end()) return std::nullopt;
    return it->second;
}

// Returns a reference into the cached table, so it must not outlive the Game's tables. The
// per-part getters return copies, empty for an unknown part.
const ResourceList& getBuildCommonResources() {
    initQuestJson();
    return tables().common;
}

ResourceList getBuildBeforeResources(int part) {
    initQuestJson();
    auto it = tables().before.find(part);
    return it == tables().before.end() ? ResourceList{} : it->second;
}

ResourceList getBuildAfterResources(int part) {
    initQuestJson();
    auto it = tables().after.find(part);
    return it == tables().after.end() ? ResourceList{} : it->second;
}

// An element is refused once a part below the lowest current one has removed it. With current
// parts 3 and 4, removals of parts 1 and 2 count, while an element removed by part 3 is still
// loaded. Without a garden model nothing is loaded; without current parts everything is.
bool checkBuildLoad(const std::string& elementId) {
    auto* model = Game::current().gardenModel();
    if (!model) return false;
    initQuestJson();
    const auto parts = model->getCurResBuildingPart();
    if (parts.empty()) return true;
    const int low = *std::min_element(parts.begin(), parts.end());
    for (const auto& [part, ids] : tables().removedIds) {
        // The map is ascending, so no later part can be below `low` either.
        if (part >= low) break;
        if (std::find(ids.begin(), ids.end(), elementId) != ids.end()) return false;
    }
    return true;
}

void checkResLoad() {
    auto* model = Game::current().gardenModel();
    if (!model) return;
    const auto parts = model->getCurResBuildingPart();
    if (parts.empty()) return;
    const int low = *std::min_element(parts.begin(), parts.end());
    // Capped at the last part in the quest table, so the range never runs past the parts it
    // defines.
    const int high = std::min(*std::max_element(parts.begin(), parts.end()), getQuestMaxPart());

    ResourceList toLoad;
    // Only newly reached parts are added: going from 3 to 5 collects the lists of parts 4 and 5.
    // While no maximum has been recorded, nothing is collected and this call just sets the
    // starting range.
    if (model->maxCurPart && *model->maxCurPart < high)
        for (int part = *model->maxCurPart + 1; part <= high; ++part)
            for (const auto& entry : getBuildAfterResources(part)) toLoad.push_back(entry);
    ResourceList toDrop;
    if (model->minCurPart && *model->minCurPart < low)
        for (int part = *model->minCurPart; part < low; ++part)
            for (const auto& entry : getBuildBeforeResources(part)) toDrop.push_back(entry);
    model->minCurPart = low;
    model->maxCurPart = high;

    if (toLoad.empty()) return;
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    // `toDrop` is captured by copy, so it stays valid however late the callback runs.
    LoadingScene::getInstance()->loadRGBA8888(toLoad, [toDrop] {
        if (!toDrop.empty()) LoadingScene::unload(toDrop);
    });
}

// The name is used as a regular expression found anywhere in argument 0 or 3, so a dot matches any
// character. A name that is not a valid pattern is searched as plain text. The first match wins,
// with each chapter's `keep` list searched before its `remove` list.
ResourceEntry getBirdSpineConfig(const std::string& fileName) {
    std::optional<std::regex> pattern;
    try {
        pattern.emplace(fileName);
    } catch (const std::regex_error&) {
        engine::logError("getBirdSpineConfig: not a pattern: ", fileName);
    }
    auto matches = [&](const std::string& text) {
        if (text.empty()) return false;
        return pattern ? std::regex_search(text, *pattern) : text.find(fileName) != std::string::npos;
    };
    const auto& chapters = gardenBuildResources();
    for (const auto& chapter : chapters)
        for (const auto* list : {&chapter.effect.keep, &chapter.effect.remove})
            for (const auto& entry : *list)
                if (entry.kind == 4 && (matches(entry.arg(0)) || matches(entry.arg(3)))) return entry;
    // The fallback for no match; it requires at least one chapter, and an entry in the first
    // chapter's `keep` list.
    return chapters.front().effect.keep.front();
}

std::map<std::string, int> rollCustomerFlower() {
    struct Bundle {
        int weight;
        std::vector<int> counts;
    };
    // The counts of each bundle add up to 5, so the order's total is the same whichever is picked.
    static const std::vector<Bundle> bundles = {{100, {5}},          {500, {1, 4}},       {500, {2, 3}},
                                                {500, {1, 2, 2}},    {500, {1, 1, 1, 2}}, {500, {1, 1, 1, 1, 1}}};
    int total = 0;
    for (const auto& b : bundles) total += b.weight;

    generator().seed(static_cast<std::mt19937::result_type>(nowSeconds()));
    const int r = draw(1, 100);
    // The weights total 2600, so each step of r is worth 26. r = 3 gives 78, within the first
    // bundle's 100; r = 4 gives 104 and picks the second, whose running sum is 600.
    const double threshold = static_cast<double>(total) * r / 100.0;
    const Bundle* picked = &bundles.back();
    int sum = 0;
    for (const auto& b : bundles) {
        sum += b.weight;
        if (sum >= threshold) {
            picked = &b;
            break;
        }
    }

    std::map<std::string, int> order;
    for (int count : picked->counts) {
        unsigned seed = 0;
        std::string flower;
        // Seeds 1, 2, 3 and so on are tried until the flower is not yet in the order, so no count
        // overwrites another. The longest bundle has five counts, so the loop needs at least five
        // different flowers to end.
        do {
            generator().seed(++seed);
            flower = std::to_string(VISIT_FLOWER_PRE + draw(1, VISIT_FLOWER_NUM));
        } while (order.count(flower));
        order[flower] = count;
    }
    return order;
}

std::vector<ItemAmount> rollCustomerReward() {
    auto& record = UserData::getInstance();
    auto rows = record.getCustomerRewardData();  // the configured rows while none are stored
    int total = 0;
    // Rows with a counter of 1 or more sit out. The same test must hold in the picking loop below,
    // or the running sum would not match this total.
    for (const auto& row : rows)
        if (row.counter < 1) total += row.weight;
    if (total <= 0) {
        engine::logError("rollCustomerReward: no reward row takes part");
        return {};
    }
    generator().seed(static_cast<std::mt19937::result_type>(nowSeconds()));
    const double r = draw(1, 100) / 100.0;
    size_t pick = rows.size();
    int sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].counter >= 1) continue;
        sum += rows[i].weight;
        // With weights 30 and 70, r = 0.25 gives 25 and picks the first row; r = 0.31 gives 31 and
        // picks the second.
        if (r * total <= sum) {
            pick = i;
            break;
        }
    }
    if (pick == rows.size()) return {};
    const CustomerRewardRow picked = rows[pick];
    for (auto& row : rows) {
        if (!row.diamond) continue;
        // A diamond pick raises the counter of every diamond row by the picked row's step; another
        // pick lowers them by 1, down to -100 at the least. With step 3, a counter of -1 becomes
        // 2, and the row takes part again after two picks without diamonds.
        row.counter = picked.diamond ? row.counter + picked.step : std::max(-100, row.counter - 1);
    }
    // Stores the new counters, which the next roll reads back; the early returns above leave the
    // record unchanged.
    record.updateCustomerRewardData(rows);
    return picked.rewards;
}

}  // namespace utils
}  // namespace app
