// The demo scene the executable shows: its popup opens through the popup
// manager, the back key closes it, and a window resized to another shape shows
// what a start at that size shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/data/UserData.h"
#include "app/test/DemoScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/Log.h"
#include "engine/input/SdlInput.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/engine/Input.h"

using app::AdministrateFrame;
using app::DemoScene;

namespace {

class DemoSceneTest : public testing_support::AppTest {
protected:
    std::shared_ptr<DemoScene> startDemo() {
        auto demo = DemoScene::create();
        director->replaceScene(demo);
        step(0.f);
        return demo;
    }
    engine::Node::Ptr openPopup(const std::shared_ptr<DemoScene>& demo) {
        advance(DemoScene::POPUP_DELAY_SEC + 0.5f);
        return demo->getChildByName(DemoScene::POPUP_NAME);
    }
};

// Every node under `node`, depth first: its kind, position and size.
void describe(const engine::Node& node, std::ostringstream& out, int depth = 0) {
    out << std::string(depth * 2, ' ') << typeid(node).name() << " at " << node.getPositionX() << ","
        << node.getPositionY() << " size " << node.getContentSize().width << "x" << node.getContentSize().height << "\n";
    for (const auto& child : node.getChildren()) describe(*child, out, depth + 1);
}
std::string layoutOf(const engine::Node::Ptr& node) {
    std::ostringstream out;
    if (node) describe(*node, out);
    return out.str();
}

TEST_F(DemoSceneTest, TheBackKeyClosesTheOpenPopup) {
    auto demo = startDemo();
    auto popup = openPopup(demo);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(AdministrateFrame::getInstance()->getTab(), std::vector<std::string>{DemoScene::POPUP_NAME});

    testing_support::pressBack();
    advance(1.f);
    EXPECT_TRUE(AdministrateFrame::getInstance()->getTab().empty());
    EXPECT_EQ(demo->getChildByName(DemoScene::POPUP_NAME), nullptr);
    testing_support::pressBack();  // nothing open: the demo keeps running
    EXPECT_EQ(director->getRunningScene(), demo);
}

TEST_F(DemoSceneTest, EscapeInTheRunningGameClosesThePopup) {
    engine::LogCapture log;  // the run's closing line on the missing art
    engine::Application app;
    app.setEventHook([](const SDL_Event& event) {
        auto* d = engine::Director::getInstance();
        return engine::translateSdlEvent(event, *d->getEventDispatcher(), *d);
    });
    engine::AppOptions options;
    options.headless = true;
    options.frames = 200;
    int tabAtEscape = -1;
    ASSERT_EQ(app.run(options, [&] {
        auto demo = DemoScene::create();
        director->replaceScene(demo);
        // Escape as the keyboard sends it, once the popup has opened.
        demo->runAction(engine::Sequence::create(
            engine::DelayTime::create(DemoScene::POPUP_DELAY_SEC + 0.5f), engine::CallFunc::create([&] {
                tabAtEscape = int(AdministrateFrame::getInstance()->getTab().size());
                for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                    SDL_Event key{};
                    key.type = type;
                    key.key.keysym.sym = SDLK_ESCAPE;
                    SDL_PushEvent(&key);
                }
            })));
    }), 0);
    EXPECT_EQ(tabAtEscape, 1);
    EXPECT_TRUE(AdministrateFrame::getInstance()->getTab().empty());
}

TEST_F(DemoSceneTest, AResizeToAnotherShapeLaysOutAsAStartAtThatSize) {
    auto demo = startDemo();
    auto popup = openPopup(demo);
    ASSERT_NE(popup, nullptr);

    auto nameBox = [&] { return demo->getChildByName("demoContent")->getChildByName<engine::EditBox>("nameBox"); };
    ASSERT_TRUE(nameBox());
    nameBox()->setText("Rosa");

    director->setFrameSize({1000, 1000});
    const engine::Size visible = director->getVisibleSize();
    EXPECT_EQ(nameBox()->getText(), "Rosa") << "what was typed stays";
    nameBox()->setText("");
    ASSERT_EQ(visible, engine::Size(1334, 1334));
    auto freshStart = DemoScene::create();
    EXPECT_EQ(layoutOf(demo->getChildByName("demoContent")), layoutOf(freshStart->getChildByName("demoContent")));

    // The popup and its dim layer sit over the whole new canvas, the popup's content at its centre.
    auto content = std::static_pointer_cast<app::PopupView>(popup)->getContentNode();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
    EXPECT_EQ(popup->getContentSize(), visible);
    auto [layer, count] = AdministrateFrame::getInstance()->getLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), visible);
}

}  // namespace
