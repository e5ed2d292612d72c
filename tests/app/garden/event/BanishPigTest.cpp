// The banish-pig game on a scene over the stand-in game server: hits, pops and
// falls as the player taps, the pig places, the aim hint's timing, the end of
// the game, and rewards credited only once the server agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/flyeffect/ResourceFlying.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/event/banishpig/BanishPigLayer.h"
#include "app/garden/event/banishpig/BigFlyingPig.h"
#include "app/garden/event/banishpig/LittleFlyingPig.h"
#include "app/garden/story/GardenRandom.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/engine/Input.h"

namespace {

using app::BanishPigLayer;
using app::Balloon;
using app::FlyingPig;
using engine::Value;

// Every test starts with a current garden world and the random source fixed at 7, so pig places
// repeat from run to run. The helpers play through real taps, and what they find depends on which
// nodes lie on top.
class BanishPigTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        world = std::make_unique<app::GardenWorld>(game());
        world->makeCurrent();
        app::GardenRandom::getInstance().setFixedSeed(7);
    }
    void TearDown() override {
        // The world was built on the game from the base fixture, so it goes before that fixture is
        // torn down.
        world.reset();
        NetworkTest::TearDown();
    }
    std::shared_ptr<BanishPigLayer> start(int big, int little) {
        Value counts = Value::table();
        counts.set("bigNum", big);
        counts.set("littleNum", little);
        auto layer = BanishPigLayer::create(counts);
        scene->addChild(layer, 10);
        // A step of no time, so the timings in the tests count from the start of the game.
        step(0.f);
        return layer;
    }
    static std::vector<std::shared_ptr<FlyingPig>> pigs(const BanishPigLayer& layer) {
        std::vector<std::shared_ptr<FlyingPig>> found;
        for (const auto& child : layer.getChildren())
            if (auto pig = std::dynamic_pointer_cast<FlyingPig>(child)) found.push_back(pig);
        return found;
    }
    /// The still-whole balloon drawn last on the pig (nothing covers its hit centre).
    static std::shared_ptr<Balloon> topBalloon(const FlyingPig& pig) {
        // Later children are drawn over earlier ones, so the last match wins. Popping balloons are
        // passed over because hits on them count for nothing; null means no whole balloon is left.
        std::shared_ptr<Balloon> top;
        for (const auto& child : pig.getChildren())
            if (auto b = std::dynamic_pointer_cast<Balloon>(child); b && !b->isPopping()) top = b;
        return top;
    }
    static bool hit(const Balloon& balloon) {
        return testing_support::tapPoint(balloon.convertToWorldSpace({0.f, balloon.boundPosOffsetY}));
    }
    /// Hits the pig's top balloon until it falls; the number of hits (0 when it never falls).
    int hitsToFall(FlyingPig& pig) {
        // The fall is checked right after the hit and before the wait, so the result includes the
        // last hit and no time has passed since it when this returns. The tests that time the end
        // of the game and the reward rely on that. The second between hits lets a pop or a scare
        // finish before the next tap.
        for (int hits = 1; hits <= 20; ++hits) {
            auto balloon = topBalloon(pig);
            if (!balloon) return 0;
            hit(*balloon);
            if (pig.isFalling()) return hits;
            advance(1.f);
        }
        return 0;
    }

    // Counts over the whole log, so a caller compares it with an earlier count to notice a new
    // refusal.
    [[nodiscard]] size_t notGiven() const {
        const auto& lines = loggedLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("not given") != std::string::npos;
        }));
    }

    std::unique_ptr<app::GardenWorld> world;
};

