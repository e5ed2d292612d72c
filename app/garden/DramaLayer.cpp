/*
 * Plays a dialogue step on screen as a talk bar between two bands, up to four portraits, three
 * background pieces and a text label. showStory first slides out what the previous step marked to
 * leave, then initTalkData fills the slots from the step's JSON and builds the entrance, and
 * endEntrance gives touch and the skip button back. Slides are grouped by their enter or leave
 * number and joined into one tagged sequence on the layer, so starting a new sequence cancels the
 * one before. exitTalkStory clears the whole stage and then runs the queued callbacks. Slot marks,
 * visibility and the flags m_touchEnable, m_exitStory and m_sequenceIsExit carry state from one
 * step to the next.
 */
#include "app/garden/DramaLayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/common/ui/UIButton.h"
#include "app/config/TalkSpineAudios.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/dialogue/DramaTalkText.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/MessageCenter.h"
#include "app/utils/RichTextEx.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_garden.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "velk/AppGameConfig.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/actions/RepeatForever.h"
#include "engine/ui/RichText.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

// Marks the layer's one story sequence, so that stopSequence ends it without touching other
// actions on the layer, such as the automatic skip queued by endEntrance.
constexpr int SEQUENCE_TAG = 9801;
constexpr float SLIDE_SEC = 0.5f;
constexpr float BAND_SLIDE_SEC = 0.6f;
constexpr float ENTRANCE_PAUSE_SEC = 0.2f;
constexpr float ACTOR_ENTER_DISTANCE = 680.f;
constexpr float SCENE_ENTER_DISTANCE = 800.f;
constexpr float EXIT_DISTANCE = 600.f;
constexpr float BAND_EXIT_DISTANCE = 300.f;
// Added to a band's or the bar's own height when it is moved off stage: a bar 200 points high
// starts 250 points below its resting place.
constexpr float OFFSTAGE_MARGIN = 50.f;
constexpr float LINE_SPACING = 6.f;
constexpr float UNLIT_SCALE = 0.95f;
const engine::Color3B UNLIT_TINT{180, 180, 180};
// Stands in when an actor record has no "id" string; DEFAULT_SPEAKER is the bird key used when no
// bird's "talkSpine" equals the portrait id.
constexpr const char* DEFAULT_PORTRAIT = "reza_talk";
constexpr const char* DEFAULT_SPEAKER = "reza";
constexpr const char* TALK_BG_FOLDER = "effect/garden/talkBg/";
constexpr const char* HAND_SPINE = "hand/hand";  // the tutorials' tapping hand
constexpr float HAND_TIME_SCALE = 2.f;

/// A whole number of the record (held within +-1000, as no mark or group needs more); `def` when
/// absent or not a number.
int number(const GardenJson& record, const char* key, int def = 0) {
    auto found = record.find(key);
    if (found == record.end() || !found->is_number()) return def;
    const double value = found->get<double>();
    // NaN and infinity have no integer value, so they fall back to def before the clamp and the
    // cast.
    if (!std::isfinite(value)) return def;
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined. The cast drops the fraction: 2.9 gives 2, and 5000 gives 1000.
    return static_cast<int>(std::clamp(value, -1000.0, 1000.0));
}

std::string text(const GardenJson& record, const char* key, const std::string& def) {
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : def;
}

// Switches in the records are numbers: 1 is on, while a missing key, another number or a string
// such as "1" is off.
bool isOn(const GardenJson& record, const char* key) { return number(record, key) == 1; }

/// An entrance or leave mark of a background piece: missing and -1 count as 0.
int pieceMark(const GardenJson& record, const char* key) { return std::max(number(record, key), 0); }

// Wraps an action so that it moves `target` although the layer runs it. This lets one sequence on
// the layer drive many nodes and be stopped as a whole by its tag.
std::shared_ptr<engine::FiniteTimeAction> on(const std::shared_ptr<engine::Node>& target,
                                             const std::shared_ptr<engine::FiniteTimeAction>& action) {
    return engine::TargetedAction::create(target, action);
}

std::shared_ptr<engine::FiniteTimeAction> call(std::function<void()> fn) {
    return engine::CallFunc::create(std::move(fn));
}

/// A rich label of the markup; one of the plain text when the markup is not well formed.
std::shared_ptr<engine::RichText> richLabel(const std::string& markup, const std::string& plain,
                                            const std::shared_ptr<engine::Node>& parent, const engine::Vec2& at,
                                            const engine::Size& area) {
    utils::RichLabelParams params;
    params.text = markup;
    params.pNode = parent;
    params.x = at.x;
    params.y = at.y;
    params.contenSize = area;
    params.verticalSpace = LINE_SPACING;
    auto label = utils::createLabelRich(params);
    // The second try encodes the plain text first, so characters that would read as markup are
    // shown as they are. It can fail as well, so callers must test the result for null.
    if (!label) {
        params.text = handleTalkText(RichTextEx::htmlEncode(plain), GardenJson::object(), "", "");
        label = utils::createLabelRich(params);
    }
    if (label) label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

}  // namespace

