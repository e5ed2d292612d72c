// The celebration of a manual bird just unlocked: its big skeleton plays while
// colour streamers burst from both sides, then the quest book takes its place
// on the bird-manual tab with the bird's reveal. Nothing opens it in this game
// (the garden's bird unlock is switched off). Closing it early, as the back
// key does, ends it without the book.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace velk {
class SkeletonNode;
class VelkParticleSystemQuad;
}  // namespace velk

namespace app {

class GardenUnlockBird : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenUnlockBird";
    static constexpr const char* NAME = "GardenUnlockBird";
    static constexpr const char* QUEST_BOOK = "GardenQuestPanelNew";
    static constexpr float SHOW_DELAY_SEC = 0.5f;
    static constexpr float STREAMERS_DELAY_SEC = 1.f;  // into the bird's animation
    static constexpr float HAND_OVER_DELAY_SEC = 1.f;  // after it
    static constexpr float STREAMER_Y = 300.f;

    /// {id = the manual bird's index, 1 to 5}.
    static std::shared_ptr<GardenUnlockBird> create(const engine::Value& params);

    /// The skeleton of a manual bird ("manual/" + name + ".json"); birds 2, 4 and 5 share one.
    static std::string skeletonName(int id);

    void runAnimation();
    void addColorSteamers();
    std::shared_ptr<velk::VelkParticleSystemQuad> getParticle(const std::string& name, const engine::Vec2& position,
                                                              float angle);

    int id = 1;
    /// The place (1 to 6) of the last streamer texture used; the next burst takes the one after.
    int streamIndex = 1;
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& bird() const { return m_bird; }

    GardenUnlockBird() = default;  // make_shared only

private:
    void handOver();

    std::shared_ptr<velk::SkeletonNode> m_bird;
};

}  // namespace app