TEST_F(BanishPigTest, PigsFallAtTheirLastBalloonAndTapsAreTakenAsAPlayerExpects) {
    struct Case {
        int big, little;
        int hits;
    };
    // The big pig takes 11 hits for 8 balloons, because a big balloon needs a second hit before it
    // pops.
    for (const Case& c : {Case{0, 1, 5}, Case{1, 0, 11}}) {
        SCOPED_TRACE(c.big ? "big pig" : "little pig");
        auto layer = start(c.big, c.little);
        auto all = pigs(*layer);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(hitsToFall(*all[0]), c.hits);
        // Each start adds its layer at the same z-order, so a finished game has to go before the
        // next one is tapped.
        layer->removeFromParent();
    }

    auto layer = start(1, 0);
    auto pig = pigs(*layer)[0];
    // A big balloon (tag 8) hit once only scares its pig.
    auto big = std::dynamic_pointer_cast<Balloon>(pig->getChildByTag(8));
    ASSERT_TRUE(big);
    hit(*big);
    EXPECT_EQ(big->clickedTimes, 1);
    EXPECT_FALSE(big->isPopping());
    EXPECT_EQ(pig->getBalloonCount(), 8);
    // Its second hit pops it; a third while it pops changes nothing.
    advance(1.f);
    hit(*big);
    ASSERT_TRUE(big->isPopping());
    hit(*big);
    EXPECT_EQ(pig->getBalloonCount(), 7) << "a hit on a popping balloon gives no extra pop";

    // A tap that misses every balloon never reaches the garden below.
    int below = 0;
    testing_support::addTouchCounter(*scene, below, 0);
    // The tap counts as taken although it hits no balloon, and the counter on the scene under the
    // layer stays at 0.
    EXPECT_TRUE(testing_support::tapPoint({5.f, 5.f}));
    EXPECT_EQ(below, 0);
}

