// The tower's developer launcher: one button per tower popup, each opening it
// by name on the running scene with fixed test parameters. The launch counter
// belongs to the game (1, 2, ... 9, then 1 again over all taps of the run);
// the chest test takes its value at the time the launcher is built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "engine/Value.h"

namespace app {

class popBoxTest : public Box {
public:
    static constexpr const char* NAME = "popBoxTest";
    static constexpr const char* MODULE = "app.towerscene.popupview.popBoxTest";
    static constexpr engine::Size FRAME_SIZE{760.f, 700.f};

    struct Launch {
        std::string popup;
        engine::Value params;  // nil: none
    };

    static std::shared_ptr<popBoxTest> create(const engine::Value& params);

    /// The game's counter (1 at first).
    [[nodiscard]] static int counter();
    /// The ten launches in table order, built with `chestIdx` for the chest test.
    [[nodiscard]] static std::vector<Launch> launches(int chestIdx);
    /// Taps launch button i (1..10) as its button does: the counter, then the popup.
    void launch(size_t i);

    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }
    [[nodiscard]] const std::vector<Launch>& table() const { return m_launches; }

    popBoxTest() = default;  // make_shared only

private:
    void build();

    std::vector<Launch> m_launches;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};

}  // namespace app
