// One target of the level HUD: the target's picture, its count label
// (`progress`) and the tick it shows when done. It is told each report of its
// target (setTarget) and shows what is left to collect, or on a dig board what
// has been found.
//
// The icon ignores a report of the value it shows already and, on a normal
// board, every report once the value last shown has passed the target count;
// a report one past the count still pulses and sounds once more.
#pragma once

#include <memory>

#include "app/battlescene/TargetReport.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

class TargetIcon : public engine::Node {
public:
    static constexpr const char* TICK_IMAGE = "#checked.png";
    static constexpr const char* COMPLETE_SOUND = "bt_item_target_comp";
    static constexpr float PICTURE_SCALE = 0.8f;
    static constexpr float PULSE_SCALE = 1.8f;
    static constexpr float PULSE_HALF_SEC = 0.1f;
    static constexpr int PULSE_TAG = 3001;

    /// The icon of target `id` with `count` to collect; a dig board shows "0" and counts up.
    static std::shared_ptr<TargetIcon> create(int id, int64_t count, bool dig);

    /// Shows a report of this target (see above).
    void setTarget(const TargetReport& report);

    [[nodiscard]] int targetId() const { return m_id; }
    [[nodiscard]] int64_t targetCount() const { return m_n; }
    /// The count label.
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& progress() const { return m_progress; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& picture() const { return m_picture; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& tick() const { return m_tick; }
    [[nodiscard]] double lastShown() const { return m_shown; }

    TargetIcon() = default;  // make_shared only

private:
    void build();

    int m_id = 0;
    int64_t m_n = 0;
    bool m_dig = false;
    double m_shown = 0;  // the value last shown
    std::shared_ptr<engine::Sprite> m_picture;
    std::shared_ptr<engine::Sprite> m_tick;
    std::shared_ptr<VelkLabelTTF> m_progress;
};

}  // namespace app
