// The garden map as the garden scene builds it, for the map tests: a scroll
// view over the map node, the registries (fresh with each test's game)
// initialised in the garden's order, a recording "GardenScene" receiver and a
// small fixture host for the element registry (open chapters, refused
// building parts, characters).
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/garden/MessageCenter.h"
#include "app/garden/story/StoryState.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/ElementHost.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/base/TiledMapManager.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"

namespace garden_test {

/// Keeps every message it is sent.
class RecordingReceiver : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const engine::Value& data) override {
        messages.emplace_back(message, data);
    }
    [[nodiscard]] int count(const std::string& message) const {
        int n = 0;
        for (const auto& m : messages) n += m.first == message;
        return n;
    }
    [[nodiscard]] const engine::Value* last(const std::string& message) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->first == message) return &it->second;
        return nullptr;
    }
    std::vector<std::pair<std::string, engine::Value>> messages;
};

/// A character standing at `position` (node point) with a flat footprint and one tap rectangle.
class TestBird : public testing_support::FakeCharacter {
public:
    engine::Vec2 position;
    engine::Rect touchRect;
    [[nodiscard]] engine::Vec2 getRegionLeftPos() const override { return position - engine::Vec2(45, 0); }
    [[nodiscard]] engine::Vec2 getRegionRightPos() const override { return position + engine::Vec2(45, 0); }
    [[nodiscard]] std::vector<engine::Rect> getTouchRects() const override { return {touchRect}; }
};

class FakeElementHost : public app::ElementHost {
public:
    int openChapter = 2;
    std::set<std::string> refused;  // ids whose building part is not loaded
    std::vector<std::string> effectsRun;
    [[nodiscard]] int getOpenChapterId() const override { return openChapter; }
    [[nodiscard]] bool checkBuildLoad(const std::string& id) const override { return refused.count(id) == 0; }
    [[nodiscard]] std::shared_ptr<app::GardenCharacter> createBird(const std::string&) override {
        return std::make_shared<TestBird>();
    }
    bool runBuildEffect(const std::string& name, const std::vector<std::shared_ptr<app::BaseElement>>&,
                        std::function<void()> done) override {
        if (name != "drop") return false;
        effectsRun.push_back(name);
        if (done) done();
        return true;
    }
};

class FakeStoryState : public app::StoryState {
public:
    bool inStory = false;
    [[nodiscard]] bool isInStory() const override { return inStory; }
};

class GardenMapTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        (void)gardenWorld();  // the garden's registries, without a scene
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/elements", true);
        host = std::make_shared<FakeElementHost>();
        app::ElementManager::getInstance()->setHost(host);
        receiver = std::make_shared<RecordingReceiver>();
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }

    /// The scroll view, map node, registry, walk grid, element layer and records, in the garden's order.
    void buildMap() {
        view = engine::ScrollView::create(director->getVisibleSize());
        view->setInnerContainerSize({app::GardenConfig::scrollViewWidth, app::GardenConfig::scrollViewHeight});
        view->setMinScale(0.1f);
        view->setMaxScale(2.f);
        scene->addChild(view);
        map = app::TiledMapLayer::create();
        view->addChild(map);
        auto* maps = app::TiledMapManager::getInstance();
        maps->init(map);
        app::PathfindManager::getInstance()->init();
        maps->addElementLayer(maps->getTileElementLayer());
        elements()->initData();
        elements()->init();
    }

    static app::ElementManager* elements() { return app::ElementManager::getInstance(); }
    static app::PathfindManager* paths() { return app::PathfindManager::getInstance(); }
    [[nodiscard]] static bool walkable(int col, int row) {
        return paths()->getBlocks().couldCross(app::WalkGrid::indexOf({col, row}));
    }

    // The fixture's art is absent and some fixture files are broken on purpose: the lines are
    // kept, and shown only when a test fails.
    engine::LogCapture log;
    std::shared_ptr<FakeElementHost> host;
    std::shared_ptr<RecordingReceiver> receiver;
    std::shared_ptr<engine::ScrollView> view;
    std::shared_ptr<app::TiledMapLayer> map;
};

}  // namespace garden_test
