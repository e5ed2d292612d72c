/*
 * Checks skeleton parsing, playback of named animations on tracks and the cache that hands out
 * nodes, with no real clock involved. Parser tests call parseSkeletonJson directly on inline text.
 * Playback tests get a node through hero(), queue animations, move time on with step() or
 * advance(), and compare take() with the expected lines, so both the kind and the order of events
 * are checked. Step lengths are chosen to land just before and just after a key or an end, which
 * means the expected lines depend on the times in the fixture file. The cache is a singleton, so
 * it is reset around each fixture test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/SkeletonData.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

using velk::SkeletonEvent;
using velk::SkeletonEventType;
using velk::SkeletonNode;
using velk::SpineCache;

namespace {

// Gives the first part of a log line. A value outside the five cases falls through to "?", so an
// unexpected type shows up as a mismatch in the compared lines.
const char* typeName(SkeletonEventType type) {
    switch (type) {
        case SkeletonEventType::Start: return "start";
        case SkeletonEventType::Interrupt: return "interrupt";
        case SkeletonEventType::End: return "end";
        case SkeletonEventType::Complete: return "complete";
        case SkeletonEventType::Event: return "event";
    }
    return "?";
}

// Owns the two records that the listeners fill. The handlers hold a plain `this`, so a node made
// by hero() must not fire events after the fixture is gone.
class SkeletonTest : public testing_support::VelkTest {
protected:
    // The base goes up first and the cache is reset after it. TearDown runs the other way round,
    // so cached entries are dropped while the base environment still stands.
    void SetUp() override {
        VelkTest::SetUp();
        SpineCache::resetInstance();
    }
    void TearDown() override {
        SpineCache::resetInstance();
        VelkTest::TearDown();
    }

    /// The fixture skeleton in the running scene, with every listener writing to `log`
    /// as "kind:animation" (events as "event:animation:name").
    std::shared_ptr<SkeletonNode> hero(const std::string& file = "velk/hero.json") {
        // Only the skeleton path varies between tests. The atlas and texture names stay the same,
        // and callers that ask the cache about such a node must pass those same names.
        auto node = SpineCache::getInstance()->getSpine(file, "velk/hero.atlas", "velk/hero.png", 1.f);
        for (auto type : {SkeletonEventType::Start, SkeletonEventType::Interrupt, SkeletonEventType::End,
                          SkeletonEventType::Complete, SkeletonEventType::Event}) {
            // One registration per type, each with the same lambda. The type filter keeps an event
            // from being logged five times.
            node->registerSpineEventHandler(
                [this](const SkeletonEvent& ev) {
                    std::string line = std::string(typeName(ev.type)) + ":" + ev.animation;
                    if (ev.type == SkeletonEventType::Event) line += ":" + ev.eventName;
                    log.push_back(line);
                    // The full event is kept beside its line, because the line leaves out the int,
                    // float and string values and the loop count.
                    events.push_back(ev);
                },
                type);
        }
        scene->addChild(node);
        return node;
    }
    /// The lines logged since the last call.
    std::vector<std::string> take() {
        // Clears the lines only. `events` keeps growing, so events.back() still gives the newest
        // event after a take().
        auto out = log;
        log.clear();
        return out;
    }

    // Lines not yet taken, in the order the listeners ran.
    std::vector<std::string> log;
    // Every event since the test began, for checks on payloads that the text lines do not carry.
    std::vector<SkeletonEvent> events;
};

using Lines = std::vector<std::string>;

// A refusal has to be an ordinary failed result that names the file, not a crash or a silently
// clamped value.
TEST(SkeletonDataTest, HostileFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string json;
    };
    // Both texts are well-formed JSON, so the refusal cannot come from a syntax check. The first
    // has as many closing brackets as opening ones, 30000 each, and fails on depth. The second
    // holds a number that fits a double but no int.
    const Case cases[] = {
        {"timelines nested past the limit",
         R"({"animations": {"a": {"bones": )" + std::string(30000, '[') + std::string(30000, ']') + "}}}"},
        {"an event int far past an int", R"({"events": {"hit": {"int": 1e300}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = velk::parseSkeletonJson(c.json, "fx/hostile.json");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("fx/hostile.json"), std::string::npos) << result.error;
    }
}

// Covers what is derived from the file as well as what is copied: the short name drops folder and
// extension, and an animation's length is its latest key time.
TEST(SkeletonDataTest, ReadsBoundsSkinsLengthsAndEventValues) {
    // Animation "a" lists its keys out of order, at 0.7 then 0.1, and only the first overrides the
    // int. "b" has nothing but a deform key at 1.25, so deform timelines must count towards the
    // length. The key in "c" has no time and counts as 0, which gives a length of 0.
    std::string json = R"({
      "skeleton": {"x": -5, "y": 2, "width": 10, "height": 20},
      "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
      "skins": {"default": {}, "blue": {}},
      "events": {"hit": {"int": 3, "float": 0.25, "string": "a"}},
      "animations": {
        "a": {"events": [{"time": 0.7, "name": "hit", "int": 9}, {"time": 0.1, "name": "hit"}]},
        "b": {"deform": {"default": {"s": {"m": [{"time": 1.25, "vertices": [0, 1]}]}}}},
        "c": {"bones": {"root": {"rotate": [{"value": 10}]}}}
      }})";
    auto result = velk::parseSkeletonJson(json, "fx/thing.json");
    ASSERT_TRUE(result) << result.error;
    const auto& data = *result.data;
    EXPECT_EQ(data.shortName, "thing");
    EXPECT_TRUE(data.hasBounds);
    EXPECT_FLOAT_EQ(data.x, -5.f);
    EXPECT_FLOAT_EQ(data.height, 20.f);
    EXPECT_EQ(data.skins, (std::vector<std::string>{"default", "blue"}));
    EXPECT_TRUE(data.hasSkin("blue"));
    struct Case { const char* name; float duration; };
    for (Case c : {Case{"a", 0.7f}, Case{"b", 1.25f}, Case{"c", 0.f}}) {
        ASSERT_NE(data.findAnimation(c.name), nullptr) << c.name;
        EXPECT_FLOAT_EQ(data.findAnimation(c.name)->duration, c.duration) << c.name;
    }
    // After sorting, the key at 0.1 is first and takes its int from the event table. The key at
    // 0.7 replaces the int with 9 but still inherits "a" and 0.25, so defaults are applied field
    // by field.
    const auto& keys = data.findAnimation("a")->events;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys[0].time, 0.1f);  // sorted by time
    EXPECT_EQ(keys[0].data.intValue, 3);  // the table's default
    EXPECT_EQ(keys[1].data.intValue, 9);  // the key's own value
    EXPECT_EQ(keys[1].data.stringValue, "a");
    EXPECT_FLOAT_EQ(keys[1].data.floatValue, 0.25f);
}

// Each text breaks one rule, and the error must carry both the file name and a reason that points
// at the offending part.
TEST(SkeletonDataTest, MalformedFilesSayWhy) {
    struct Case { const char* text; const char* reason; };
    for (Case c : {Case{"{\"skeleton\": ", "not valid JSON"},
                   Case{"[1, 2]", "not an object"},
                   Case{R"({"bones": {"name": "root"}})", "'bones' is not an array"},
                   Case{R"({"bones": [{"name": "a", "parent": "zz"}]})", "unknown parent 'zz'"},
                   Case{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "unknown bone 'b'"},
                   Case{R"({"animations": {"run": 3}})", "animation 'run' is not an object"},
                   Case{R"({"skeleton": {"width": "wide", "height": 3}})", "'width' is not a number"},
                   Case{R"({"skins": 7})", "'skins'"}}) {
        auto result = velk::parseSkeletonJson(c.text, "bad.json");
        EXPECT_FALSE(result) << c.text;
        EXPECT_NE(result.error.find("bad.json"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.text << " -> " << result.error;
    }
    // An unknown event name is not fatal, unlike the cases above: the key is dropped, a line is
    // logged and the rest of the file loads. The capture must exist before the parse to see that
    // line.
    engine::LogCapture capture;
    auto result = velk::parseSkeletonJson(R"({"animations": {"a": {"events": [{"time": 1, "name": "nope"}]}}})", "w.json");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.data->findAnimation("a")->events.empty());
    EXPECT_TRUE(capture.contains("unknown event 'nope'"));
}

// Walk is 1 s long with step keys at 0.4 and 0.9. The trailing comments give the track time after
// each step, and a key fires once, in the step that passes it.
TEST_F(SkeletonTest, EventFiresInTheStepThatCrossesItsTimeAndEachLoopCompletes) {
    auto node = hero();
    ASSERT_TRUE(node->hasSkeletonData());
    ASSERT_FLOAT_EQ(node->getAnimationDuration("walk"), 1.f);
    ASSERT_NE(node->setAnimation(0, "walk", true), nullptr);
    EXPECT_TRUE(take().empty());  // listeners run inside a step only
    step(0.39f);
    EXPECT_EQ(take(), (Lines{"start:walk"}));
    step(0.02f);  // crosses 0.4
    EXPECT_EQ(take(), (Lines{"event:walk:step"}));
    EXPECT_EQ(events.back().intValue, 2);
    EXPECT_EQ(events.back().stringValue, "dust");
    step(0.48f);  // 0.89
    EXPECT_TRUE(take().empty());
    step(0.02f);  // 0.91
    EXPECT_EQ(take(), (Lines{"event:walk:step"}));
    EXPECT_EQ(events.back().stringValue, "right");
    step(0.08f);  // 0.99
    EXPECT_TRUE(take().empty());
    step(0.02f);  // 1.01: first loop completes
    EXPECT_EQ(take(), (Lines{"complete:walk"}));
    EXPECT_EQ(events.back().loopCount, 1);
    step(1.0f);  // 2.01: the second loop's keys and completion
    EXPECT_EQ(take(), (Lines{"event:walk:step", "event:walk:step", "complete:walk"}));
    EXPECT_EQ(events.back().loopCount, 2);
    // The track goes from 2.01 to 4.51, passing keys at 2.4 and 2.9, the end at 3, keys at 3.4 and
    // 3.9, the end at 4 and the key at 4.4. That makes seven lines, with each completion between
    // the keys of its own loop and the next.
    step(2.5f);  // one long frame still reports every loop in order
    EXPECT_EQ(take(), (Lines{"event:walk:step", "event:walk:step", "complete:walk", "event:walk:step",
                             "event:walk:step", "complete:walk", "event:walk:step"}));
}

// Jump has its land key at 0.5 and lasts 0.6, although no event sits at the end.
TEST_F(SkeletonTest, SinglePlayCompletesOnceAtItsLengthAndHoldsItsPose) {
    auto node = hero();
    node->setAnimation(0, "jump", false);
    step(0.49f);
    EXPECT_EQ(take(), (Lines{"start:jump"}));
    step(0.02f);
    EXPECT_EQ(take(), (Lines{"event:jump:land"}));
    EXPECT_FLOAT_EQ(events.back().floatValue, 1.5f);
    step(0.08f);  // 0.59
    EXPECT_TRUE(take().empty());
    step(0.02f);  // 0.61 > 0.6, the colour key sets the length
    EXPECT_EQ(take(), (Lines{"complete:jump"}));
    // A finished single play stays current on its track. It neither completes again nor leaves the
    // track empty, which is what the last check relies on.
    advance(3.f);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "jump");
}

// Idle lasts 0.5 with a key at 0. That key belongs to the start of each loop, so at the boundary
// it comes after the completion of the loop before. Steps of 0.25 add up to 0.5 exactly in
// floating point, so the boundary is hit and not merely passed.
TEST_F(SkeletonTest, KeyAtZeroFiresFirstThenAfterEveryLoopCompletion) {
    auto node = hero();
    node->setAnimation(0, "idle", true);
    step(0.25f);
    EXPECT_EQ(take(), (Lines{"start:idle", "event:idle:step"}));
    step(0.25f);  // exactly 0.5: completes, the next loop's key follows
    EXPECT_EQ(take(), (Lines{"complete:idle", "event:idle:step"}));
    step(0.1f);
    EXPECT_TRUE(take().empty());
}

// Covers the three ways a queued entry gets its start time, using tracks 0 and 1.
TEST_F(SkeletonTest, QueuedAnimationsStartAtTheRightTime) {
    auto node = hero();
    // After a single play: at its end.
    node->setAnimation(0, "jump", false);
    auto walk = node->addAnimation(0, "walk", true);
    ASSERT_NE(walk, nullptr);
    // No delay was passed, so the entry waits for the length of the jump before it.
    EXPECT_FLOAT_EQ(walk->getDelay(), 0.6f);
    step(0.59f);
    EXPECT_EQ(take(), (Lines{"start:jump", "event:jump:land"}));
    step(0.02f);
    // Without a mix between the two, the old entry is interrupted and ended in the same step that
    // starts the new one. The track was at 0.59 and moves to 0.61, leaving 0.01 for walk.
    EXPECT_EQ(take(), (Lines{"complete:jump", "interrupt:jump", "end:jump", "start:walk"}));
    EXPECT_TRUE(walk->isCurrent());
    EXPECT_NEAR(walk->getTrackTime(), 0.01f, 1e-5f);  // the rest of the frame ran on it
    step(0.385f);  // walk at 0.395
    EXPECT_TRUE(take().empty());
    step(0.01f);
    EXPECT_EQ(take(), (Lines{"event:walk:step"}));

    // After a loop, with a positive delay: that long after the loop started.
    node->setAnimation(0, "walk", true);
    node->addAnimation(0, "jump", false, 0.3f);
    take();
    step(0.29f);
    // The interrupt and end belong to the earlier walk, the start to the new one. It is at 0.29
    // here, just short of the 0.3 delay, and the next step takes it to 0.31.
    EXPECT_EQ(take(), (Lines{"interrupt:walk", "end:walk", "start:walk"}));
    step(0.02f);
    EXPECT_EQ(take(), (Lines{"interrupt:walk", "end:walk", "start:jump"}));

    // After a loop with no delay: the end of the loop running then.
    node->setAnimation(1, "walk", true);
    step(1.5f);
    take();
    // Walk on track 1 is at 1.5, in its second loop, so idle is due at 2.0. The next steps reach
    // 1.99 and 2.01.
    node->addAnimation(1, "idle", false);
    step(0.49f);  // walk at 1.99
    // Walk still fires its own keys in this step, so only lines about idle are ruled out.
    for (const auto& line : take()) EXPECT_EQ(line.find(":idle"), std::string::npos) << line;
    step(0.02f);
    auto lines = take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "start:idle"), lines.end());
}

// If walk's clock ran during the delay, the first step would take it to 0.85 and past the key at
// 0.4. Since it waits 0.5, walk stands at 0.35 and then at 0.45.
TEST_F(SkeletonTest, DelayOnAnEmptyTrackHoldsTheClock) {
    auto node = hero();
    node->addAnimation(0, "walk", false, 0.5f);
    step(0.85f);  // walk at 0.35
    EXPECT_EQ(take(), (Lines{"start:walk"}));
    step(0.1f);
    EXPECT_EQ(take(), (Lines{"event:walk:step"}));
}

// A failed set or add returns null and must not disturb what is playing: walk still starts and
// reaches its key at 0.4 afterwards. An unknown skin is likewise refused.
TEST_F(SkeletonTest, MissingAnimationIsAnErrorAndLeavesTheTrack) {
    auto node = hero();
    node->setAnimation(0, "walk", true);
    engine::LogCapture capture;
    EXPECT_EQ(node->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "fly", true), nullptr);
    EXPECT_TRUE(capture.contains("no animation 'fly'"));
    EXPECT_FALSE(node->hasAnimation("fly"));
    EXPECT_EQ(node->findAnimation("fly"), nullptr);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("fly"), 0.f);
    step(0.5f);
    EXPECT_EQ(take(), (Lines{"start:walk", "event:walk:step"}));
    EXPECT_FALSE(node->setSkin("green"));
    EXPECT_TRUE(node->setSkin("red"));
    EXPECT_EQ(node->getSkin(), "red");
}

// With no skeleton data there is nothing to check names against, so any animation or skin is
// accepted and a scene's sequence of events still runs to its end.
TEST_F(SkeletonTest, WithoutAFileEveryAnimationPlaysForTheDefaultLength) {
    engine::LogCapture capture;
    auto node = hero("velk/nowhere/bird.json");
    // A second request for the same missing file, with other atlas and texture names, must not log
    // again.
    auto again = SpineCache::getInstance()->getSpine("velk/nowhere/bird.json", "a", "b", 1.f);
    EXPECT_FALSE(node->hasSkeletonData());
    size_t mentions = 0;
    for (const auto& line : capture.lines()) mentions += line.find("velk/nowhere/bird.json") != std::string::npos;
    EXPECT_EQ(mentions, 1u);  // logged once
    EXPECT_TRUE(node->hasAnimation("anything"));
    EXPECT_FLOAT_EQ(node->getAnimationDuration("in"), SkeletonNode::DEFAULT_ANIMATION_SEC);
    EXPECT_TRUE(node->setSkin("pink"));
    ASSERT_NE(node->setAnimation(0, "in", false), nullptr);
    node->addAnimation(0, "stop_animation", true);
    // The total of 0.99 stops just short of the default length, and the next step reaches 1.01.
    // The queued animation then has 0.01 on its clock, so a further second completes it too.
    advance(0.99f, 0.33f);
    EXPECT_EQ(take(), (Lines{"start:in"}));
    step(0.02f);
    EXPECT_EQ(take(), (Lines{"complete:in", "interrupt:in", "end:in", "start:stop_animation"}));
    step(1.f);
    EXPECT_EQ(take(), (Lines{"complete:stop_animation"}));
    EXPECT_EQ(node->getContentSize(), SkeletonNode::DEFAULT_SIZE);
}

// A file that exists but does not parse ends up like a missing one, with the reason logged. The
// failure is not cached, and playback uses the default length.
TEST_F(SkeletonTest, MalformedFileLogsAndGivesADefaultSkeleton) {
    engine::LogCapture capture;
    auto node = hero("velk/broken.json");
    EXPECT_TRUE(capture.contains("velk/broken.json: not valid JSON"));
    EXPECT_FALSE(node->hasSkeletonData());
    EXPECT_FALSE(SpineCache::getInstance()->isCached("velk/broken.json", "velk/hero.atlas", "velk/hero.png"));
    node->setAnimation(0, "run", true);
    step(1.f);
    EXPECT_EQ(take(), (Lines{"start:run", "complete:run"}));
}

// The path asked for ends in .skel, yet the node has real data and knows "walk", so it did not
// fall back to a default skeleton.
TEST_F(SkeletonTest, BinaryNameIsServedByTheJsonBesideIt) {
    auto node = hero("velk/hero.skel");
    EXPECT_TRUE(node->hasSkeletonData());
    EXPECT_TRUE(node->hasAnimation("walk"));
}

// With a mix, interrupt and end come apart. The fade takes 0.2: after 0.15 walk is only
// interrupted, and after 0.21 it has ended.
TEST_F(SkeletonTest, ReplacementWithAMixEndsTheOldOneWhenTheFadeIsOver) {
    auto node = hero();
    node->setMix("walk", "jump", 0.2f);
    node->setAnimation(0, "walk", true);
    step(0.1f);
    take();
    node->setAnimation(0, "jump", false);
    step(0.15f);
    EXPECT_EQ(take(), (Lines{"interrupt:walk", "start:jump"}));  // walk's key at 0.4 is muted while it fades
    step(0.06f);
    EXPECT_EQ(take(), (Lines{"end:walk"}));
}

TEST_F(SkeletonTest, TimeScaleAndPauseChangeTheClock) {
    auto node = hero();
    node->setTimeScale(2.f);
    node->setAnimation(0, "walk", false);
    step(0.19f);
    take();
    step(0.02f);  // 0.42 of animation time
    EXPECT_EQ(take(), (Lines{"event:walk:step"}));
    node->pause();
    step(5.f);
    EXPECT_TRUE(take().empty());
    node->resume();
    step(0.3f);
    EXPECT_EQ(take(), (Lines{"event:walk:step", "complete:walk"}));
}

// Listeners run in the middle of an update, so the node has to cope with its track being replaced,
// its own removal, and an exception.
TEST_F(SkeletonTest, ListenersMayRestartTheNodeRemoveItOrThrow) {
    auto node = hero();
    int completions = 0;
    // The node stores this listener, so capturing a shared_ptr would make the node own itself and
    // never be freed. The weak pointer avoids that cycle.
    node->setCompleteListener([&, weak = std::weak_ptr<SkeletonNode>(node)](const SkeletonEvent& ev) {
        ++completions;
        if (auto self = weak.lock(); self && ev.animation == "jump") self->setAnimation(0, "idle", false);
    });
    std::vector<std::string> errors;
    // A listener's exception arrives here as text, and the update goes on: the same step still
    // completes jump and starts idle.
    engine::setErrorHandler([&](const std::string& where, const std::string& what) { errors.push_back(where + what); });
    node->setStartListener([](const SkeletonEvent& ev) {
        if (ev.animation == "jump") throw std::runtime_error("boom");
    });
    node->setAnimation(0, "jump", false);
    // This one step runs the whole 0.6 of jump: the start listener throws, then the completion
    // listener puts idle on the track. Idle's key at 0 has not fired yet, which lets the listener
    // set below catch it.
    step(0.7f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "idle");
    node->setEventListener([&](const SkeletonEvent&) { node->removeFromParent(); });
    step(0.1f);  // idle's key at 0 removes the node mid-update
    EXPECT_EQ(node->getParent(), nullptr);
    node.reset();
    step(1.f);
    // Only jump completed. Idle was cut off when its node left the scene, and the further second
    // brings no more events.
    EXPECT_EQ(completions, 1);
    engine::setErrorHandler(nullptr);
}

// The load scale goes into the size and the anchor, not into the node's own scale: at 0.5 the X
// scale still reads 1. Flipping only changes the sign of that X scale.
TEST_F(SkeletonTest, PlacementFollowsTheFileBoundsAndScale) {
    auto node = SpineCache::getInstance()->getSpine("velk/hero.json", "a", "b", 0.5f);
    EXPECT_EQ(node->getContentSize(), engine::Size(40.f, 60.f));
    EXPECT_TRUE(node->getAnchorPointInPoints().fuzzyEquals({20.f, 5.f}));  // the skeleton origin
    node->setFlippedX(true);
    EXPECT_TRUE(node->isFlippedX());
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.f);
    node->setFlippedX(false);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    node->setColor({180, 180, 180});
    scene->addChild(node);
    // A step of zero length draws a frame without moving any animation on.
    step(0.f);
    EXPECT_EQ(director->getRenderer()->lastFrameStats().drawCalls, 1u);  // its placeholder box
    EXPECT_EQ(node->getAnimationNames(), (std::vector<std::string>{"idle", "jump", "walk"}));
}

// Requests for a file already being loaded each get their own answer, and a failed load answers
// with false and leaves nothing in the cache.
TEST_F(SkeletonTest, AsyncLoadCachesThenCallsBackOnceOnTheMainThread) {
    auto* cache = SpineCache::getInstance();
    std::vector<bool> replies;
    cache->loadSpineAsync("velk/hero.json", "velk/hero.atlas", "velk/hero.png", [&](bool ok) { replies.push_back(ok); });
    cache->loadSpineAsync("velk/hero.json", "velk/hero.atlas", "velk/hero.png", [&](bool ok) { replies.push_back(ok); });
    cache->loadSpineAsync("velk/missing.json", "x", "y", [&](bool ok) { replies.push_back(ok); });
    EXPECT_TRUE(replies.empty());
    // The number of frames a load takes is not fixed, so the loop pumps empty steps until all
    // three answers are in. The upper bound turns a lost callback into a failed assert instead of
    // an endless wait.
    for (int i = 0; i < 1000000 && replies.size() < 3; ++i) step(0.f);
    ASSERT_EQ(replies.size(), 3u);
    // Only the number of successes is checked, because the order in which different files finish
    // is not part of the contract.
    EXPECT_EQ(std::count(replies.begin(), replies.end(), true), 2);
    EXPECT_TRUE(cache->isCached("velk/hero.json", "velk/hero.atlas", "velk/hero.png"));
    EXPECT_FALSE(cache->isCached("velk/missing.json", "x", "y"));

    replies.clear();
    cache->loadSpineAsync("velk/hero.json", "velk/hero.atlas", "velk/hero.png", [&](bool ok) { replies.push_back(ok); });
    EXPECT_TRUE(replies.empty());  // never at once, even when cached
    step(0.f);
    EXPECT_EQ(replies, (std::vector<bool>{true}));

    cache->unloadSpine("velk/hero.json", "velk/hero.atlas", "velk/hero.png");
    EXPECT_FALSE(cache->isCached("velk/hero.json", "velk/hero.atlas", "velk/hero.png"));
    EXPECT_EQ(cache->cachedCount(), 0u);
}

// Callers may wait on the callback, so an unload must not swallow it. The loaded result is
// discarded, though, or the unload would be undone when the load finishes.
TEST_F(SkeletonTest, UnloadDuringALoadStillAnswersButKeepsNothing) {
    auto* cache = SpineCache::getInstance();
    int replies = 0;
    cache->loadSpineAsync("velk/hero.json", "a", "b", [&](bool) { ++replies; });
    // No step has run since the request, so its callback is still outstanding here.
    cache->unloadSpine("velk/hero.json", "a", "b");
    for (int i = 0; i < 1000000 && replies == 0; ++i) step(0.f);
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(cache->isCached("velk/hero.json", "a", "b"));
}

}  // namespace
