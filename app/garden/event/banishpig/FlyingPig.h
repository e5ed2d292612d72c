// A pig hanging from its balloons over a friend's garden. It bobs, shows an
// aim hint on one of its balloons (1.5 s at a time, back after 5 s without a
// hit on its balloons), is scared by every pop but the last, and falls at the
// last one: its reward flies in (credited once the server agrees), the
// friend's count loses the pig, and 0.11 s after its fall ends it leaves and
// lowers the layer's count. The kinds give the balloon list, the pictures and
// the reward id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/garden/event/banishpig/Balloon.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"
#include "velk/SkeletonNode.h"

namespace app {

class BanishPigLayer;

/// The pig's picture settings.
struct PigPicture {
    std::string pigSpineJson, pigSpineAtlas, pigSpinePic;
    float pigSpineScale = 1.f;
    std::string pigSpineAnim;       // resting
    std::string pigSpineScareAnim;  // scared
    bool pigSpineLoop = true;
    float pigPosX = 0.f, pigPosY = 0.f;
    float pigRotation = 0.f;

    /// The skeleton `file` (+ ".json", ".atlas", ".png") with its two animations, at (x, y).
    static PigPicture of(const std::string& file, const char* resting, const char* scared, float x, float y);
};

class FlyingPig : public engine::Node {
public:
    static constexpr float AIM_TICK_SEC = 0.1f;
    static constexpr int AIM_SHOW_TICKS = 15;      // 1.5 s
    static constexpr int AIM_TOUCHLESS_TICKS = 50;  // 5 s
    static constexpr float REMOVE_DELAY_SEC = 0.11f;
    static constexpr float BOB_PX = 8.f;
    static constexpr float BOB_SEC = 1.f;
    static constexpr const char* AIM_TIMER = "updateAim";
    static constexpr const char* LITTLE_REWARD = "1001";
    static constexpr const char* BIG_REWARD = "1002";

    void init(float x, float y, const std::shared_ptr<BanishPigLayer>& layer, std::vector<BalloonEntry> balloons,
              const PigPicture& picture);
    void initBalloons();
    void initPig();
    void initAim();
    /// One aim-hint tick (every 0.1 s).
    void updateAim();
    void removeTagInBalloonTagList(int tag);
    /// Puts the hint on a balloon drawn from those still hanging; nothing with none left.
    void randomAimPos();
    void shakeFlyingPig();
    void scarePig();
    void setBalloonCount(int count) { balloonCount = count; }
    [[nodiscard]] int getBalloonCount() const { return balloonCount; }
    void decreaseBalloonCount() { --balloonCount; }
    /// The fall (nothing in the base).
    virtual void killPig() {}
    /// The reward `rewardId`: the fly-in and the server's confirmation before the credit.
    void addReward(const std::string& id);
    void showFlyingResource(const std::string& type, int amount);
    /// The friend's count loses this pig (kind by the reward id).
    void removeEventPigInServer();
    void removePigSelf();
    void onExit() override;

    [[nodiscard]] bool isFalling() const { return m_falling; }

    float posX = 0.f, posY = 0.f;
    std::weak_ptr<BanishPigLayer> eventLayer;
    std::vector<BalloonEntry> configBalloons;
    int balloonCount = 0;
    std::vector<int> balloonTagList;
    PigPicture picture;
    std::shared_ptr<velk::SkeletonNode> pigSpine;
    std::shared_ptr<velk::SkeletonNode> aimSpine;
    int aimRunningTime = -1;
    int touchlessTime = -1;
    std::string rewardId;

protected:
    FlyingPig() = default;
    /// The shared fall of the kinds' killPig: reward, the friend's count, then "die".
    void fall(const char* reward);

private:
    bool m_falling = false;
};

}  // namespace app
