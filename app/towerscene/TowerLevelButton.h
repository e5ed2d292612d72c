// One floor of the tower map: a tappable node whose content (`exNode`) holds,
// by tag, the background in one of three looks (1), the floor number (2), the
// star strip (3) and the star animation (4). A press scales the content to
// 1.2; a touch that moves more than MOVE_LIMIT units on either axis before it
// ends is no tap (the map scrolls instead). A tap calls the callback with the
// floor when the floor is enabled, or when the skip-level build switch is on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/common/ui/Tapable.h"
#include "engine/Types.h"
#include "engine/ui/Label.h"

namespace velk {
class SkeletonNode;
}

namespace app {

/// The number image of a floor and where it sits on the button.
struct TowerTextConfig {
    std::string png;
    float x = 0.f;
    float y = 0.f;
    float scale = 1.f;
};

/// A text label in place of the number image (enableLabel).
struct TowerLabelConfig {
    std::string text;
    std::string font;
    float size = 60.f;
    engine::Color4B color{0, 0, 0, 255};
    engine::TextHAlignment align = engine::TextHAlignment::LEFT;
    engine::TextVAlignment valign = engine::TextVAlignment::TOP;
    std::optional<engine::Color4B> outline_color;
    int outline_size = 1;
    float x = 0.f;
    float y = 0.f;
};

/// The star strip and star animation of a floor's star count.
struct TowerStarsConfig {
    std::string json, atlas, spinePng;
    float scaleTime = 1.f;
    bool isLoop = false;
    std::string anim;      // the animation of the star count
    std::string starsPng;  // the strip image of the star count
    float x = 0.f;
    float y = 0.f;
    float scale = 1.f;
};

/// What the map gives a floor when it builds it.
struct TowerLevelData {
    int level = 0;
    int stars = 0;
    bool isEnabled = false;
    bool isDifficulty = false;
    double score = 0;
};

class TowerLevelButton : public Tapable {
public:
    static constexpr float PRESS_SCALE = 1.2f;
    static constexpr float PRESS_SEC = 0.05f;
    static constexpr float MOVE_LIMIT = 5.f;
    static constexpr int TAG_BG = 1, TAG_TEXT = 2, TAG_STARS = 3, TAG_STARS_ANIM = 4;

    static std::shared_ptr<TowerLevelButton> create();

    void initData(const TowerLevelData& data);
    void setCallBack(std::function<void(int level)> function) { callback = std::move(function); }
    /// {normal, golden, locked}; a missing golden or locked look falls back to the normal one.
    void setImage(const std::vector<std::string>& looks);
    void setImage(const std::string& normal, const std::string& golden, const std::string& locked);
    void setNormalImage(const std::string& image) { normalImage = image; }
    void setSuperImage(const std::string& image) { superImage = image; }
    void setLockImage(const std::string& image) { lockImage = image; }
    [[nodiscard]] const std::string& getNormalImage() const { return normalImage; }
    [[nodiscard]] const std::string& getSuperImage() const;
    [[nodiscard]] const std::string& getLockImage() const;

    /// Background (normal look when enabled, else locked), number, and the star strip of a
    /// floor at or below the top floor.
    void createTowerButton(const TowerTextConfig& text, bool spineStars);
    void enableStars(bool spine);
    void createImgStars(const std::optional<TowerStarsConfig>& config);
    void createSpineStars(const std::optional<TowerStarsConfig>& config);
    void enableTextImg(const TowerTextConfig& text);
    void enableLabel(const TowerLabelConfig& text);

    [[nodiscard]] bool isImageType() const { return data.isEnabled; }
    [[nodiscard]] int getLevelNumber() const { return data.level; }
    [[nodiscard]] int getStarsNumber() const { return data.stars; }
    [[nodiscard]] const std::optional<TowerStarsConfig>& getStarsData() const { return starsData; }
    void setStarsData(std::optional<TowerStarsConfig> config) { starsData = std::move(config); }
    [[nodiscard]] int getTextSize() const { return 60; }
    /// The background, or nullptr when there is none (the table's 0).
    [[nodiscard]] engine::Node::Ptr getBtnBg() const;
    /// The background's content size; zero without one.
    [[nodiscard]] engine::Size getBtnContentSize() const;
    [[nodiscard]] const engine::Node::Ptr& getStarsBg() const { return starsBg; }
    [[nodiscard]] const engine::Node::Ptr& getTextBg() const { return label; }
    /// Keeps the strip's (or number's) drawn size on a button scaled by `buttonScale`.
    void correctStarsScale(float buttonScale);
    void correctTextScale(float buttonScale);
    /// Hides the strip and plays the star animation of the star count once.
    void playStarsAnim();
    void toNormalBg();
    void toSuperBg();
    void toLockBg();
    /// Shows the normal look, whatever the flag.
    void setEnabled(bool flag);
    void setRect(float x, float y, float width, float height) { rect = engine::Rect(x, y, width, height); }
    [[nodiscard]] const engine::Rect& getRect() const { return rect; }

    void onDown(const engine::Vec2& location) override;
    void onUp() override;
    void onMove(const engine::Vec2& location) override;

    /// Called as a press starts: the map holds its scroll there (reads and sets its offset).
    std::function<void()> onPressHold;

    std::string normalImage, superImage, lockImage;
    engine::Node::Ptr starsBg;
    engine::Node::Ptr label;
    TowerLevelData data;
    engine::Rect rect;
    float orgPointX = 0.f, orgPointY = 0.f;
    std::optional<TowerStarsConfig> starsData;
    bool isDifficulty = false;
    double score = 0;

    TowerLevelButton() = default;  // make_shared only; create() sets it up

private:
    void showLook(const std::string& image);
};

}  // namespace app
