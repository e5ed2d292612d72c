/*
 * Plays quest effects on a bare layer and follows them through time by counting its children, its
 * particle batch nodes and the sounds started. The story helper builds a record for the quest
 * "q1", and the layer names the nodes after the quest, which is how the tests find them and how
 * effects are removed. Time is moved in uneven steps that stop just before and just after a stage
 * is due. The tests cover skeletal effects, particle effects and the chains in which the end of
 * one effect starts the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/garden/QuestEffectLayer.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/nodes/ParticleBatchNode.h"
#include "tests/support/app/AppTest.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkParticleSystemQuad.h"

namespace {

using app::QuestEffectLayer;
using app::QuestEffectRecord;

class QuestEffectLayerTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The sound player needs its table before any effect runs, because the tests count the
        // starts it records. Without the table the set-up stops here.
        auto table = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
        ASSERT_TRUE(table && velk::SoundPlayer::getInstance()->init(*table, false, false));
        layer = QuestEffectLayer::create();
        scene->addChild(layer);
    }
    void TearDown() override {
        // The lines are printed before the base class takes the test's surroundings down.
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }
    // Looks only at the layer's direct children. The returned list holds its nodes strongly, so
    // keeping it would keep removed batches alive; the tests use it at once and let it go.
    [[nodiscard]] std::vector<std::shared_ptr<engine::ParticleBatchNode>> batches() const {
        std::vector<std::shared_ptr<engine::ParticleBatchNode>> out;
        for (const auto& child : layer->getChildren())
            if (auto batch = std::dynamic_pointer_cast<engine::ParticleBatchNode>(child)) out.push_back(batch);
        return out;
    }
    // Each comparison adds 1 or 0.
    [[nodiscard]] int named(const std::string& name) const {
        int n = 0;
        for (const auto& child : layer->getChildren()) n += child->getName() == name;
        return n;
    }
    // Counts the starts in the player's record, so a sound that has already ended is still
    // counted.
    static int soundsPlayed(const std::string& id) {
        int n = 0;
        for (const auto& r : velk::SoundPlayer::getInstance()->getRecord())
            n += r.kind == velk::SoundPlayer::RecordKind::EffectStarted && r.id == id;
        return n;
    }
    // The position is a point of the map, which the layer converts with layerPointOf. As loop,
    // "-1" plays once and "1" repeats until the effect is removed.
    static QuestEffectRecord story(const std::string& name, const std::string& loop, float x = 500, float y = 9000) {
        engine::Value v = engine::Value::table();
        v.set("name", name);
        v.set("type", "spine");
        v.set("x", x);
        v.set("y", y);
        v.set("animation", "run");
        v.set("skin", "default");
        v.set("loop", loop);
        v.set("bottom", "-1");
        v.set("questId", "q1");
        return QuestEffectRecord::fromValue(v);
    }
    // The effects' art is absent: the lines are kept and shown only when a test fails.
    engine::LogCapture log;
    std::shared_ptr<QuestEffectLayer> layer;
};

TEST_F(QuestEffectLayerTest, AStoryEffectPlaysOnceAndGoesOrLoopsUntilItsQuestMovesOn) {
    bool done = false;
    layer->playEffect(story("clean_star1", "-1"), [&] { done = true; });
    // The callback has run before the first frame, so it does not wait for the animation to end.
    EXPECT_TRUE(done);
    ASSERT_EQ(named("q1"), 1);
    auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(layer->getChildByName("q1"));
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->getPosition(), QuestEffectLayer::layerPointOf(500, 9000));
    // The line above compares with the layer's own conversion and would follow it if it changed.
    // These numbers fix the result: the map point (500, 9000) lands on (3500, 237).
    EXPECT_EQ(skeleton->getPosition(), engine::Vec2(3500, 237));
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 2.f);
    // An animation of 1 s at twice the speed completes at 0.5 s; the effect goes 0.1 s later.
    advance(0.55f);
    EXPECT_EQ(named("q1"), 1);
    advance(0.1f);
    EXPECT_EQ(named("q1"), 0);

    layer->playEffect(story("clean_star2", "1"));
    // Long after a single play would have been taken away, the looping one still stands.
    advance(3.f);
    EXPECT_EQ(named("q1"), 1);
    // Another quest's id must leave the effect alone.
    layer->removeEffectByQuestId("q2");
    EXPECT_EQ(named("q1"), 1);
    layer->removeEffectByQuestId("q1");
    EXPECT_EQ(named("q1"), 0);
}

TEST_F(QuestEffectLayerTest, AQuestDataEffectStandsAtItsOwnPointAndKeepsItsLastPose) {
    QuestEffectRecord record = story("drip", "-1");
    // With a point of its own the record is placed exactly there. Its x and y of 500 and 9000 are
    // not used and nothing is converted.
    record.pos = engine::Vec2(40, 50);
    layer->createEffect(record);
    auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(layer->getChildByName("q1"));
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->getPosition(), engine::Vec2(40, 50));
    // Played once through createEffect, the node stays after its animation, where playEffect would
    // have removed it.
    advance(2.f);
    EXPECT_EQ(named("q1"), 1);
}

TEST_F(QuestEffectLayerTest, AFireworkBurstsThreeTimesAtItsPointEvenBesideAnother) {
    layer->playParticleEffect(story("fireworks", "-1", 100, 9000));
    advance(0.1f);
    layer->playParticleEffect(story("fireworks", "-1", 900, 9000));
    const engine::Vec2 first = QuestEffectLayer::layerPointOf(100, 9000), second = QuestEffectLayer::layerPointOf(900, 9000);
    // Counts the follow-up bursts at a point. The opening bursts carry the quest's name and so
    // drop out, and the exact comparison works because both sides come from the same conversion.
    auto stagesAt = [&](const engine::Vec2& point) {
        int n = 0;
        for (const auto& batch : batches()) n += batch->getName().empty() && batch->getPosition() == point;
        return n;
    };
    EXPECT_EQ(named("q1"), 2);
    // 0.35 s for the first and 0.25 s for the second, which started 0.1 s later and has its
    // opening burst still alive.
    advance(0.25f);  // the first's burst dies at 0.3 s: its second stage
    EXPECT_EQ(stagesAt(first), 1);
    EXPECT_EQ(stagesAt(second), 0);
    advance(0.1f);
    EXPECT_EQ(stagesAt(second), 1);
    advance(0.3f);  // the second stages die: the mini bursts, each at its own point
    // The second stage and the mini burst count together, since the batch of the stage that has
    // just died is still on the layer.
    EXPECT_EQ(stagesAt(first), 2);
    EXPECT_EQ(stagesAt(second), 2);
    advance(0.3f);
    EXPECT_EQ(stagesAt(first) + stagesAt(second), 4);  // the chain ends at three bursts a point
    // The layer remembers only the latest firework's point, in map coordinates. The first chain
    // still finished at its own point, so its later stages cannot have taken their place from
    // here.
    EXPECT_EQ(*layer->getFireworkPoint(), engine::Vec2(900, 9000));
    advance(5.f);
    EXPECT_TRUE(batches().empty());  // every finished effect took its batch node with it
}

TEST_F(QuestEffectLayerTest, RemovingALoopingParticleStopsItAndDropsItsBatchLater) {
    QuestEffectRecord rain = story("houseLeaves", "1");
    auto emitter = layer->getParticle(rain);
    ASSERT_TRUE(emitter);
    advance(3.f);
    ASSERT_EQ(batches().size(), 1u);
    EXPECT_TRUE(emitter->isActive());
    EXPECT_GT(emitter->getParticleCount(), 0);
    // This ends the emission but leaves the batch, so particles already in the air can fade. The
    // batch is still there after 1.45 s and gone after 1.55 s.
    layer->removeEffectByQuestId("q1");
    EXPECT_FALSE(emitter->isActive());
    advance(1.45f);
    EXPECT_EQ(batches().size(), 1u);
    advance(0.1f);
    EXPECT_TRUE(batches().empty());
}

TEST_F(QuestEffectLayerTest, TheRepairIsThreeEffectsOfItsQuestWithItsSoundTwice) {
    layer->playParticleEffect(story("repair", "-1"));
    EXPECT_EQ(named("q1"), 3);
    // Two of the three effects named after the quest are particle batches; the third is another
    // kind of node.
    EXPECT_EQ(batches().size(), 2u);
    EXPECT_EQ(soundsPlayed("Repair"), 2);

    layer->playParticleEffect(story("buildingcomplete", "-1"));
    EXPECT_EQ(soundsPlayed("building_finish"), 1);
}

TEST_F(QuestEffectLayerTest, StoneBurstsFollowOnlyAStoneEmitter) {
    auto dust = layer->getParticle(story("dust", "-1"));
    ASSERT_TRUE(dust);
    EXPECT_FALSE(layer->hasStoneEmitter());
    // The batch counted below is the dust's own, still on the layer after its emission has
    // stopped.
    advance(0.4f);  // the dust stops emitting: no stone emitter, nothing follows
    EXPECT_EQ(batches().size(), 1u);

    auto stone = layer->getParticle(story("expolsionStone", "-1"));
    EXPECT_TRUE(layer->hasStoneEmitter());
    // Taken while the stone emitter is still running, so its own batch is already in the number
    // and only the bursts that follow can raise it.
    size_t before = batches().size();
    advance(0.3f);  // its emission ends
    EXPECT_FALSE(layer->hasStoneEmitter());
    // More than one above the earlier count, so at least two bursts followed.
    EXPECT_GT(batches().size(), before + 1);
    advance(5.f);
    EXPECT_TRUE(batches().empty());
}

TEST_F(QuestEffectLayerTest, AFireworkTrailEndsInTheSkeletalBurstAtItsPoint) {
    layer->getParticle(story("fireworkPath", "-1", 700, 9000));
    // At 1.0 s the burst is not there yet and at 1.1 s it is, which places the end of the trail
    // between the two.
    advance(1.f);
    EXPECT_FALSE(layer->getChildByName(""));
    advance(0.1f);
    auto burst = std::dynamic_pointer_cast<velk::SkeletonNode>(layer->getChildByName(""));
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->getPosition(), QuestEffectLayer::layerPointOf(700, 9000));
    EXPECT_EQ(burst->getCurrent(0)->getAnimationName(), "red");
}

TEST_F(QuestEffectLayerTest, AStockadeReusesItsNodeAndAMissingParticleFileIsLogged) {
    QuestEffectRecord fence = story("stockade_c1", "-1");
    fence.animation = "appear";
    layer->playEffect(fence);
    // The second call finds the node of the first by quest and effect name together and leaves one
    // node, not two.
    layer->playEffect(fence);
    EXPECT_EQ(named("q1_stockade_c1"), 1);
    auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(layer->getChildByName("q1_stockade_c1"));
    // By now "appear" has finished and handed over to "loop", with nobody asking for it.
    advance(0.6f);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "loop");
    // "run" is the closing animation: it starts the sound and the node leaves by itself within 0.6
    // s, unlike "appear", which keeps it standing.
    fence.animation = "run";
    layer->playEffect(fence);
    EXPECT_EQ(soundsPlayed("construction_completed"), 1);
    advance(0.6f);
    EXPECT_EQ(named("q1_stockade_c1"), 0);

    // An unknown preset gives a null emitter and a log line with its name, so a caller has to
    // check the result.
    EXPECT_FALSE(layer->getParticle(story("noSuchPreset", "-1")));
    EXPECT_TRUE(log.contains("noSuchPreset"));
}

}  // namespace