// Building happens here and not in a constructor because the callbacks take weak_from_this(),
// which is empty until a shared_ptr owns the layer.
std::shared_ptr<DramaLayer> DramaLayer::create() {
    auto layer = std::make_shared<DramaLayer>();
    layer->setName(NODE_NAME);
    layer->build();
    layer->runNextIconAction();
    layer->addTouchListener();
    return layer;
}

void DramaLayer::build() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height, cx = w / 2.f;
    setContentSize(size);
    m_root = engine::Node::create();
    m_root->setName("root");
    m_root->setContentSize(size);
    addChild(m_root);

    // Makes one horizontal band stretched to the full visible width: with a width of 1200 and an
    // image of 400 the x scale is 3. An image of width 0 keeps its scale, which avoids a division
    // by zero.
    auto band = [&](const char* name, const engine::Vec2& anchor, const engine::Vec2& at, int z) {
        auto sprite = engine::Sprite::create("#hatchling_03.png");
        sprite->setName(name);
        sprite->setAnchorPoint(anchor);
        const float width = sprite->getContentSize().width;
        if (width > 0) sprite->setScaleX(w / width);
        sprite->setPosition(at);
        m_root->addChild(sprite, z);
        return sprite;
    };
    // Resting places of the bands and the bar. Entrances slide towards them and exits put the
    // nodes back on them, so they must be set before any slide is built.
    m_topPos = {cx, h - 94.f};
    m_bottomPos = {cx, 134.f};
    m_talkPos = {cx, 17.f};
    m_topBg = band("topBg", {0.5f, 0.f}, m_topPos, TopBgZ);
    m_bottomBg = band("bottomBg", {0.5f, 1.f}, m_bottomPos, BottomBgZ);

    m_talkBg = engine::Sprite::create("#hatchling_01.png");
    m_talkBg->setName("talkBg");
    m_talkBg->setAnchorPoint({0.5f, 0.f});
    m_talkBg->setPosition(m_talkPos);
    m_root->addChild(m_talkBg, TalkBgZ);
    const engine::Size bar = m_talkBg->getContentSize();

    m_nextIcon = engine::Sprite::create("#house_story_icon_1.png");
    m_nextIcon->setName("nextIcon");
    m_nextIcon->setPosition(bar.width - 52.f, 40.f);
    m_talkBg->addChild(m_nextIcon);
    // An empty label to begin with; showTalkText removes it and makes a new one for each step that
    // has text.
    m_talkLabel = richLabel(handleTalkText(""), "", m_talkBg, {bar.width / 2.f, bar.height / 2.f + 12.f},
                            {0.8f * w, 100.f});
    if (m_talkLabel) m_talkLabel->setName("talkLabel");

    m_skipBtn = UIButton::create("skip");
    m_skipBtn->setName("skipBtn");
    m_skipBtn->setNormalImage("#house_story_icon_2.png");
    const engine::Size skipSize = m_skipBtn->getMenuItem()->getContentSize();
    auto skipLabel = utils::labelParams("skip", 28.f, engine::Color4B{255, 255, 255, 255},
                                        {skipSize.width * 0.54f, skipSize.height * 0.5f});
    skipLabel.additionalKerning = 1.f;
    m_skipBtn->updateLabel(skipLabel);
    m_skipBtn->setItemPosition(w - 110.f, h - 64.f);
    // Stays hidden until endEntrance, so a skip cannot be tapped while the stage is still sliding
    // in.
    m_skipBtn->setVisible(false);
    // The button is a descendant of the layer, so a strong capture would form a cycle and keep
    // both alive. The locked pointer also holds the layer for the length of the jump.
    m_skipBtn->setTouchFunc([weak = weak_from_this()](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = std::static_pointer_cast<DramaLayer>(weak.lock())) self->jumpCurrentTalk();
    });
    m_root->addChild(m_skipBtn, SkipBtnZ);

    struct ActorPlace {
        const char* key;
        Side side;
        float spineX;
        engine::Vec2 plateAnchor;
        float plateX;
    };
    // spineX counts from the holder, which stands on the left or right screen edge: with a width
    // of 1200 the "right" portrait is at 1200 - 230 = 970. plateX is in the talk bar's coordinates
    // instead, as the name plates are its children.
    const ActorPlace actors[] = {{"left", Side::Left, 80.f, {0.f, 0.5f}, 70.f},
                                 {"left2", Side::Left, 250.f, {0.f, 0.5f}, 270.f},
                                 {"right", Side::Right, -230.f, {1.f, 0.5f}, bar.width - 80.f},
                                 {"right2", Side::Right, -500.f, {1.f, 0.5f}, bar.width - 270.f}};
    for (size_t i = 0; i < m_actors.size(); ++i) {
        ActorSlot& slot = m_actors[i];
        // The key is also the name under which initTalkData looks up the actor's record in a step.
        slot.key = actors[i].key;
        slot.side = actors[i].side;
        slot.holderPos = {slot.side == Side::Left ? 0.f : w, 0.f};
        slot.spinePos = {actors[i].spineX, 194.f};
        slot.holder = engine::Node::create();
        slot.holder->setName(slot.key);
        slot.holder->setPosition(slot.holderPos);
        m_root->addChild(slot.holder, ActorHZ);
        slot.plate = engine::Sprite::create("#hatchling_04.png");
        slot.plate->setName(slot.key + "Plate");
        slot.plate->setScale(0.8f);
        slot.plate->setAnchorPoint(actors[i].plateAnchor);
        slot.plate->setPosition(actors[i].plateX, bar.height);
        slot.plate->setVisible(false);
        // As a child of the bar the plate travels with it, but not with the portrait; actorEnter
        // therefore hides and shows it separately.
        m_talkBg->addChild(slot.plate, 10);
        const engine::Size plate = slot.plate->getContentSize();
        auto name = utils::labelParams(" ", 40.f, std::nullopt,
                                       {plate.width / 2.f, plate.height / 2.f + 5.f}, slot.plate);
        name.outline_color = engine::Color4B{99, 69, 66, 204};
        name.outline_size = 3;
        slot.label = utils::createLabel(name);
        slot.label->setName("name");
    }

    struct ScenePlace {
        const char* key;
        Side side;
        engine::Vec2 at;
    };
    // The order matters: showTalkText takes the middle slot as m_scenes[1] to hang a letter's text
    // on.
    const ScenePlace scenes[] = {{"left", Side::Left, {0.f, 190.f}},
                                 {"mid", Side::Mid, {cx, 200.f}},
                                 {"right", Side::Right, {w, 133.f}}};
    for (size_t i = 0; i < m_scenes.size(); ++i) {
        SceneSlot& slot = m_scenes[i];
        slot.key = scenes[i].key;
        slot.side = scenes[i].side;
        slot.holderPos = scenes[i].at;
        slot.holder = engine::Node::create();
        slot.holder->setName(std::string("scene_") + slot.key);
        slot.holder->setPosition(slot.holderPos);
        slot.holder->setVisible(false);
        m_root->addChild(slot.holder, SceneBgZ);
    }
}

