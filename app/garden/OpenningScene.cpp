/*
 * Plays a scripted intro from a queue of commands and then asks for the garden scene. The first
 * onEnter builds the nodes and starts runCommand; the command being run stays at the front of
 * m_cmConfig until nextCommand pops it and calls runCommand again, and an empty queue ends in
 * runScene. A talk line moves on by a timed action on the scene, a name request by the reply to
 * the name update. Both hold the scene weakly, so a reply that comes after the scene has gone does
 * not move the queue.
 */
#include "app/garden/OpenningScene.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/language/Language.h"
#include "app/seams/GameServer.h"
#include "app/utils/RichTextEx.h"
#include "app/utils/utils.h"
#include "app/utils/utils_garden.h"
#include "engine/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

constexpr const char* TEXT_COLOUR = "<#4F1207>";
constexpr const char* NAME_COLOUR = "<#1a7dba>";
constexpr float BIRD_TIME_SCALE = 2.f;
constexpr float WAIT_SPINE_SCALE = 1.5f;
constexpr float WAIT_TIME_SCALE = 1.5f;
constexpr float LINE_SPACING = 5.f;

std::string withName(std::string line, const std::string& name) { return utils::replaceAll(std::move(line), "%s", name); }

}  // namespace

std::shared_ptr<OpenningScene> OpenningScene::create() {
    auto scene = std::make_shared<OpenningScene>();
    Game::current().attachScreen(scene, scene);
    return scene;
}

// The talk lines are looked up here, so a language change after construction leaves the queued
// ones as they are.
OpenningScene::OpenningScene() : m_cmConfig(defaultCommands()) { setName(NAME); }

std::deque<OpenningScene::Command> OpenningScene::defaultCommands() {
    return {{"talk", 2.f, Language::getLocalString("OpenningScene_talk1")},
            {"talk", 2.f, Language::getLocalString("OpenningScene_talk2")},
            {"talk", 3.5f, Language::getLocalString("OpenningScene_talk3")},
            {"talk", 3.5f, Language::getLocalString("OpenningScene_talk4")}};
}

// A scene can enter more than once; m_built keeps a later entry from adding the nodes twice and
// starting a second run of the queue.
void OpenningScene::onEnter() {
    engine::Scene::onEnter();
    if (m_built) return;
    m_built = true;
    if (auto curtain = LoadingLayer::current()) curtain->removeFromParent();
    // Set before the first line is shown, so an intro broken off midway still leaves the flag on.
    UserData::getInstance().setOpenningSigned(1);
    build();
    runCommand();
}

void OpenningScene::build() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre{screen.width / 2, screen.height / 2};
    auto background = engine::Sprite::create(BACKGROUND);
    background->setPosition(centre);
    addChild(background);

    const ResourceEntry bird = utils::getBirdSpineConfig(BIRD);
    m_bird = velk::SpineCache::getInstance()->getSpine(bird.arg(0), bird.arg(1), bird.arg(2), 1.f);
    if (m_bird) {
        m_bird->setSkin("default");
        m_bird->setTimeScale(BIRD_TIME_SCALE);
        m_bird->setAnimation(0, "loop", true);
        m_bird->setPosition(centre);
        addChild(m_bird);
    }

    m_talkNode = engine::Layer::create();
    m_talkNode->setContentSize({10.f, 10.f});
    m_talkNode->setPosition({0.f, 0.f});
    m_talkNode->setVisible(false);
    addChild(m_talkNode);
    m_talkBg = engine::Scale9Sprite::createWithSpriteFrameName(BUBBLE_FRAME);
    m_talkBg->setPreferredSize({44.f, 31.f});
    // The anchor is the middle of the bottom edge, so the bubble grows upwards and to both sides
    // while its foot stays BUBBLE_RAISE above the centre of the screen.
    m_talkBg->setAnchorPoint({0.5f, 0.f});
    m_talkBg->setPosition({centre.x, centre.y + BUBBLE_RAISE});
    m_talkNode->addChild(m_talkBg, Z_BUBBLE);
    m_talkDirIcon = engine::Sprite::create(POINTER);
    m_talkDirIcon->setFlippedX(false);
    m_talkDirIcon->setAnchorPoint({0.5f, 1.f});
    m_talkBg->addChild(m_talkDirIcon);
}

void OpenningScene::runCommand() {
    if (m_cmConfig.empty()) {
        runScene();
        return;
    }
    // A copy, as nextCommand pops the front entry and would leave a reference dangling.
    const Command command = m_cmConfig.front();
    if (command.cm == "talk") {
        showTalk(command.text);
        // With no delay the next command runs within this same call, and a following talk line
        // replaces this one at once.
        if (command.delay <= 0) {
            nextCommand();
            return;
        }
        std::weak_ptr<OpenningScene> weak = std::static_pointer_cast<OpenningScene>(shared_from_this());
        runAction(engine::Sequence::create(engine::DelayTime::create(command.delay), engine::CallFunc::create([weak] {
                                               if (auto self = weak.lock()) self->nextCommand();
                                           })));
    } else if (command.cm == "setname") {
        askName();
    } else {
        nextCommand();
    }
}