TEST_F(BanishPigTest, BigPigsTakeTheFirstPlacesOfTheSeededSetAndTheGameEndsAfterTheLastFall) {
    auto layer = start(1, 2);
    auto all = pigs(*layer);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<app::BigFlyingPig>(all[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::LittleFlyingPig>(all[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<app::LittleFlyingPig>(all[2]));
    EXPECT_GE(layer->placeSet(), 1);
    EXPECT_LE(layer->placeSet(), 4);
    // The same seed places the same way.
    auto again = start(1, 2);
    // Nothing reseeds between the two starts, so the second game must arrive at the same set from
    // the fixed seed without help from the test.
    EXPECT_EQ(again->placeSet(), layer->placeSet());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pigs(*again)[i]->posX, all[i]->posX);
        EXPECT_FLOAT_EQ(pigs(*again)[i]->posY, all[i]->posY);
    }
    // This second game lies over the first one and would take the taps meant for it further down.
    again->removeFromParent();
    // Equal positions collapse in the set, so a size of 3 means that no two pigs share a place.
    std::set<std::pair<float, float>> places;
    for (const auto& pig : all) places.insert({pig->posX, pig->posY});
    EXPECT_EQ(places.size(), 3u);

    // Counts above three places: big pigs first, the rest dropped.
    auto crowded = start(2, 3);
    // Five pigs are asked for, 2 big and 3 little, and three are kept.
    EXPECT_EQ(crowded->getFlyingPigCount(), 3);
    crowded->removeFromParent();
    // No pigs: the layer goes at once.
    auto empty = start(0, 0);
    step(0.f);
    EXPECT_FALSE(empty->getParent());

    EXPECT_EQ(hitsToFall(*all[1]), 5);
    EXPECT_EQ(hitsToFall(*all[2]), 5);
    advance(2.f);
    EXPECT_EQ(layer->getFlyingPigCount(), 1);
    EXPECT_EQ(hitsToFall(*all[0]), 11);
    // The clock starts at the last hit. The fall takes half the length of "die"; the first check
    // comes about 0.092 s after it and the second about 0.112 s after it, so the layer has to go
    // between the two. Steps of 1/240 s keep the frame length well below that gap.
    const float die = all[0]->pigSpine->getAnimationDuration("die") / 2.f;
    advance(die + 0.1f - 1.f / 120.f, 1.f / 240.f);
    EXPECT_TRUE(layer->getParent()) << "the game ends 0.11 s after the fall, not at the last pop";
    advance(0.02f, 1.f / 240.f);
    EXPECT_FALSE(layer->getParent());
}

TEST_F(BanishPigTest, TheAimHintShowsForOneAndAHalfSecondsAndReturnsAfterFiveWithoutAHit) {
    auto layer = start(0, 1);
    auto pig = pigs(*layer)[0];
    EXPECT_TRUE(pig->aimSpine->isVisible());
    // The checks at 1.45 s and 1.55 s enclose the 1.5 s limit. The hit then comes at 4.55 s, so
    // the hint must still be hidden at 9.45 s, 4.9 s after the hit, and be back at 9.65 s. Without
    // the restart it would have returned earlier.
    advance(1.45f);
    EXPECT_TRUE(pig->aimSpine->isVisible());
    advance(0.1f);
    EXPECT_FALSE(pig->aimSpine->isVisible());
    advance(3.f);
    hit(*topBalloon(*pig));  // a hit restarts the 5 s
    advance(4.9f);
    EXPECT_FALSE(pig->aimSpine->isVisible());
    advance(0.2f);
    ASSERT_TRUE(pig->aimSpine->isVisible());
    // On a balloon still hanging.
    bool onBalloon = false;
    // A tag whose balloon is gone gives no node and is passed over; it is enough that one
    // remaining balloon has its hit centre at the hint.
    for (int tag : pig->balloonTagList) {
        auto b = std::dynamic_pointer_cast<Balloon>(pig->getChildByTag(tag));
        onBalloon = onBalloon || (b && b->hitCentreInPig().distance(pig->aimSpine->getPosition()) < 0.01f);
    }
    EXPECT_TRUE(onBalloon);
}

TEST_F(BanishPigTest, ARewardFliesAtOnceAndIsCreditedOnlyWhenTheServerAgrees) {
    ASSERT_TRUE(registerPlayer());
    const double gold = record().getGoldCoin();
    auto layer = start(0, 1);
    auto pig = pigs(*layer)[0];
    ASSERT_EQ(hitsToFall(*pig), 5);
    auto burst = std::dynamic_pointer_cast<app::ResourceFlying>(scene->getChildByName("rewardFlying"));
    ASSERT_TRUE(burst);
    // The number of flying pieces is independent of the credit, which is 100 gold.
    EXPECT_EQ(burst->amounts, 15);
    // This has to be compared before anything is pumped, since the answer may arrive as soon as
    // the loop runs.
    EXPECT_EQ(record().getGoldCoin(), gold) << "nothing before the server agrees";
    ASSERT_TRUE(pumpUntil([&] { return record().getGoldCoin() == gold + 100; }));

    struct Case {
        const char* what;
        devserver::Fault fault;
        bool removeLayer;
        double credited;
    };
    // Only an agreeing answer changes the gold: a refusal and a dropped connection credit 0, while
    // a delayed agreement still credits 100 after its layer has been removed.
    for (Case& c : std::vector<Case>{{"refused", devserver::Fault::dataCode(36001), false, 0},
                                     {"lost", devserver::Fault::dropConnection(), false, 0},
                                     {"late, after the layer", devserver::Fault::delay(0.2), true, 100}}) {
        SCOPED_TRACE(c.what);
        // The fault is set before the pig falls so that it meets that fall's reward request. It is
        // moved out of the case, which is why the loop takes its cases by non-const reference.
        server->addFault(std::move(c.fault));
        const double before = record().getGoldCoin();
        auto next = start(0, 1);
        ASSERT_EQ(hitsToFall(*pigs(*next)[0]), 5);
        if (c.removeLayer) next->removeFromParent();
        const size_t refusals = notGiven();
        // Waits for whichever comes first, a credit or a logged refusal, so one loop serves all
        // three cases.
        pumpUntil([&] { return record().getGoldCoin() != before || notGiven() > refusals; });
        // Further rounds after the first outcome give a second or belated credit the chance to
        // show up before the exact comparison.
        for (int i = 0; i < 50; ++i) step(0.f);
        EXPECT_EQ(record().getGoldCoin(), before + c.credited);
        // The late case has already removed its layer; the others clear theirs here so that the
        // next game is not covered.
        if (next->getParent()) next->removeFromParent();
    }
}

}  // namespace
