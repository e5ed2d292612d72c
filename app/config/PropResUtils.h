// What an item or board element is called and how it is drawn: sprite names,
// spine files, text keys and unlock hints, by id. Built once on first use;
// the element kind texts are looked up then, in the language active then.
//
// A name beginning "#" is a frame of a loaded sprite sheet, any other an image file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace app {

/// A skeletal animation: its three files and the animations it is played with.
struct SpineFiles {
    std::string json;
    std::string atlas;
    std::string texture;
    std::vector<std::string> animations;  // empty when the table names none
    bool operator==(const SpineFiles&) const = default;
};

struct PropRes {
    std::optional<std::string> img;
    float scale = 1.f;
    std::optional<SpineFiles> spine;
    // element kind
    std::optional<std::string> kindKey;   // "PropResUtils_birds", ...
    std::string kindText;                 // kindKey's text at load
    int kindOrder = 0;
    std::string kindType;                 // kindKey's last part ("birds")
    // items
    std::optional<std::string> bar, buyStepbar, bvRewardImg, fImg, unlockImg;
    std::optional<engine::Vec2> unlockPoint;
    std::optional<std::string> name, desc, unlockTip;
    // hatchlings
    std::optional<SpineFiles> animInGame, animInMap;
};

class PropResUtils {
public:
    static constexpr const char* FALLBACK_SPRITE = "#egg.png";             // the image of 10200
    static constexpr const char* FALLBACK_BV_REWARD = "#bv_reward_1279.png";  // the image of 1279
    static constexpr const char* NOT_EXIST = "File Not Exist!";
    static constexpr const char* UNKNOWN_NAME = "UNKNOW NAME";

    /// The entry of an id or of a named key ("dailyMission", "hatchlingEffect"); nullptr when none.
    [[nodiscard]] static const PropRes* entry(int id);
    [[nodiscard]] static const PropRes* entry(const std::string& name);

    /// The entry's image; "#egg.png" for an id without an entry or image; nothing for no id.
    [[nodiscard]] static std::optional<std::string> getSpriteNameById(std::optional<int> id);
    [[nodiscard]] static std::optional<std::string> getSpriteNameById(const std::string& name);
    [[nodiscard]] static std::optional<std::string> getBarNameById(std::optional<int> id);
    [[nodiscard]] static std::optional<std::string> getNewBarNameById(std::optional<int> id);
    [[nodiscard]] static std::optional<std::string> getImgNameById(std::optional<int> id);
    /// The Bv reward image; "#bv_reward_1279.png" when absent; nothing for no id.
    [[nodiscard]] static std::optional<std::string> getBvRewardImgById(std::optional<int> id);

    /// Localized "PropResUtils_" + id + "_name"; "UNKNOW NAME" for no id.
    [[nodiscard]] static std::string getPropNameById(std::optional<int> id);
    /// Localized "PropResUtils_" + id + "_desc" / "_unlock_tip"; nothing for no id.
    [[nodiscard]] static std::optional<std::string> getPropDescById(std::optional<int> id);
    [[nodiscard]] static std::optional<std::string> getPropUnlockTipById(std::optional<int> id);

    /// `unlock_img` / `unlock_tip`; "File Not Exist!" when absent (also for no id).
    [[nodiscard]] static std::string getUnlockImgById(std::optional<int> id);
    [[nodiscard]] static std::string getUnlockImgById(const std::string& name);
    [[nodiscard]] static std::string getUnlockTipById(std::optional<int> id);
    [[nodiscard]] static std::string getUnlockTipById(const std::string& name);
    /// `unlock_point`; nothing when absent (a point has no text form to fall back to).
    [[nodiscard]] static std::optional<engine::Vec2> getUnlockPointById(std::optional<int> id);

    /// Nothing, for every id: level targets are always drawn as static images.
    [[nodiscard]] static std::optional<std::string> getSpriteAnimationName(std::optional<int> id);
    /// The element's kind text (looked up at load), or nothing.
    [[nodiscard]] static std::optional<std::string> getBlockText(std::optional<int> id);
    /// The hatchling's spine files (ids 12001-12007), or nothing.
    [[nodiscard]] static std::optional<SpineFiles> getHatchlingAnimInGame(std::optional<int> id);
    [[nodiscard]] static std::optional<SpineFiles> getHatchlingAnimInMap(std::optional<int> id);
    /// The whole entry of a key ("hatchlingEffect": the effect spine), or nullptr.
    [[nodiscard]] static const PropRes* getHatchlingEffectAnimInMap(const std::string& name) { return entry(name); }
};

}  // namespace app
