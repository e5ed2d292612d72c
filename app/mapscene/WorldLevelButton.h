// A level's button on the world map: its background (`bg`, the node that
// pulses), the level number, and three looks: passed, next (to play) and
// locked. A tap on an enabled button calls onTap.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app::mapscene {

class WorldLevelButton : public engine::Node {
public:
    static constexpr const char* PASSED_IMAGE = "worldmap/level_passed.png";
    static constexpr const char* NEXT_IMAGE = "worldmap/level_next.png";
    static constexpr const char* LOCKED_IMAGE = "worldmap/level_locked.png";
    static constexpr const char* STAR_JSON = "level_mark/star.json";
    static constexpr const char* STAR_ATLAS = "level_mark/star.atlas";
    static constexpr const char* STAR_PNG = "level_mark/star.png";
    static constexpr const char* STAR_ANIMATION = "change_animation";
    static constexpr const char* STAR_EVENT = "change";
    static constexpr const char* PASSED_MODE = "change";

    enum class Look { locked, next, passed };

    static std::shared_ptr<WorldLevelButton> create(int level, Look look);

    /// Enabled with `mode` "change" is the passed look, enabled without it the next; disabled is locked.
    void setEnabled(bool enabled, const std::string& mode = "");
    [[nodiscard]] bool isEnabled() const { return m_look != Look::locked; }
    [[nodiscard]] Look look() const { return m_look; }
    [[nodiscard]] int level() const { return m_level; }
    /// The star burst over the button; its "change" event enables it.
    void playAim();

    std::function<void()> onTap;
    std::shared_ptr<engine::Sprite> bg;

protected:
    void onEnter() override;
    void onExit() override;

private:
    void showLook();

    int m_level = 0;
    Look m_look = Look::locked;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
};

}  // namespace app::mapscene
