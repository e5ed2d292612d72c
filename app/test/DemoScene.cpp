/*
 * Runs a scene that exercises engine nodes and opens one popup after a short delay.
 * showDemoScene() loads the tables, sounds and garden data first, because the scene and its popups
 * draw on them, then hands the scene from create() to the director. create() lays the nodes out,
 * listens for canvas changes and starts the timer; layOut() runs again on each change and rebuilds
 * everything below one content node. With the demoPopup switch on, the timer first registers a
 * player and a device, and either outcome ends in openDemoPopup().
 */
#include "app/test/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/data/MapFactory.h"
#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/garden/GardenManager.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/ModuleRegistry.h"
#include "app/common/popupview/NewBox.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/RafflePanel.h"
#include "app/network/ServerManager.h"
#include "app/network/ServerProxy.h"
#include "app/language/Language.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/DrawNode.h"
#include "engine/ui/EditBox.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/ListView.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/ui/RichText.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"
#include "velk/SoundPlayer.h"

namespace app {
namespace {

// A filled rounded square, for widgets when no art is packaged.
std::shared_ptr<engine::Texture2D> makeRoundedTexture(int side, const engine::Color4B& color) {
    // Four bytes a pixel, row after row. The corner radius is a third of the side, 16 for a side
    // of 48, which matches the slices of 16 that the widgets below cut from it.
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    float radius = side / 3.f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the pixel's centre to the inner square whose corners are the centres
            // of the arcs, zero within its span. With side 48, pixel (0,0) gets dx = dy = 15.5,
            // and (24,0) gets dx 0 and dy 15.5.
            float dx = std::max({radius - x - 0.5f, x + 0.5f - (side - radius), 0.f});
            float dy = std::max({radius - y - 0.5f, y + 0.5f - (side - radius), 0.f});
            // Coverage falls from 1 to 0 over one pixel at the rim, which smooths it. Pixel (0,0)
            // lies 21.9 from the arc's centre, so 16 - 21.9 + 0.5 is clamped to 0; (24,0) gives 16
            // - 15.5 + 0.5 = 1.
            float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = static_cast<uint8_t>(color.a * inside);
        }
    return engine::Texture2D::create(side, side, std::move(pixels), "demo-rounded");
}

// The popup the demo opens: its own, or in a development build the one the switch "demoPopup"
// names, with the JSON of "demoPopupParams" (so that any popup can be looked at in a screenshot).
std::pair<std::string, engine::Value> demoPopup() {
    if (!isDemoSceneSwitched()) return {DemoScene::POPUP_NAME, engine::Value::table()};
    const std::string name = velk::AppGameConfig::GetDemoPopup();
    const std::string json = velk::AppGameConfig::GetDemoPopupParams();
    // No parameters means a nil value here, not the empty table that the demo's own popup gets.
    if (json.empty()) return {name, engine::Value()};
    auto parsed = engine::Value::parseJson(json);
    // A parse error is only logged: the popup still opens, with whatever value the failed parse
    // left.
    if (!parsed) engine::logError("demoPopupParams is not JSON: ", parsed.error);
    return {name, parsed.value};
}

/// The demo's popup, after the lives switch; the raffle switch rolls once the raffle is ready.
void openDemoPopup(const std::weak_ptr<DemoScene>& weak) {
    auto self = weak.lock();
    if (!self) return;
    // A switch that does not read as a number leaves the lives untouched. They are set before
    // newBox(), so the popup is built with them in place.
    if (auto lives = engine::Value(velk::AppGameConfig::GetDemoLives()).toNumber()) {
        UserData::getInstance().setLife(*lives);
        UserData::getInstance().setTimeStamp(utils::now() * 1000.0);
    }
    const auto [name, params] = demoPopup();
    auto popup = AdministrateFrame::getInstance()->newBox(name, self, params);
    const auto rolls = engine::Value(velk::AppGameConfig::GetDemoRaffleRolls()).toNumber();
    auto raffle = std::dynamic_pointer_cast<RafflePanel>(popup);
    if (!raffle || !rolls || *rolls < 1) return;
    // Each roll waits for the last one's reply (its wait overlay gone).
    auto left = std::make_shared<int>(static_cast<int>(*rolls));
    std::weak_ptr<RafflePanel> weakRaffle = raffle;
    self->schedule([weakRaffle, left](float) {
        auto panel = weakRaffle.lock();
        // A tick that finds the panel busy uses up no roll; the next one, half a second later,
        // tries again. With 3 rolls, left goes 3, 2, 1, 0, and later ticks do nothing.
        if (!panel || *left <= 0 || !panel->isReady() || panel->getChildByName("TipLoading")) return;
        panel->rollNormal(panel->btnAgain ? nullptr : panel->rollRow());
        --*left;
    }, 0.5f, "demoRaffleRolls");
}

// layOut() finds the content and the edit box of the previous layout by these names.
constexpr const char* CONTENT_NAME = "demoContent";
constexpr const char* NAME_BOX = "nameBox";

}  // namespace