void OpenningScene::nextCommand() {
    if (!m_cmConfig.empty()) m_cmConfig.pop_front();
    runCommand();
}

void OpenningScene::showTalk(const std::string& text) {
    if (!m_talkNode || !m_talkBg) return;
    m_talkNode->setVisible(true);
    if (m_talkLabel) m_talkLabel->removeFromParent();
    // The line is encoded before the name goes in: the colour tags around the name must reach
    // RichTextEx as tags, while a "<" in the line or the name must show as a character.
    const std::string name = UserData::getInstance().getUserName();
    // The name and the line are the player's and the tables' text, never mark-up.
    const std::string markup = "<font Arial><30>" + std::string(TEXT_COLOUR) +
                               withName(RichTextEx::htmlEncode(text),
                                        NAME_COLOUR + RichTextEx::htmlEncode(name) + TEXT_COLOUR);
    // The bubble is measured on the plain line.
    auto plain = engine::Label::createWithSystemFont(withName(text, name), "Arial", LINE_FONT_SIZE, {LINE_WIDTH, 0});
    const engine::Size measured = plain->getContentSize();
    // Margins of 50 and 60 are added to the measured text, then the minimum applies: a 200 x 34
    // text gives max(370, 250) by max(100, 94), so 370 x 100, and a 350 x 102 text gives 400 x
    // 162.
    const engine::Size bubble{std::max(BUBBLE_MIN_WIDTH, measured.width + 50.f),
                              std::max(BUBBLE_MIN_HEIGHT, measured.height + 60.f)};
    m_talkBg->setPreferredSize(bubble);
    m_talkLabel = RichTextEx::create();
    m_talkLabel->setText(markup);
    m_talkLabel->setVerticalSpace(LINE_SPACING);
    m_talkLabel->setContentSize(measured);
    m_talkLabel->setAnchorPoint({0.5f, 0.5f});
    m_talkLabel->setPosition({bubble.width / 2 + 14.f, bubble.height / 2 + 10.f});
    m_talkBg->addChild(m_talkLabel);
    if (m_talkDirIcon) m_talkDirIcon->setPosition({bubble.width / 2, 10.f});
}

// The queue stands still on this command until done calls nextCommand.
void OpenningScene::askName() {
    UserData& user = UserData::getInstance();
    // With SKIP_NAME_WHEN_KNOWN off the test stops at its first operand, and the form opens
    // whatever the stored name is.
    if (SKIP_NAME_WHEN_KNOWN && user.getUserName() != "???") {
        nextCommand();
        return;
    }
    std::weak_ptr<OpenningScene> weak = std::static_pointer_cast<OpenningScene>(shared_from_this());
    engine::Value params = engine::Value::table();
    params.set("cb", PopupCallbacks::wrapWithArgument([weak](const engine::Value& entry) {
        auto self = weak.lock();
        if (!self) return;
        const std::string name = entry.get("name").asString();
        const engine::Value close = entry.get("close");
        self->showLoading();
        // A failed update keeps the name here all the same.
        auto done = [weak, name, close](const engine::Value&) {
            // The form closes and the name is stored even when the scene has gone while the server
            // was answering; only the overlay and the queue need the scene.
            PopupCallbacks::call(close);
            UserData::getInstance().setUserName(name);
            if (auto again = weak.lock()) {
                again->hideLoading();
                again->nextCommand();
            }
        };
        // done serves as both the success and the failure reply; with no server it runs at once,
        // so the queue goes on offline too.
        if (auto* server = Game::current().gameServer())
            server->updateUserName(name, done, done);
        else
            done(offlineFailure());
    }));
    AdministrateFrame::getInstance()->newBox(InputNamePanel::MODULE, shared_from_this(), params);
}

void OpenningScene::runScene() {
    MapFactory::getInstance()->init(std::nullopt, "normal");
    LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
}

void OpenningScene::showLoading() {
    // Taking down a standing overlay first keeps two calls from stacking two of them.
    hideLoading();
    showSceneWaitOverlay(*this, Z_WAIT);
    if (auto spine = getChildByName<velk::SkeletonNode>(WAIT_SPINE)) {
        spine->setScale(WAIT_SPINE_SCALE);
        spine->setTimeScale(WAIT_TIME_SCALE);
    }
}

void OpenningScene::hideLoading() { hideSceneWaitOverlay(*this); }

}  // namespace app
