// The world map's treasure chest (not the currency bar of the common UI): a
// skeleton at its row's place that the player taps to collect soft currency
// from the game server ("world/collect"). Its row is {tag, kind, x, y}; the
// kind's parity picks the animation set, and an even kind shakes every 240 to
// 600 ticks of the shared tick scheduler, which the host starts.
//
// A tap counts within 50 units of the chest. Offline it only plays; online it
// waits for the server, then shows the amount and tells its owner. A failed
// collect returns the chest to idle (it can be tapped again) and is logged; a
// reply that comes after the chest left is dropped.
#pragma once

#include <memory>

#include "engine/Value.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"

namespace velk {
class SkeletonNode;
}

namespace app::mapscene {

class WorldMapHost;

class CoinBox : public engine::Layer {
public:
    static constexpr float TOUCH_RADIUS = 50.f;
    static constexpr float CHEST_SCALE = 0.7f;
    static constexpr const char* CHEST_JSON = "effect/box_map/skeleton.json";
    static constexpr const char* CHEST_ATLAS = "effect/box_map/skeleton.atlas";
    static constexpr const char* CHEST_PNG = "effect/box_map/skeleton.png";
    static constexpr const char* OPEN_SOUND = "box_map_bomb";

    /// `row` {tag, kind, x, y}; `owner` is told of every reward (a non-owning handle).
    static std::shared_ptr<CoinBox> create(const engine::Value& row, std::weak_ptr<WorldMapHost> owner);

    /// An even kind's shake timer on the shared tick scheduler.
    void addSchedule();
    void addBoxListener();
    /// What a tap does.
    void checkBox();
    void openBoxSuccess(const engine::Value& reply);
    /// Shows the reward of `amount` and tells the owner.
    void openBox(double amount);
    /// One tick of the shake timer.
    void updateFreeTime();
    /// Ticks until the next shake: (r + 3) x 60 with r 1..7.
    [[nodiscard]] static int drawFreeTime();

    [[nodiscard]] int tag() const;
    [[nodiscard]] int kind() const;
    [[nodiscard]] bool isWaiting() const { return m_waiting; }

    std::shared_ptr<velk::SkeletonNode> box;
    engine::Value row;
    int freeTime = 0;
    int num = 0;  // the shake timer's registration, 0 none
    std::weak_ptr<WorldMapHost> delegateLayer;

protected:
    void onExit() override;

private:
    void playIdle();
    void stopSchedule();
    void removeBoxListener();
    void openBoxFailure(const engine::Value& reply);
    [[nodiscard]] bool isOdd() const { return kind() % 2 != 0; }

    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    bool m_waiting = false;
};

}  // namespace app::mapscene