void registerTestModules(ModuleRegistry& registry) {
    registry.registerPopup(DemoScene::POPUP_NAME, [](const engine::Value&) {
        return NewBox::create({.name = "Welcome!", .bg = "demo_panel.png", .titlePos = {330, 140}});
    });
}

std::shared_ptr<DemoScene> DemoScene::create() {
    using namespace engine;
    auto scene = std::make_shared<DemoScene>();
    loadPreviewSheets();  // the popups it opens draw from the garden's sheets
    Game::current().attachScreen(scene, scene);
    scene->layOut();
    utils::registerKeyBack(scene);
    auto relayout = EventListenerCustom::create(Director::CANVAS_RESIZED_EVENT, [raw = scene.get()](EventCustom*) {
        raw->layOut();  // bound to the scene: it ends with it
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(relayout, scene.get());

    // A popup through the popup manager: it opens with its animation over the dimmed
    // screen two seconds in, and its close button (or the back key) closes it.
    std::weak_ptr<DemoScene> weak = scene;
    // The scene runs this action, so the callback holds the scene weakly; a strong pointer would
    // be a cycle until the action ends.
    scene->runAction(Sequence::create({DelayTime::create(POPUP_DELAY_SEC), CallFunc::create([weak] {
        if (!weak.lock()) return;
        if (!isDemoSceneSwitched()) {
            openDemoPopup(weak);
            return;
        }
        // A popup that talks to the game server finds the player registered with the stand-in.
        auto& user = UserData::getInstance();
        // init() runs before the id is read, and an id that is already there is kept.
        user.init();
        if (user.getGameUUID().empty()) user.setGameUUID("demo-player");
        // and signed in with the cloud stand-in (boards and avatars ask it).
        auto signInThenOpen = [weak](const engine::Value&) {
            // Success and failure both open the popup; on success the token is stored first, so
            // that the popup can find it.
            network::ServerManager::registerDevice(
                [weak](const engine::Value& reply) {
                    UserData::getInstance().setToken(reply.get("token"));
                    openDemoPopup(weak);
                },
                [weak](const engine::Value&) { openDemoPopup(weak); });
        };
        // A failed account registration skips the device step and opens the popup straight away.
        network::ServerProxy::regAccount(signInThenOpen, [weak](const engine::Value&) { openDemoPopup(weak); });
    })}));
    return scene;
}

void DemoScene::onKeyback() { AdministrateFrame::getInstance()->onKeyback(); }

// Runs from create() and after each canvas resize. Everything goes below one content node, so
// dropping that node clears the old widgets together with their actions before new ones are made.
void DemoScene::layOut() {
    using namespace engine;
    Size visible = Director::getInstance()->getVisibleSize();
    // What the player typed survives a new layout.
    std::string typedName;
    if (auto old = getChildByName(CONTENT_NAME)) {
        // Read before the removal below, since the box goes with its parent. On the first layout
        // there is no old content and the name stays empty.
        if (auto box = old->getChildByName<EditBox>(NAME_BOX)) typedName = box->getText();
        old->removeFromParent();
    }
    auto content = Node::create();
    content->setContentSize(visible);
    addChild(content, 0, CONTENT_NAME);
    content->addChild(LayerColor::create({34, 78, 52, 255}));

    // A path of flower beds along the bottom, each bobbing on an eased loop.
    for (int i = 0; i < 5; ++i) {
        auto bed = LayerColor::create({uint8_t(150 + i * 20), uint8_t(90 + i * 10), 60, 255}, 180, 90);
        bed->setPosition(80.f + i * 240.f, 60.f);
        // The two delays of a bed add up to 0.8 s, so every loop lasts 2.4 s and the beds keep
        // their stagger: bed 3 waits 0.6 s, moves for 1.6 s and waits 0.2 s. The two moves cancel
        // out, so no bed drifts. A sixth bed would make the last delay negative.
        bed->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(0.2f * i), EaseSineInOut::create(MoveBy::create(0.8f, {0, 12})),
             EaseSineInOut::create(MoveBy::create(0.8f, {0, -12})), DelayTime::create(0.8f - 0.2f * i)})));
        content->addChild(bed);
    }

    // A turning pinwheel: nested, rotated and scaled nodes whose colour cascades.
    auto pinwheel = Node::create();
    pinwheel->setPosition(visible.width / 2, visible.height / 2 + 60);
    // The tint passes down only through nodes with this flag, so the arms between the hub and the
    // petals set it too.
    pinwheel->setCascadeColorEnabled(true);
    pinwheel->setColor({255, 230, 200});
    content->addChild(pinwheel);
    const Color4B petals[] = {{235, 90, 120, 255}, {250, 200, 70, 255}, {120, 170, 240, 255}, {240, 240, 240, 255}};
    for (int i = 0; i < 4; ++i) {
        auto arm = Node::create();
        arm->setRotation(i * 90.f);
        arm->setCascadeColorEnabled(true);
        auto petal = LayerColor::create(petals[i], 160, 60);
        petal->setPosition(20, -30);
        auto tip = LayerColor::create({255, 255, 255, 200}, 40, 40);
        tip->setPosition(150, 10);
        tip->setRotation(45);
        tip->setScale(0.8f);
        petal->addChild(tip);
        arm->addChild(petal);
        pinwheel->addChild(arm);
    }
    pinwheel->runAction(RepeatForever::create(RotateBy::create(12.f, 360.f)));

    // Shapes, a clipped pane with a label, a sprite whose image is missing, and sparks.
    auto shapes = DrawNode::create(3.f);
    shapes->drawSolidCircle({0, 0}, 40, 32, Color4F(0.95f, 0.85f, 0.3f, 1.f));
    shapes->drawCircle({0, 0}, 52, 32, Color4F(1.f, 1.f, 1.f, 0.8f));
    shapes->drawPolygon({{-30, -90}, {30, -90}, {0, -140}}, Color4F(0.3f, 0.7f, 0.4f, 1.f), 2.f,
                        Color4F(1, 1, 1, 1));
    shapes->setPosition(150, visible.height - 120);
    content->addChild(shapes);

    auto pane = ClippingRectangleNode::create({0, 0, 320, 160});
    pane->setPosition(visible.width - 360, visible.height - 220);
    pane->addChild(LayerColor::create({255, 255, 255, 60}, 320, 160));
    auto title = Label::createWithTTF("Flower Garden", "fonts/Latinotype-Boldlt.ttf", 40);
    title->enableOutline({60, 30, 20, 255}, 2);
    title->enableShadow({0, 0, 0, 160}, {3, -3}, 2);
    title->setPosition(160, 110);
    pane->addChild(title);
    auto subtitle = Label::createWithTTF("Flower Garden · restore the island", "fonts/Microsoft_Yahei.ttf", 24);
    subtitle->setPosition(160, 60);
    pane->addChild(subtitle);
    auto ticker = Label::createWithTTF("a label sliding past the pane's edge", "fonts/Latinotype-Boldlt.ttf", 22);
    ticker->setPosition(160, 24);
    // The label moves from x 160 to -40, past the pane's left edge where it is cut off, and back
    // by the same amount, so it does not drift.
    ticker->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(3.f, {-200, 0}), MoveBy::create(3.f, {200, 0})})));
    pane->addChild(ticker);
    content->addChild(pane);

    auto missing = Sprite::create("ui/shop_sign.png");
    missing->setPosition(visible.width - 200, visible.height - 300);
    content->addChild(missing);

    auto sparks = ParticleSystem::createWithTotalParticles(120);
    // At 60 a second and a life of at most 1.6 + 0.4 = 2 s, about 120 sparks live at once at the
    // most, which is the total given above.
    sparks->setEmissionRate(60.f);
    sparks->setLife(1.6f);
    sparks->setLifeVar(0.4f);
    sparks->setAngle(90.f);
    sparks->setAngleVar(25.f);
    sparks->setSpeed(160.f);
    sparks->setSpeedVar(40.f);
    // Pulls the sparks back down: one shot straight up at 160 turns after about 0.9 s, some 71
    // units up, within its shortest life of 1.2 s.
    sparks->setGravity({0, -180});
    sparks->setStartSize(10.f);
    sparks->setEndSize(2.f);
    sparks->setStartColor({1.f, 0.8f, 0.3f, 1.f});
    sparks->setEndColor({1.f, 0.3f, 0.5f, 0.f});
    sparks->setBlendFunc(BlendFunc::ADDITIVE);
    sparks->setPosition(visible.width / 2, 150);
    content->addChild(sparks);

    // A row of widgets: a list in a scroll view, a radial progress, a stencil-clipped
    // stripe, an edit box and rich text.
    auto rounded = makeRoundedTexture(48, {250, 240, 220, 255});
    auto list = ListView::create({220, 200});
    list->setItemsMargin(6);
    list->setPosition(40, 200);
    // Eight rows of 44 with seven gaps of 6 take 394, more than the list's height of 200, so there
    // is something to scroll.
    for (int i = 0; i < 8; ++i) {
        auto row = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(rounded, {0, 0, 48, 48}),
                                                      {16, 16, 16, 16});
        row->setPreferredSize({220, 44});
        row->setColor(i % 2 ? Color3B(250, 220, 190) : Color3B(220, 240, 200));
        auto text = Label::createWithTTF("Quest " + std::to_string(i + 1), "fonts/Latinotype-Boldlt.ttf", 20);
        text->setTextColor({80, 50, 30, 255});
        text->setPosition(110, 22);
        row->addChild(text);
        list->pushBackCustomItem(row);
    }
    // The action lives in the list, so a raw pointer is enough and a shared one would be a cycle.
    // Index 7 is the last of the eight rows and must follow their count. A scroll takes 1 s of the
    // 2 s delay after it, which leaves a second's rest at the end.
    list->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1.f), CallFunc::create([raw = list.get()] { raw->scrollToItem(7, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.f); }),
         DelayTime::create(2.f), CallFunc::create([raw = list.get()] { raw->scrollToItem(0, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.f); }),
         DelayTime::create(1.f)})));
    content->addChild(list);

    auto ring = ProgressTimer::create(Sprite::createWithTexture(makeRoundedTexture(96, {120, 200, 255, 255})));
    ring->setType(ProgressTimer::Type::Radial);
    ring->setPosition(360, 300);
    ring->runAction(RepeatForever::create(ProgressFromTo::create(3.f, 0.f, 100.f)));
    content->addChild(ring);

    auto lens = DrawNode::create();
    lens->drawSolidCircle({0, 0}, 50, 32, Color4F(1, 1, 1, 1));
    // The circle is only the stencil: it is not drawn itself, and the stripes show just inside it.
    auto clip = ClippingNode::create(lens);
    clip->setPosition(480, 300);
    for (int i = 0; i < 8; ++i) {
        auto stripe = LayerColor::create(i % 2 ? Color4B(240, 120, 150, 255) : Color4B(255, 240, 120, 255), 16, 140);
        stripe->setPosition(-70.f + i * 16.f, -70.f);
        clip->addChild(stripe);
    }
    clip->runAction(RepeatForever::create(RotateBy::create(6.f, 360.f)));
    content->addChild(clip);

    auto nameBox = EditBox::create({260, 44}, Scale9Sprite::createWithSpriteFrame(
                                                   SpriteFrame::createWithTexture(rounded, {0, 0, 48, 48}), {16, 16, 16, 16}));
    nameBox->setPlaceHolder("Your gardener's name");
    nameBox->setFontColor(Color3B(60, 40, 30));
    nameBox->setPlaceholderFontColor(Color3B(150, 140, 130));
    nameBox->setMaxLength(12);
    nameBox->setPosition(visible.width - 200, 240);
    nameBox->setText(typedName);
    content->addChild(nameBox, 0, NAME_BOX);

    auto story = RichText::createWithXML(
        "<font color='#FFE38A' size='22'>Stars</font><font size='20'> open the next quest. </font>"
        "<outline color='#402010' size='2'><font size='20'>Restore the shop!</font></outline>",
        "fonts/Latinotype-Boldlt.ttf", 20);
    if (story) {
        // Keeps the fixed size set next, so the text wraps at 260 instead of widening the node.
        story->ignoreContentAdaptWithSize(false);
        story->setContentSize({260, 80});
        story->setPosition(visible.width - 200, 330);
        content->addChild(story);
    }

}

bool isDemoSceneSwitched() {
    // Tested first, so the warning below appears only when a popup was asked for.
    if (velk::AppGameConfig::GetDemoPopup().empty()) return false;
    if (!velk::AppGameConfig::GetIsDebugHotUpdate()) {
        engine::logWarning("demoPopup needs a development build (isDebugHotUpdate); ignored");
        return false;
    }
    return true;
}

void showDemoScene() {
    using namespace engine;
    // The level locator, for popups that read a level's record.
    MapFactory::getInstance()->init();
    Language::loadStringTable(Language::STRINGS_EN);
    Language::loadPosOffsetTable(Language::OFFSETS_EN);
    if (auto sounds = FileUtils::getInstance()->getStringFromFile("audio/config.json"))
        velk::SoundPlayer::getInstance()->init(*sounds, false, false);
    // The garden model from the local save, for the popups that read the quests or the manual birds.
    if (auto* garden = Game::current().gardenModel()) {
        // The model is initialised before the save is read into it, and the manual data comes
        // last.
        garden->init();
        garden->loadLocalSave();
        garden->manualData().loadData();
    }
    Director::getInstance()->runWithScene(DemoScene::create());
}

}  // namespace app