void DramaLayer::runNextIconAction() {
    using namespace engine;
    // The starting scale equals the last one of the loop below, so the squash repeats without a
    // jump.
    m_nextIcon->setScale(1.15f, 0.85f);
    // The hop takes 0.2 + 0.1 + 0.1 + 0.1 = 0.5 seconds, as does the scale loop below, so the two
    // stay in step. Rising and falling by the same 13 points keeps the icon from drifting.
    m_nextIcon->runAction(RepeatForever::create(
        Sequence::create(EaseSineOut::create(MoveBy::create(0.2f, {0.f, 13.f})), DelayTime::create(0.1f),
                         EaseSineInOut::create(MoveBy::create(0.1f, {0.f, -13.f})), DelayTime::create(0.1f))));
    m_nextIcon->runAction(RepeatForever::create(Sequence::create(
        EaseSineInOut::create(ScaleTo::create(0.2f, 1.f, 1.f)), EaseSineOut::create(ScaleTo::create(0.1f, 0.85f, 1.15f)),
        EaseSineInOut::create(ScaleTo::create(0.1f, 1.f, 1.f)), EaseSineOut::create(ScaleTo::create(0.1f, 1.15f, 0.85f)))));
}

// Two flags govern a touch separately: m_swallowEnable decides whether the layer claims it, and
// m_touchEnable whether it calls delCurrentGuide. A touch can thus be claimed during a slide
// without moving the talk on.
void DramaLayer::addTouchListener() {
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [weak = weak_from_this()](engine::Touch*, engine::Event*) {
        auto self = std::static_pointer_cast<DramaLayer>(weak.lock());
        if (!self) return false;
        // Read before delCurrentGuide, so the answer for this touch does not depend on what that
        // call does to the flag.
        const bool claim = self->m_swallowEnable;
        if (self->m_touchEnable) self->delCurrentGuide();
        return claim;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

// Sets both the flag that the touch callback returns as its claim and the listener's own
// swallowing, which need to agree. The flag is kept even before addTouchListener has made a
// listener.
void DramaLayer::setSwallowEnable(bool enable) {
    m_swallowEnable = enable;
    if (m_listener) m_listener->setSwallowTouches(enable);
}

// Adds a looping hand at double speed just above the talk bar. It hangs under m_root, so hiding
// the drama hides it too; the caller gets the node to handle further.
std::shared_ptr<engine::Node> DramaLayer::createAnimation(const engine::Vec2& position) {
    auto hand = velk::SpineCache::getInstance()->getSpine(HAND_SPINE + std::string(".json"),
                                                           HAND_SPINE + std::string(".atlas"),
                                                           HAND_SPINE + std::string(".png"));
    hand->setName("hand");
    hand->setAnimation(0, "run", true);
    hand->setTimeScale(HAND_TIME_SCALE);
    hand->setPosition(position);
    m_root->addChild(hand, TalkBgZ + 1);
    return hand;
}

bool DramaLayer::isDramaVisible() const { return m_root->isVisible(); }

// Hides the content root, not the layer, whose listener and actions remain. Clearing
// m_actorEnterState makes the next step bring in the bands, the bar and everyone again.
void DramaLayer::updateDramaLayerVisible(bool visible) {
    m_root->setVisible(visible);
    if (!visible) m_actorEnterState = false;
}

// ---- A step

void DramaLayer::showStory(const GardenJson& step) {
    m_exitStory = false;
    m_skipBtn->setVisible(false);
    m_touchEnable = false;
    Groups exits = exitGroups(false);
    if (exits.empty()) {
        initTalkData(step);
        return;
    }
    std::vector<Slide> steps;
    appendGroups(steps, std::move(exits));
    // The step is captured by value because the callback runs after the slides, when the caller's
    // object may be gone. It comes last, so the sequence that initTalkData replaces has nothing
    // left to run.
    steps.push_back(call([weak = weak_from_this(), step] {
        auto self = std::static_pointer_cast<DramaLayer>(weak.lock());
        if (!self) return;
        self->m_touchEnable = true;
        self->initTalkData(step);
    }));
    runSequence(std::move(steps), false);
}

// Fills the stage and starts the entrance. The order counts: actors come before backgrounds, whose
// offset depends on which side is lit, and backgrounds before the text, as a letter is written on
// the middle piece.
void DramaLayer::initTalkData(const GardenJson& step) {
    // A letter step hides the bands and the bar, so each step shows them again before showTalkText
    // may hide them.
    m_topBg->setVisible(true);
    m_bottomBg->setVisible(true);
    m_talkBg->setVisible(true);
    for (ActorSlot& slot : m_actors) {
        auto record = step.find(slot.key);
        // A key that is missing or does not hold an object counts as no actor in that slot.
        updateViewData(slot, record != step.end() && record->is_object() ? &*record : nullptr);
    }
    updateSceneBgData(step);
    showTalkText(step);

    std::vector<Slide> steps;
    // The first step after the layer was made or hidden gets the full entrance; later ones slide
    // in just the slots with an enter mark of 1 or more.
    if (!m_actorEnterState) insertEnterAction(steps);
    else appendGroups(steps, entranceGroups(false));
    m_actorEnterState = true;
    steps.push_back(engine::DelayTime::create(ENTRANCE_PAUSE_SEC));
    steps.push_back(call([weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<DramaLayer>(weak.lock())) self->endEntrance();
    }));
    // Hidden after the label has been made, so the words do not show before the speakers stand in
    // place; endEntrance reveals them.
    if (m_talkLabel) m_talkLabel->setVisible(false);
    if (m_letterLabel) m_letterLabel->setVisible(false);
    m_skipBtn->setVisible(false);
    m_nextIcon->setVisible(false);
    m_touchEnable = false;
    runSequence(std::move(steps), false);
}

// Last callback of an entrance. A full one with a single group and no late sound gets here after
// 0.6 (bands) + 0.5 (bar) + 0.5 (slides) + 0.2 (pause) = 1.8 seconds.
void DramaLayer::endEntrance() {
    if (m_talkLabel) m_talkLabel->setVisible(true);
    if (m_letterLabel) m_letterLabel->setVisible(true);
    m_skipBtn->setVisible(true);
    m_skipBtn->setEnabled(true);
    m_touchEnable = true;
    // Development: a headless run, which nobody taps, skips the talk as a player's skip would.
    if (velk::AppGameConfig::GetIsDebugHotUpdate() && velk::AppGameConfig::GetGardenSkipDialogue())
        runAction(engine::CallFunc::create([weak = weak_from_this()] {
            if (auto self = std::static_pointer_cast<DramaLayer>(weak.lock())) self->jumpCurrentTalk();
        }));
    const DramaMgr* dramas = DramaMgr::getInstance();
    // The icon promises more talk, so it looks one id ahead: at step 7 it is hidden when
    // checkIsEnd(8) says the talk is over.
    m_nextIcon->setVisible(!dramas->checkIsEnd(dramas->getCurSId() + 1));
}

void DramaLayer::updateViewData(ActorSlot& slot, const GardenJson* record) {
    if (!record) {
        // Without a record the actor vanishes with no slide, unless its leave mark is still set;
        // actorExit clears that mark and hides the actor when its slide ends.
        if (slot.leave < 1) hideActor(slot);
        return;
    }
    const std::string id = text(*record, "id", DEFAULT_PORTRAIT);
    std::string speaker = DEFAULT_SPEAKER;
    const GardenManager* garden = GardenManager::getInstance();
    // Without a garden manager an empty object is searched, so the default speaker is kept and the
    // plate's text stays blank.
    const GardenJson& birds = garden ? garden->birds() : GardenJson::object();
    // The record names a portrait, not a bird, so the bird is found by its "talkSpine". The first
    // match wins, and its key gives both the plate's name and the birdId of the message below.
    for (auto it = birds.begin(); it != birds.end(); ++it)
        if (it->is_object() && text(*it, "talkSpine", "") == id) {
            speaker = it.key();
            break;
        }
    auto bird = birds.find(speaker);
    slot.label->setString(bird != birds.end() && bird->is_object() ? text(*bird, "name", " ") : " ");
    slot.plate->setVisible(isOn(*record, "visibleName"));

    if (slot.spine) slot.spine->removeFromParent();
    const ResourceEntry entry = utils::getBirdSpineConfig(id + ".json");
    auto spine = velk::SpineCache::getInstance()->getSpine(entry.arg(0), entry.arg(1), entry.arg(2));
    const std::string animation = text(*record, "animation", "run");
    spine->setSkin(text(*record, "faceId", "default"));
    spine->setAnimation(0, animation, false);
    spine->setPosition(slot.spinePos);
    slot.holder->addChild(spine);
    slot.spine = spine;
    slot.shown = true;
    // Key into the talk sound table: the default portrait with the default animation gives
    // "reza_talk_run". The sound is attached by the entrance slide, so an actor who stays without
    // sliding in plays none.
    slot.soundKey = id + "_" + animation;
    slot.sounded = false;
    slot.enter = number(*record, "enter");
    slot.leave = number(*record, "leave");
    slot.lit = isOn(*record, "light");
    // A lit actor speaks: full size, drawn at ActorSZ, and announced to the garden scene by its
    // bird key. The others are shrunk to 0.95, greyed and drawn at ActorHZ.
    if (slot.lit) {
        spine->setScale(1.f);
        slot.holder->setLocalZOrder(ActorSZ);
        engine::Value data = engine::Value::table();
        data.set("birdId", speaker);
        MessageCenter::getInstance()->SendMessage("GardenScene", "BirdDramaTalkStart", data);
    } else {
        spine->setScale(UNLIT_SCALE);
        spine->setColor(UNLIT_TINT);
        slot.holder->setLocalZOrder(ActorHZ);
    }
}

// Keeps the spine node for the next record to replace. Clearing `shown` takes the slot out of the
// entrance and exit groups and out of the lit test for the backgrounds.
void DramaLayer::hideActor(ActorSlot& slot) {
    slot.plate->setVisible(false);
    if (slot.spine) slot.spine->setVisible(false);
    slot.shown = false;
}

void DramaLayer::updateSceneBgData(const GardenJson& step) {
    // Holders are hidden first, so a slot the step does not mention disappears. Its piece is still
    // held, which is why other methods test the piece and the holder's visibility together.
    for (SceneSlot& slot : m_scenes) slot.holder->setVisible(false);
    auto config = step.find("scene_config");
    if (config == step.end() || !config->is_object()) return;
    for (SceneSlot& slot : m_scenes) {
        auto record = config->find(slot.key);
        if (record != config->end() && record->is_object()) updateSceneBgNode(slot, *record);
    }
    placeSceneBgPieces();
}

void DramaLayer::updateSceneBgNode(SceneSlot& slot, const GardenJson& record) {
    // What the slot held, and where, has to be read before the old piece is dropped; it decides
    // whether the new piece takes over the old x.
    const bool heldImage = slot.piece && !slot.isSpine;
    const bool heldSpine = slot.piece && slot.isSpine;
    const float oldX = slot.piece ? slot.piece->getPositionX() : 0.f;
    if (slot.piece) slot.piece->removeFromParent();
    slot.piece = nullptr;
    slot.soundKey.clear();
    slot.enterAnimation.clear();
    slot.sounded = false;
    slot.holder->setVisible(true);
    slot.enter = pieceMark(record, "enter");
    slot.leave = pieceMark(record, "leave");

    const std::string type = text(record, "type", "");
    const std::string file = text(record, "file", "");
    bool keepOffset = false;
    if (type == "image") {
        auto sprite = engine::Sprite::create("#" + file + ".png");
        auto flip = record.find("flip");
        const double scale = flip != record.end() && flip->is_number() ? flip->get<double>() : 1.0;
        // The "flip" number serves as the scale of the whole sprite, held within +-10; 1 is used
        // when it is absent, not a number or not finite.
        sprite->setScale(std::isfinite(scale) ? static_cast<float>(std::clamp(scale, -10.0, 10.0)) : 1.f);
        if (slot.side == Side::Left) sprite->setAnchorPoint({0.5f, 0.5f});
        else if (slot.side == Side::Mid) sprite->setAnchorPoint({0.5f, 0.f});
        else sprite->setAnchorPoint({1.f, 0.f});
        slot.piece = sprite;
        slot.isSpine = false;
        slot.soundKey = file + "_img";
        // A piece that follows one of the same kind without an entrance starts at the old x. A
        // left piece resting at -30 thus stays there until placeSceneBgPieces moves it, instead of
        // jumping to 0 first.
        keepOffset = heldImage && slot.enter < 1;
    } else if (type == "spine") {
        const std::string base = TALK_BG_FOLDER + file;
        auto spine = velk::SpineCache::getInstance()->getSpine(base + ".json", base + ".atlas", base + ".png");
        spine->setSkin(text(record, "skin", "default"));
        const std::string animation = text(record, "animation", "run");
        spine->setTimeScale(2.f);
        const bool loop = isOn(record, "loop");
        // A looping animation, or one that takes over from a spine without an entrance, starts
        // now. Otherwise its name waits in enterAnimation until sceneBgEnter has finished the
        // slide.
        if ((heldSpine && slot.enter < 1) || loop) spine->setAnimation(0, animation, loop);
        else slot.enterAnimation = animation;
        slot.piece = spine;
        slot.isSpine = true;
        slot.soundKey = file + "_" + animation;
        keepOffset = heldSpine && slot.enter < 1;
    } else {
        return;  // another type leaves the slot visible and empty
    }
    slot.piece->setName("piece");
    slot.piece->setPosition(slot.side == Side::Mid ? engine::Vec2{0.5f, -60.f}
                                                   : engine::Vec2{keepOffset ? oldX : 0.f, 0.f});
    slot.holder->addChild(slot.piece);
}

void DramaLayer::placeSceneBgPieces() {
    // The side without a speaker draws its background 30 points back.
    auto litOn = [this](Side side) {
        for (const ActorSlot& slot : m_actors)
            if (slot.side == side && slot.shown && slot.lit) return true;
        return false;
    };
    // Moves the pieces away from the centre on a side with no lit actor: the left one to -30, the
    // right one to +30, and back to 0 when that side is lit. The middle piece has no side and
    // stays.
    for (SceneSlot& slot : m_scenes) {
        if (!slot.piece || slot.side == Side::Mid || !slot.holder->isVisible()) continue;
        const float back = slot.side == Side::Left ? -30.f : 30.f;
        const float x = litOn(slot.side) ? 0.f : back;
        // The piece moves within its holder, while entrances and exits move the holder, so both
        // can run together. This action is not part of the tagged sequence, and stopSequence
        // leaves it alone.
        slot.piece->runAction(engine::MoveTo::create(0.1f, {x, slot.piece->getPositionY()}));
    }
}

void DramaLayer::showTalkText(const GardenJson& step) {
    if (m_talkLabel) m_talkLabel->removeFromParent();
    m_talkLabel = nullptr;
    // The old letter text may hang on a middle piece that updateSceneBgNode has already taken
    // away; removing it here also drops the layer's own reference.
    if (m_letterLabel) m_letterLabel->removeFromParent();
    m_letterLabel = nullptr;
    auto key = step.find("text");
    // A step without text shows the talk bar without a label.
    if (key == step.end() || !key->is_string()) return;
    const std::string plain = GText(key->get<std::string>());
    const std::string markup = handleTalkText(plain);
    if (isOn(step, "isLetter")) {
        m_topBg->setVisible(false);
        m_bottomBg->setVisible(false);
        m_talkBg->setVisible(false);
        const SceneSlot& mid = m_scenes[1];
        // A letter is drawn on the middle background, so without a visible one the step shows no
        // text. The text is placed in the piece's own coordinates and moves with it.
        if (!mid.piece || !mid.holder->isVisible()) return;
        m_letterLabel = richLabel(markup, plain, mid.piece, {500.f, 200.f}, {900.f, 460.f});
        if (m_letterLabel) m_letterLabel->setName("letterLabel");
        return;
    }
    const engine::Size bar = m_talkBg->getContentSize();
    const float w = getContentSize().width;
    m_talkLabel = richLabel(markup, plain, m_talkBg, {bar.width / 2.f + 15.f, bar.height / 2.f + 12.f},
                            {0.8f * w, 100.f});
    if (m_talkLabel) m_talkLabel->setName("talkLabel");
}

// ---- Animations

void DramaLayer::runSequence(std::vector<Slide> steps, bool isWholeExit) {
    // Stopping comes before the new flag is stored, because stopSequence reads m_sequenceIsExit to
    // learn what the old sequence was.
    stopSequence();
    m_sequenceIsExit = isWholeExit;
    auto sequence = engine::Sequence::create(steps);
    sequence->setTag(SEQUENCE_TAG);
    runAction(sequence);
}

void DramaLayer::stopSequence() {
    stopAllActionsByTag(SEQUENCE_TAG);
    // A whole exit cut short has not happened: the next one runs in full, with its callbacks.
    if (m_sequenceIsExit) m_exitStory = false;
    m_sequenceIsExit = false;
}

// Slides within a group run together, and each group waits for the longest slide of the one before
// it.
void DramaLayer::appendGroups(std::vector<Slide>& steps, Groups groups) const {
    for (auto& [key, slides] : groups) steps.push_back(engine::Spawn::create(slides));
}

// Collects entrances by their enter number; the map sorts them, so lower numbers go first. Marks
// 1, 1 and 2 give two slides together and then the third, 1.0 second in all without late sounds.
// With `everyone`, unmarked slots join under 0.
DramaLayer::Groups DramaLayer::entranceGroups(bool everyone) {
    std::map<int, std::vector<Slide>> byKey;
    for (ActorSlot& slot : m_actors)
        if (slot.shown && (everyone || slot.enter >= 1)) {
            const int key = slot.enter;
            byKey[key].push_back(actorEnter(slot));
            // The mark is used up once the slide is built, so the slot does not enter again unless
            // a later record marks it. Building the slide has already put the holder off stage,
            // where later groups wait their turn.
            slot.enter = 0;
        }
    for (SceneSlot& slot : m_scenes)
        if (slot.piece && slot.holder->isVisible() && (everyone || slot.enter >= 1)) {
            const int key = slot.enter;
            byKey[key].push_back(sceneBgEnter(slot));
            slot.enter = 0;
        }
    return {byKey.begin(), byKey.end()};
}

// Groups departures as entranceGroups does, but leaves the marks alone: the slides clear them at
// their end, so a departure that was cut short is still due next time.
DramaLayer::Groups DramaLayer::exitGroups(bool everyone) {
    std::map<int, std::vector<Slide>> byKey;
    for (ActorSlot& slot : m_actors)
        if (slot.shown && (everyone || slot.leave >= 1)) byKey[slot.leave].push_back(actorExit(slot));
    for (SceneSlot& slot : m_scenes)
        if (slot.piece && slot.holder->isVisible() && (everyone || slot.leave >= 1))
            byKey[slot.leave].push_back(sceneBgExit(slot));
    return {byKey.begin(), byKey.end()};
}

DramaLayer::Slide DramaLayer::withSound(Slide slide, std::string soundKey, bool& sounded) {
    const auto& audios = TalkSpineAudios::table();
    auto audio = audios.find(soundKey);
    // The slide is returned unchanged when the table has no sound for the key or the slot has
    // already played its sound.
    if (audio == audios.end() || sounded) return slide;
    const TalkSpineAudio sound = audio->second;
    bool* mark = &sounded;  // the slot lives as long as the overlay that runs the slide
    // The mark is set when the sound plays and not when the slide is built, so an entrance stopped
    // before that moment does not count as heard.
    auto play = call([weak = weak_from_this(), mark, sound] {
        if (weak.expired() || *mark) return;
        *mark = true;
        velk::SoundPlayer::getInstance()->playEffect(sound.sound);
    });
    auto sequence = sound.delaySec > 0
                        ? engine::Sequence::create(engine::DelayTime::create(sound.delaySec), play)
                        : engine::Sequence::create(play);
    // The sound's delay counts towards the length of the group: with a 0.5 second slide, a delay
    // of 0.8 seconds holds the next group back until 0.8.
    return engine::Spawn::create(slide, sequence);
}

DramaLayer::Slide DramaLayer::actorEnter(ActorSlot& slot) {
    const float out = slot.side == Side::Left ? -ACTOR_ENTER_DISTANCE : ACTOR_ENTER_DISTANCE;
    // Moved out at once, not when the slide starts, so the actor is not seen in place while the
    // bands and the bar come in. With a width of 1200 a right holder slides from 1880 to 1200.
    slot.holder->setPosition(slot.holderPos + engine::Vec2{out, 0.f});
    // The plate sits on the bar and would show before its actor arrives. Its wanted state is
    // remembered, the plate hidden, and the state restored when the slide ends.
    const bool plateShown = slot.plate->isVisible();
    slot.plate->setVisible(false);
    auto plate = slot.plate;
    auto slide = on(slot.holder, engine::Sequence::create(
                                     engine::EaseSineOut::create(engine::MoveTo::create(SLIDE_SEC, slot.holderPos)),
                                     call([plate, plateShown] { plate->setVisible(plateShown); })));
    return withSound(slide, slot.soundKey, slot.sounded);
}

DramaLayer::Slide DramaLayer::sceneBgEnter(SceneSlot& slot) {
    // The middle piece drops in from above, the side pieces come from their own edges.
    engine::Vec2 out{0.f, SCENE_ENTER_DISTANCE};
    if (slot.side == Side::Left) out = {-SCENE_ENTER_DISTANCE, 0.f};
    if (slot.side == Side::Right) out = {SCENE_ENTER_DISTANCE, 0.f};
    slot.holder->setPosition(slot.holderPos + out);
    // Held weakly, so a piece replaced in the meantime is not kept alive by the slide; an image
    // fails the cast below and has no animation to start.
    std::weak_ptr<engine::Node> piece = slot.piece;
    std::string* animation = &slot.enterAnimation;
    auto slide = on(slot.holder, engine::Sequence::create(
                                     engine::EaseSineOut::create(engine::MoveTo::create(SLIDE_SEC, slot.holderPos)),
                                     call([alive = weak_from_this(), piece, animation] {
                                         auto spine = std::dynamic_pointer_cast<velk::SkeletonNode>(piece.lock());
                                         // `animation` points into a slot of the layer, so the
                                         // layer must be known to be alive before the pointer is
                                         // read.
                                         if (alive.expired()) return;
                                         if (!spine || animation->empty()) return;
                                         spine->setAnimation(0, *animation, false);
                                         // Cleared once started, so a later entrance of the same
                                         // piece does not start it again.
                                         animation->clear();
                                     })));
    return withSound(slide, slot.soundKey, slot.sounded);
}

DramaLayer::Slide DramaLayer::actorExit(ActorSlot& slot) {
    const float out = slot.side == Side::Left ? -EXIT_DISTANCE : EXIT_DISTANCE;
    ActorSlot* self = &slot;
    return on(slot.holder, engine::Sequence::create(
                               engine::EaseSineIn::create(engine::MoveBy::create(SLIDE_SEC, {out, 0.f})),
                               call([this, alive = weak_from_this(), self] {
                                   if (alive.expired()) return;
                                   self->leave = 0;
                                   // The holder goes back to its resting place as the actor is
                                   // hidden, so the next actor in the slot stands correctly even
                                   // without an entrance slide.
                                   self->holder->setPosition(self->holderPos);
                                   hideActor(*self);
                               })));
}

DramaLayer::Slide DramaLayer::sceneBgExit(SceneSlot& slot) {
    engine::Vec2 out{0.f, EXIT_DISTANCE};
    if (slot.side == Side::Left) out = {-EXIT_DISTANCE, 0.f};
    if (slot.side == Side::Right) out = {EXIT_DISTANCE, 0.f};
    SceneSlot* self = &slot;
    return on(slot.holder, engine::Sequence::create(engine::EaseSineIn::create(engine::MoveBy::create(SLIDE_SEC, out)),
                                                    call([alive = weak_from_this(), self] {
                                                        if (alive.expired()) return;
                                                        self->enter = 0;
                                                        self->leave = 0;
                                                        self->holder->setPosition(self->holderPos);
                                                        // Hiding the holder is what marks the background as
                                                        // gone; the piece stays in it until the slot's next
                                                        // record replaces it.
                                                        self->holder->setVisible(false);
                                                    })));
}

// Puts the bands and the bar off stage immediately and queues their return: both bands together,
// then the bar, then every shown actor and background whatever its mark.
void DramaLayer::insertEnterAction(std::vector<Slide>& steps) {
    using namespace engine;
    const float topRise = m_topBg->getContentSize().height + OFFSTAGE_MARGIN;
    const float bottomDrop = m_bottomBg->getContentSize().height + OFFSTAGE_MARGIN;
    const float barDrop = m_talkBg->getContentSize().height + OFFSTAGE_MARGIN;
    m_topBg->setPosition(m_topPos + Vec2{0.f, topRise});
    m_bottomBg->setPosition(m_bottomPos - Vec2{0.f, bottomDrop});
    m_talkBg->setPosition(m_talkPos - Vec2{0.f, barDrop});
    steps.push_back(Spawn::create(on(m_topBg, MoveTo::create(BAND_SLIDE_SEC, m_topPos)),
                                  on(m_bottomBg, MoveTo::create(BAND_SLIDE_SEC, m_bottomPos))));
    steps.push_back(on(m_talkBg, EaseQuarticActionOut::create(MoveTo::create(SLIDE_SEC, m_talkPos))));
    appendGroups(steps, entranceGroups(true));
}

void DramaLayer::exitTalkStory(Callback callback) {
    // Set while a whole exit runs and after it has finished, until showStory clears it or the exit
    // is cut short. A call in that time runs its callback at once and starts no second exit.
    if (m_exitStory) {
        if (callback) callback();
        return;
    }
    using namespace engine;
    m_exitStory = true;
    m_touchEnable = false;
    m_skipBtn->setVisible(false);
    // Kept in the layer and not in the sequence, so a callback survives an exit that is cut short
    // and runs when a later whole exit finishes.
    if (callback) m_exitCallbacks.push_back(std::move(callback));
    std::vector<Slide> steps;
    appendGroups(steps, exitGroups(true));
    const float barDrop = m_talkBg->getContentSize().height + OFFSTAGE_MARGIN;
    steps.push_back(on(m_talkBg, EaseQuarticActionOut::create(MoveBy::create(SLIDE_SEC, {0.f, -barDrop}))));
    auto weak = weak_from_this();
    steps.push_back(call([weak] {
        auto self = std::static_pointer_cast<DramaLayer>(weak.lock());
        if (!self) return;
        if (self->m_talkLabel) self->m_talkLabel->setVisible(false);
        if (self->m_letterLabel) self->m_letterLabel->setVisible(false);
        self->m_talkBg->setVisible(false);
        // The slide was relative, so the hidden bar is put back on its resting place before
        // anything shows it again.
        self->m_talkBg->setPosition(self->m_talkPos);
    }));
    steps.push_back(Spawn::create(on(m_topBg, MoveBy::create(BAND_SLIDE_SEC, {0.f, BAND_EXIT_DISTANCE})),
                                  on(m_bottomBg, MoveBy::create(BAND_SLIDE_SEC, {0.f, -BAND_EXIT_DISTANCE}))));
    steps.push_back(call([weak] {
        // The locked pointer keeps the layer alive while the exit callbacks run, even if one of
        // them drops the last other reference.
        if (auto self = std::static_pointer_cast<DramaLayer>(weak.lock())) self->finishWholeExit();
    }));
    runSequence(std::move(steps), true);
}

void DramaLayer::finishWholeExit() {
    // Cleared before the callbacks: if one of them starts a new sequence, stopSequence must not
    // take this finished exit for one that was cut short.
    m_sequenceIsExit = false;
    m_topBg->setVisible(false);
    m_bottomBg->setVisible(false);
    m_topBg->setPosition(m_topPos);
    m_bottomBg->setPosition(m_bottomPos);
    m_touchEnable = true;
    // The list is moved out before the loop, so a callback that calls exitTalkStory or showStory
    // cannot change the vector being walked. Callbacks run in the order they were queued.
    auto callbacks = std::move(m_exitCallbacks);
    m_exitCallbacks.clear();
    for (auto& callback : callbacks) callback();
}

}  // namespace app
