/*
 * Builds the table of how items and board elements look and answers lookups by id or by name from
 * it. The table belongs to the current game and is filled in one go on the first lookup; the
 * getters then only read it. An absent field is a nullopt, which becomes a fallback image through
 * withFallback, the NOT_EXIST text through orNotExist, or nothing. Localized item names,
 * descriptions and unlock tips do not come from the table: their keys are made from the id and
 * looked up at each call.
 */
#include "app/config/PropResUtils.h"

#include <memory>
#include <optional>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/TextLookup.h"

namespace app {

namespace {

struct Table {
    std::map<int, PropRes> byId;
    std::map<std::string, PropRes> byName;
};

PropRes image(const std::string& img, float scale = 1.f) {
    PropRes res;
    res.img = img;
    res.scale = scale;
    return res;
}

// Kind texts are looked up once, when the table is built, through the same lookup as the
// item texts, so they are in the language of the string table loaded then.
void setKind(PropRes& res, const std::string& key, int order) {
    res.kindKey = key;
    res.kindText = configText(key);
    res.kindOrder = order;
    // The part after the last underscore: "PropResUtils_birds" gives "birds". A key without one is
    // kept whole, as npos + 1 is 0.
    res.kindType = key.substr(key.rfind('_') + 1);
}

// Fits files that differ only in their extension: "effect/hatchling/effect" gives effect.json,
// effect.atlas and effect.png in that folder. The animation list stays empty.
SpineFiles spineTriple(const std::string& base) { return {base + ".json", base + ".atlas", base + ".png", {}}; }

// Five neighbouring arguments share one type, so a swapped pair still compiles. A nullopt leaves
// the field absent, which makes the getters use their fallback.
PropRes item(const std::string& img, std::optional<std::string> bar, std::optional<std::string> buyStepbar,
             std::optional<std::string> bvReward, std::optional<std::string> fImg,
             std::optional<std::string> unlockImg, std::optional<engine::Vec2> unlockPoint) {
    PropRes res = image(img);
    res.bar = std::move(bar);
    res.buyStepbar = std::move(buyStepbar);
    res.bvRewardImg = std::move(bvReward);
    res.fImg = std::move(fImg);
    res.unlockImg = std::move(unlockImg);
    res.unlockPoint = unlockPoint;
    return res;
}

// Each m[id] creates the entry when it is not there, so a mistyped id in a later line adds an
// empty entry instead of failing. An entry's image must be assigned before its other fields, since
// that assignment replaces the whole entry.
Table build() {
    Table t;
    auto& m = t.byId;
    for (int i = 0; i < 6; ++i) {
        m[10010 + i] = image("flower" + std::to_string(i + 1) + ".png");
        setKind(m[10010 + i], "PropResUtils_birds", 1);
    }
    m[10020] = image("#box.png");
    setKind(m[10020], "PropResUtils_box", 5);
    m[10040] = image("#Paint.png");
    // The numbering starts at 2 because 10040 has the plain image: i = 2 fills 10041 with
    // "#Paint_2.png" and i = 5 fills 10044.
    for (int i = 2; i <= 5; ++i) m[10040 + i - 1] = image("#Paint_" + std::to_string(i) + ".png");
    m[10050] = image("small_crab.png");
    setKind(m[10050], "PropResUtils_pig", 4);
    // Shares the picture of 10050 but has no kind, so getBlockText gives nothing for it.
    m[10190] = image("small_crab.png");
    // What the two cages share; each copy gets its own json below. spineTriple does not fit, since
    // the texture is no .png and the base names differ.
    const SpineFiles cage{"", "effect/lock/final.atlas", "effect/lock/final.pvr.ccz", {"stop"}};
    m[10060] = image("#Cage.png");
    m[10060].spine = cage;
    m[10060].spine->json = "effect/lock/1.json";
    m[10070] = image("#Cage_2.png");
    m[10070].spine = cage;
    m[10070].spine->json = "effect/lock/2.json";
    m[10090] = image("#cloud.png");
    m[10100] = image("#conchBlock.png", 0.75f);
    m[10160] = image("#Bubble.png");
    setKind(m[10160], "PropResUtils_bubble", 3);
    m[19010] = image("#Rocket.png");
    m[19020] = image("#coin_boom.png");
    m[19030] = image("#zhuan.png");
    m[10200] = image("#egg.png");
    setKind(m[10200], "PropResUtils_egg", 2);
    m[10201] = image("#goldegg.png");
    setKind(m[10201], "PropResUtils_egg", 2);
    m[10231] = image("#multiLayerBlock.png", 0.75f);
    m[10240] = image("#ufo_big.png");
    setKind(m[10240], "PropResUtils_hairball", 7);
    m[10241] = image("#ufo_big2.png");
    setKind(m[10241], "PropResUtils_hairball", 7);
    m[10280] = image("#windmill.png");
    m[10290] = PropRes{};  // an empty entry: drawn with the fallback image
    // No image is set, so getSpriteNameById gives the fallback for this id although it has a
    // spine.
    m[10341] = PropRes{};
    m[10341].scale = 0.55f;
    m[10341].spine = SpineFiles{"effect/ladder_pig/piggy.json", "effect/ladder_pig/piggy.atlas",
                                "effect/ladder_pig/piggy.png", {"stop_animation"}};
    m[10360] = image("coconut.png");
    for (int i = 0; i < 6; ++i) m[10470 + i] = image("#butterfly_" + std::to_string(i + 1) + ".png", 0.75f);
    for (int i = 0; i <= 6; ++i) m[10540 + i] = image("#coconut.png");
    m[10560] = image("#pearl_1.png");

    // Items
    m[1279] = item("#coin_diamond", "#--", "#--", "#bv_reward_1279.png", "--", std::nullopt, std::nullopt);
    // The "#--" and "--" texts count as present, so the getters return them as they stand and not
    // the fallback image.
    m[1280] = item("#coin_gold", "#--", "#--", "#bv_reward_1280.png", "--", std::nullopt, std::nullopt);
    m[1281] = item("#obj_single_remove", "#reward_2", "#buyStep_reward_2", "#bv_reward_1281.png", "item6",
                   "#obj_single_remove", engine::Vec2{-30, 300});
    m[1282] = item("#obj_water_cannon", "#reward_3", "#buyStep_reward_3", "#bv_reward_1282.png", "item4",
                   "#obj_water_cannon", engine::Vec2{10, 280});
    m[1283] = item("#obj_water_cannon", "#reward_2", "#buyStep_reward_2", "#bv_reward_1283.png", "item2",
                   "#obj_water_cannon", engine::Vec2{0, 280});
    m[1284] = item("#obj_sunshine", "#reward_1", "#buyStep_reward_1", "#bv_reward_1283.png", "item1",
                   "#obj_sunshine", engine::Vec2{-30, 300});
    m[1285] = item("#obj_refresh", "#reward_1", "#buyStep_reward_1", "#bv_reward_1285.png", "item7",
                   "#obj_refresh", engine::Vec2{20, 300});
    m[1286] = image("#swap");
    m[1539] = item("#chapter_propAddStep", std::nullopt, std::nullopt, "#bv_reward_1539.png", std::nullopt,
                   "#obj_addstep3", engine::Vec2{0, 280});
    m[1541] = item("#chapter_propBomb", std::nullopt, std::nullopt, "#bv_reward_1541.png", std::nullopt,
                   "#obj_sunshine", engine::Vec2{10, 290});
    for (int id = 1281; id <= 1285; ++id) {
        const std::string prefix = "PropResUtils_" + std::to_string(id);
        // These are text keys, not texts: getUnlockTipById returns "PropResUtils_1281_desc"
        // itself, without looking it up.
        m[id].name = prefix + "_name";
        m[id].desc = prefix + "_desc";
        m[id].unlockTip = prefix + "_desc";
    }
    m[1286].name = "Twister";
    m[1286].desc = "The Twister replaces all \n the balloons.";
    m[1539].name = "propAddStep";
    m[1539].desc = "propAddStep.";
    m[1539].unlockTip = "PropResUtils_1539_desc";
    m[1541].name = "propBomb";
    m[1541].desc = "propBomb.";
    m[1541].unlockTip = "PropResUtils_1541_desc";

    PropRes daily = image("#DMBtn");
    daily.unlockImg = "#unlock_dailymission";
    daily.name = "dailyMission";
    daily.desc = "dailyMission";
    // A blank still counts as present, so getUnlockTipById gives it instead of NOT_EXIST.
    daily.unlockTip = " ";
    t.byName["dailyMission"] = daily;

    // Hatchlings
    const char* inGame[] = {"pink", "yellow", "blue", "green", "violet", "brown", "red"};
    // Must keep the order of inGame, since one index serves both: 12002 is "yellow" in the game
    // and "white" on the map, 12005 "violet" and "purple".
    const char* inMap[] = {"pink", "white", "blue", "green", "purple", "brown", "red"};
    for (int i = 0; i < 7; ++i) {
        PropRes res;
        res.animInGame = spineTriple(std::string("effect/hatchling/hatching_") + inGame[i]);
        res.animInMap = spineTriple(std::string("effect/hatchling/") + inMap[i]);
        m[12001 + i] = res;
    }
    PropRes effect;
    effect.spine = spineTriple("effect/hatchling/effect");
    t.byName["hatchlingEffect"] = effect;
    return t;
}

struct TableSlot {
    std::optional<Table> table;  // built on first use
};

const Table& table() {
    auto& slot = Game::current().tables().get<TableSlot>().table;
    if (!slot) slot = build();
    return *slot;
}

// Keeps two absences apart: no id gives nothing, while an id with no entry or no such field gives
// the fallback. For 10290, whose entry is empty, the img field gives "#egg.png". The pointer to
// member lets one body serve several getters.
std::optional<std::string> withFallback(std::optional<int> id, std::optional<std::string> PropRes::*field,
                                        const char* fallback) {
    if (!id) return std::nullopt;
    const PropRes* res = PropResUtils::entry(*id);
    if (res && res->*field) return res->*field;
    return std::string(fallback);
}

std::string orNotExist(const PropRes* res, std::optional<std::string> PropRes::*field) {
    if (res && res->*field) return *(res->*field);
    return PropResUtils::NOT_EXIST;
}

std::string textKey(int id, const char* suffix) { return "PropResUtils_" + std::to_string(id) + suffix; }

}  // namespace

// Points into the table, which these functions leave unchanged once it is built; the pointer is
// good only as long as that game's table.
const PropRes* PropResUtils::entry(int id) {
    const auto& m = table().byId;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const PropRes* PropResUtils::entry(const std::string& name) {
    const auto& m = table().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

std::optional<std::string> PropResUtils::getSpriteNameById(std::optional<int> id) {
    return withFallback(id, &PropRes::img, FALLBACK_SPRITE);
}

std::optional<std::string> PropResUtils::getSpriteNameById(const std::string& name) {
    const PropRes* res = entry(name);
    // A name gets an answer in every case: "hatchlingEffect" has an entry but no image and gives
    // the fallback, as an unknown name does.
    return res && res->img ? *res->img : std::string(FALLBACK_SPRITE);
}

std::optional<std::string> PropResUtils::getBarNameById(std::optional<int> id) {
    return withFallback(id, &PropRes::bar, FALLBACK_SPRITE);
}

std::optional<std::string> PropResUtils::getNewBarNameById(std::optional<int> id) {
    return withFallback(id, &PropRes::buyStepbar, FALLBACK_SPRITE);
}

std::optional<std::string> PropResUtils::getImgNameById(std::optional<int> id) {
    return withFallback(id, &PropRes::fImg, FALLBACK_SPRITE);
}

std::optional<std::string> PropResUtils::getBvRewardImgById(std::optional<int> id) {
    return withFallback(id, &PropRes::bvRewardImg, FALLBACK_BV_REWARD);
}

std::string PropResUtils::getPropNameById(std::optional<int> id) {
    if (!id) return UNKNOWN_NAME;
    // Asks for the key "PropResUtils_1286_name" for 1286, and does not use the name stored in its
    // entry.
    return configText(textKey(*id, "_name"));
}

std::optional<std::string> PropResUtils::getPropDescById(std::optional<int> id) {
    if (!id) return std::nullopt;
    return configText(textKey(*id, "_desc"));
}

std::optional<std::string> PropResUtils::getPropUnlockTipById(std::optional<int> id) {
    if (!id) return std::nullopt;
    return configText(textKey(*id, "_unlock_tip"));
}

std::string PropResUtils::getUnlockImgById(std::optional<int> id) {
    return orNotExist(id ? entry(*id) : nullptr, &PropRes::unlockImg);
}

std::string PropResUtils::getUnlockImgById(const std::string& name) { return orNotExist(entry(name), &PropRes::unlockImg); }

std::string PropResUtils::getUnlockTipById(std::optional<int> id) {
    return orNotExist(id ? entry(*id) : nullptr, &PropRes::unlockTip);
}

std::string PropResUtils::getUnlockTipById(const std::string& name) { return orNotExist(entry(name), &PropRes::unlockTip); }

std::optional<engine::Vec2> PropResUtils::getUnlockPointById(std::optional<int> id) {
    const PropRes* res = id ? entry(*id) : nullptr;
    // No id, no entry and no point all come out alike as nothing.
    return res ? res->unlockPoint : std::nullopt;
}

std::optional<std::string> PropResUtils::getSpriteAnimationName(std::optional<int>) { return std::nullopt; }

std::optional<std::string> PropResUtils::getBlockText(std::optional<int> id) {
    const PropRes* res = id ? entry(*id) : nullptr;
    // The key decides, not the text: an element whose kind text came back empty still has a kind.
    if (!res || !res->kindKey) return std::nullopt;
    return res->kindText;
}

std::optional<SpineFiles> PropResUtils::getHatchlingAnimInGame(std::optional<int> id) {
    const PropRes* res = id ? entry(*id) : nullptr;
    // An id with an entry that is no hatchling, such as 1281, gives nothing as well.
    return res ? res->animInGame : std::nullopt;
}

std::optional<SpineFiles> PropResUtils::getHatchlingAnimInMap(std::optional<int> id) {
    const PropRes* res = id ? entry(*id) : nullptr;
    return res ? res->animInMap : std::nullopt;
}

}  // namespace app
