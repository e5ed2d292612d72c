/*
 * Runs one tutorial as an overlay that shows a step's dim, hole, dialog, arrows, hand, label and
 * sound, and moves on by taps. create() takes its own copy of a table entry, lays per-step
 * overrides over it and builds step 1; after that a tap that counts goes from onTouchBegan() to
 * touchResponse(), which either rebuilds the pieces for the next step or ends the run. Drawing and
 * hit testing both read the current step through step(), so m_currentStep must stay within 1 and
 * the number of steps. Each rebuild first clears the timers and pieces of the step before. Step
 * actions are outside code that may close the overlay in the middle of a tap, which is why
 * m_closed is checked after they run.
 */
#include "app/guide/GardenGuideLayer.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/guide/GardenGuideConfig.h"
#include "app/guide/GardenGuideManager.h"
#include "app/strel/StrelController.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"
#include "velk/VelkDevice.h"

namespace app {

namespace {

constexpr const char* LAYER_DELAY_KEY = "guideLayerDelay";
constexpr const char* FINGER_DELAY_KEY = "guideFingerDelay";
constexpr const char* CLOSE_DELAY_KEY = "guideCloseDelay";
constexpr float TEXT_KERNING = 1.f;
constexpr float BATTLE_TEXT_SHIFT = 15.f;
constexpr float BATTLE_TEXT_MARGIN = 40.f;
constexpr float GARDEN_TEXT_MARGIN = 20.f;
constexpr float ARROW_SKELETON_SCALE = 0.5f;
constexpr engine::Vec2 BATTLE_REZA_FROM_RIGHT_BOTTOM{150.f, 190.f};

std::shared_ptr<velk::SkeletonNode> skeleton(const GardenGuideConfig::SkeletonFiles& files, float scale) {
    return velk::SpineCache::getInstance()->getSpine(files.json, files.atlas, files.texture, scale);
}

// The main arrow has one animation, "down", and gets its direction by being turned: type 2 is
// turned by 180 degrees and so points up. Type 1 and unknown types stay unturned.
float rotationOfArrow(int type) {
    switch (type) {
        case 2: return 180.f;
        case 3: return 90.f;
        case 4: return 270.f;
        default: return 0.f;
    }
}

// Extra arrows choose an animation instead of a rotation. An empty optional equals no number, so
// an arrow without a type falls through to "down".
const char* animationOfExtraArrow(std::optional<int> type) {
    if (type == 2) return "slanting";
    if (type == 3) return "up";
    return "down";
}

// Garden dialogs carry their own portrait and centre their text; the other types are battle
// frames, whose text is shifted and narrower.
bool isGardenDialog(int type) { return type == 3 || type == 4; }

engine::Color4B opaque(const engine::Color3B& c) { return {c.r, c.g, c.b, 255}; }

}  // namespace

// Returns null for an empty id or an entry without steps, so callers must check the result. The
// refusal matters because init() builds step 1 at once and step() indexes the list without a range
// check.
std::shared_ptr<GardenGuideLayer> GardenGuideLayer::create(const std::string& id, GardenGuideEntry entry,
                                                          GardenGuideManager* delegate,
                                                          const engine::Value& overrides) {
    if (id.empty() || entry.actions.empty()) {
        engine::logError("GardenGuideLayer: tutorial \"", id, "\" has ", id.empty() ? "no id" : "no steps",
                         "; nothing is built");
        return nullptr;
    }
    // init() runs once a shared_ptr owns the object, because shared_from_this() has no owner to
    // return inside a constructor.
    auto layer = std::make_shared<GardenGuideLayer>();
    layer->init(id, std::move(entry), delegate, overrides);
    return layer;
}

GardenGuideLayer::~GardenGuideLayer() = default;

void GardenGuideLayer::init(const std::string& id, GardenGuideEntry entry, GardenGuideManager* delegate,
                            const engine::Value& overrides) {
    setName(NODE_NAME);
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    // The pieces hide during a layer delay, the overlay itself never: the dispatcher passes hidden
    // nodes by, and taps count while a delay runs.
    m_content = engine::Node::create();
    m_content->setName("guideContent");
    m_content->setContentSize(getContentSize());
    addChild(m_content);
    m_tag = id;
    m_delegate = delegate;
    // The delegate is a raw pointer that may die before the overlay. This handle tells whether it
    // still lives, and must be checked before each later use of m_delegate.
    if (delegate) m_delegateAlive = delegate->aliveHandle();
    m_config = std::move(entry);
    // Overrides are keyed by step number from 1: the table under 2 changes actions[1]. Steps
    // beyond the entry's list or above MAX_OVERRIDDEN_STEP are ignored. This has to come before
    // createGuideLayer(), which reads the merged fields.
    if (overrides.isTable())
        for (int n = 1; n <= MAX_OVERRIDDEN_STEP && n <= static_cast<int>(m_config.actions.size()); ++n) {
            const engine::Value& fields = overrides.get(n);
            if (fields.isTable()) m_config.actions[n - 1].applyOverride(fields);
        }
    m_guideSteps = static_cast<int>(m_config.actions.size());
    m_currentStep = 1;
    m_closeType = m_config.closeType;
    m_closeDelay = m_config.closeDelay;
    m_guideType = m_config.guideType;
    m_guideIdx = m_config.guideIdx;

    createGuideLayer();
    m_touchEnable = true;
    addListener();

    // Tells the board that a tutorial lies over it. m_overBoard remembers that this was done, so
    // closeSelf() schedules the matching release only for an overlay that set the flag.
    if (auto* level = runningLevelScene()) {
        level->setGuideLayerTouched(true);
        m_overBoard = true;
    }
}

// Turns the step number, counted from 1, into an index from 0. The reference points into m_config,
// so it stays good while the overlay lives, but after ++m_currentStep it still names the old step.
const GardenGuideStep& GardenGuideLayer::step() const { return m_config.actions[m_currentStep - 1]; }

// Registers an action for when the step is completed, not when it appears. A second call for the
// same step replaces the first; numbers below 1 are ignored.
void GardenGuideLayer::setStepCallBack(int step, StepAction action) {
    if (step < 1) return;
    m_stepCallBack[std::to_string(step)] = std::move(action);
}

void GardenGuideLayer::checkStepCallBack(int step) {
    auto it = m_stepCallBack.find(std::to_string(step));
    if (it == m_stepCallBack.end() || !it->second) return;
    // Copied: the action may replace itself, or close and free this overlay.
    auto action = it->second;
    action();
}

// --- Building a step --------------------------------------------------------------------------

void GardenGuideLayer::createGuideLayer() {
    // Clears the previous step first, so its timers cannot fire on the new pieces and nothing is
    // drawn twice.
    resetGuideLayer();
    const GardenGuideStep& now = step();
    m_touchType = now.touchType;
    m_touchTransfor = now.touchTransfor;
    // initLayer() must run before initFinger(): it creates the hole node, which the hand then
    // hides or shows.
    initLayer();
    initDialog();
    initArrow();
    initFinger();
    initLabel();
    // The portrait of board tutorials is made once and kept: resetGuideLayer() does not remove it,
    // so it stands unchanged through all steps.
    if (m_config.isBoardTutorial() && !m_battleReza) {
        m_battleReza = engine::Sprite::create(BATTLE_REZA);
        m_battleReza->setScale(BATTLE_REZA_SCALE);
        const engine::Size screen = getContentSize();
        m_battleReza->setPosition(screen.width - BATTLE_REZA_FROM_RIGHT_BOTTOM.x, BATTLE_REZA_FROM_RIGHT_BOTTOM.y);
        m_content->addChild(m_battleReza, Z_ARROW);
    }
    // A delayed step is built at once but hidden, and its sound waits with it. If a tap advances
    // the step first, the reset cancels this timer, so the old delay cannot reveal the next step
    // early. A negative delay counts as 0.
    if (now.layerDelay) {
        m_content->setVisible(false);
        scheduleOnce(
            [this](float) {
                m_content->setVisible(true);
                playSound();
            },
            std::max(0.f, *now.layerDelay), LAYER_DELAY_KEY);
    } else {
        // Showing the content explicitly is needed: the step before may have been tapped away
        // during its own delay, which leaves the content hidden with its timer cancelled.
        m_content->setVisible(true);
        playSound();
    }
}

void GardenGuideLayer::resetGuideLayer() {
    unschedule(LAYER_DELAY_KEY);
    unschedule(FINGER_DELAY_KEY);
    removeLayer();
    removeHole();
    removeDialog();
    removeArrow();
    removeLabel();
    removeFinger();
    stopSound();
}

engine::Vec2 GardenGuideLayer::pointOf(const engine::Vec2& at, int posType) const {
    return posType == GardenGuideStep::AT_CELL ? getGridPos(at) : at;
}

// Gives the centre of a board cell on the screen. Rows count from the top while y grows upward,
// hence the flip. With 9 rows, a grid of 80, scale 0.5 and origin (100, 50), cell (2, 8) gives x =
// (160 + 40) * 0.5 + 100 = 200 and y = (0 + 40) * 0.5 + 50 = 70, the bottom row.
engine::Vec2 GardenGuideLayer::getGridPos(const engine::Vec2& cell) const {
    const LevelSceneHooks* level = runningLevelScene();
    if (!level) {
        engine::logOnce(engine::LogLevel::Warning,
                        "GardenGuideLayer: tutorial \"" + m_tag + "\" names a board cell but no board is running");
        // Without a board the cell numbers come back unchanged and are used as a point, so the
        // piece lands near the screen's corner.
        return cell;
    }
    const float g = level->boardGridSize();
    const float s = level->boardScale();
    const engine::Vec2 origin = level->boardOrigin();
    const auto rows = static_cast<float>(level->boardRows());
    return {(cell.x * g + g / 2) * s + origin.x, ((rows - cell.y - 1) * g + g / 2) * s + origin.y};
}

// The hole's rectangle on the screen, given by its centre: centre (600, 300) and size 200 by 100
// start at (500, 250). It serves both the drawing and the hit test, so the visible hole and the
// tappable area agree. Empty when the step lacks the position or the size.
std::optional<engine::Rect> GardenGuideLayer::holeRect() const {
    const GardenGuideStep& now = step();
    if (!now.holePos || !now.holeSize) return std::nullopt;
    const engine::Vec2 centre = pointOf(*now.holePos, now.holePosType);
    return engine::Rect(centre.x - now.holeSize->width / 2, centre.y - now.holeSize->height / 2, now.holeSize->width,
                        now.holeSize->height);
}

// Opacity times percent, rounded: 180 at 0.5 gives 90. A missing opacity means a fully clear dim,
// a missing percent means 1.
float GardenGuideLayer::shownDimAlpha() const {
    const GardenGuideStep& now = step();
    const float opacity = now.layerOpacity.value_or(0.f);
    return std::round(opacity * now.layerOpacityPercent.value_or(1.f));
}

void GardenGuideLayer::initLayer() {
    const engine::Size screen = getContentSize();
    // Clamped before the cast, because converting a float outside the range of uint8_t is
    // undefined.
    const auto alpha = static_cast<uint8_t>(std::clamp(shownDimAlpha(), 0.f, 255.f));
    m_bgLayer = engine::LayerColor::create(engine::Color4B{0, 0, 0, alpha}, screen.width, screen.height);
    m_bgLayer->setName("guideDim");
    initHole();
    // With a hole, initHole() has already put the dim inside the clip. In the other cases,
    // including a hole that could not be drawn, the dim goes straight onto the content.
    if (!m_holeNode) m_content->addChild(m_bgLayer, Z_DIM);
}

// Each early return leaves m_holeNode null, which initLayer() takes as the sign to show a plain
// dim.
void GardenGuideLayer::initHole() {
    const GardenGuideStep& now = step();
    if (!now.holeType) return;
    const auto rect = holeRect();
    if (!rect) {
        engine::logOnce(engine::LogLevel::Warning, "GardenGuideLayer: a hole of tutorial \"" + m_tag +
                                                       "\" lacks its position or size and is not drawn");
        return;
    }
    const std::string image = GardenGuideConfig::getHoleResByType(engine::Value(*now.holeType));
    auto stencil = engine::Sprite::create(image);
    const engine::Size imageSize = stencil->getContentSize();
    // An image without a size would make the scale below a division by zero.
    if (imageSize.width <= 0 || imageSize.height <= 0) return;
    const float sx = rect->size.width / imageSize.width;
    const float sy = rect->size.height / imageSize.height;
    const engine::Vec2 centre{rect->origin.x + rect->size.width / 2, rect->origin.y + rect->size.height / 2};

    m_holeNode = engine::Node::create();
    m_holeNode->setName("guideHole");
    m_holeClip = engine::ClippingNode::create(stencil);
    // Inverted, the clip draws its child everywhere except under the stencil, which cuts the hole
    // out of the dim.
    m_holeClip->setInverted(true);
    m_holeClip->setAlphaThreshold(1.f);
    m_holeClip->setScale(sx, sy);
    m_holeClip->setPosition(centre);
    // The dim inside the clip still covers the screen exactly.
    m_bgLayer->setScale(1.f / sx, 1.f / sy);
    // Undoes the clip's own scale and position. With sx = 2 and centre.x = 600 the dim is scaled
    // by 0.5 and put at -300, which the clip maps to 600 + 2 * -300 = 0 on the screen.
    m_bgLayer->setPosition(-centre.x / sx, -centre.y / sy);
    m_holeClip->addChild(m_bgLayer);
    m_holeNode->addChild(m_holeClip);

    m_holeImage = engine::Sprite::create(image);
    m_holeImage->setScale(sx, sy);
    m_holeImage->setPosition(centre);
    // The hole's image fades by the same percent as the dim: 0.5 gives an opacity of 128.
    m_holeImage->setOpacity(static_cast<uint8_t>(std::round(255.f * now.layerOpacityPercent.value_or(1.f))));
    m_holeNode->addChild(m_holeImage);
    m_content->addChild(m_holeNode, Z_HOLE);
}

// Needs position, size and text together; if one is missing, the step goes on without a dialog.
// The position is a screen point and is never read as a board cell.
void GardenGuideLayer::initDialog() {
    const GardenGuideStep& now = step();
    if (!now.dialogType) return;
    if (!now.dialogPos || !now.dialogSize || !now.dialogText) {
        engine::logOnce(engine::LogLevel::Warning, "GardenGuideLayer: a dialog of tutorial \"" + m_tag +
                                                       "\" lacks its position, size or text and is not drawn");
        return;
    }
    const int type = *now.dialogType;
    const engine::Size size = *now.dialogSize;
    m_dialogNode = engine::Node::create();
    m_dialogNode->setName("guideDialog");
    m_dialogNode->setPosition(*now.dialogPos);
    auto frame = engine::Scale9Sprite::create(GardenGuideConfig::getDialogResByType(engine::Value(type)));
    frame->setContentSize(size);
    frame->setAnchorPoint({0.5f, 0.5f});
    m_dialogNode->addChild(frame);

    const bool garden = isGardenDialog(type);
    utils::LabelParams text;
    text.text = now.dialogText->text;
    text.size = now.dialogText->size.value_or(DEFAULT_DIALOG_TEXT_SIZE);
    text.color = opaque(now.dialogText->color.value_or(COLOR_GUIDE_BATTLE));
    // Text coordinates are those of the frame. For a width of 500, a garden dialog centres its
    // text at 250 with lines up to 480, a battle dialog at 235 with lines up to 460.
    text.x = garden ? size.width / 2 : size.width / 2 - BATTLE_TEXT_SHIFT;
    text.y = size.height / 2;
    text.anchor = engine::Vec2{0.5f, 0.5f};
    text.align = engine::TextHAlignment::CENTER;
    text.align_y = engine::TextVAlignment::CENTER;
    text.additionalKerning = TEXT_KERNING;
    text.maxLineWidth = size.width - (garden ? GARDEN_TEXT_MARGIN : BATTLE_TEXT_MARGIN);
    text.self = frame;
    m_dialogLabel = utils::createLabel(text);

    if (garden) {
        m_dialogReza = engine::Sprite::create(GardenGuideConfig::getRezaResByDialogType(type));
        m_dialogReza->setScale(GARDEN_REZA_SCALE);
        // Without a place the portrait stands at the frame's corner.
        m_dialogReza->setPosition(now.dialogReza.value_or(engine::Vec2{}));
        frame->addChild(m_dialogReza);
    }
    m_content->addChild(m_dialogNode, Z_DIALOG);
}

// The main arrow and the extra ones are independent, and a step may have either or both. The main
// one may name a board cell; extra arrows take plain points.
void GardenGuideLayer::initArrow() {
    const GardenGuideStep& now = step();
    if (!now.arrowType && now.arrowArr.empty()) return;
    m_arrowNode = engine::Node::create();
    m_arrowNode->setName("guideArrows");
    if (now.arrowType && now.arrowPos) {
        auto arrow = skeleton(GardenGuideConfig::getArrowResByType(engine::Value(*now.arrowType)), ARROW_SKELETON_SCALE);
        arrow->setName("guideArrow");
        arrow->setTimeScale(SPINE_TIME_SCALE);
        arrow->setAnimation(0, "down", true);
        arrow->setRotation(rotationOfArrow(*now.arrowType));
        arrow->setPosition(pointOf(*now.arrowPos, now.arrowPosType));
        m_arrowNode->addChild(arrow);
    }
    for (const auto& extra : now.arrowArr) {
        auto arrow = skeleton(GardenGuideConfig::getArrowResByType(engine::Value(1)), 1.f);
        arrow->setTimeScale(SPINE_TIME_SCALE);
        arrow->setAnimation(0, animationOfExtraArrow(extra.type), true);
        arrow->setPosition(extra.pos);
        m_arrowNode->addChild(arrow);
        m_arrows.push_back(arrow);
    }
    m_content->addChild(m_arrowNode, Z_ARROW);
}

void GardenGuideLayer::initFinger() {
    const GardenGuideStep& now = step();
    if (!now.fingerType) return;
    if (!now.fingerPos) {
        engine::logOnce(engine::LogLevel::Warning,
                        "GardenGuideLayer: a hand of tutorial \"" + m_tag + "\" has no place and is not drawn");
        return;
    }
    m_fingerNode = skeleton(GardenGuideConfig::getFingerResByType(engine::Value(*now.fingerType)), 1.f);
    m_fingerNode->setName("guideFinger");
    m_fingerNode->setTimeScale(SPINE_TIME_SCALE);
    m_fingerNode->setAnimation(0, "run", true);
    m_fingerNode->setPosition(pointOf(*now.fingerPos, now.fingerPosType));
    const float scale = now.fingerScale.value_or(1.f);
    // A negative horizontal scale mirrors the hand without changing its size.
    m_fingerNode->setScale(now.fingerFlipped ? -scale : scale, scale);
    m_content->addChild(m_fingerNode, Z_FINGER);

    // A hand shown at once hides the whole hole node, dim included; a delayed hand keeps it
    // visible, also after the hand appears. Taps are unaffected by this, since they are tested
    // against holeRect() and not against the node.
    if (m_holeNode) m_holeNode->setVisible(false);
    if (now.fingerDelay) {
        if (m_holeNode) m_holeNode->setVisible(true);
        // While the hand is still hidden, onTouchBegan() ignores taps in the hole for touch type
        // 2, so the delay also holds back the step.
        m_fingerNode->setVisible(false);
        scheduleOnce(
            [this](float) {
                if (m_fingerNode) m_fingerNode->setVisible(true);
            },
            std::max(0.f, *now.fingerDelay), FINGER_DELAY_KEY);
    }
}

// Each axis falls back to the screen's centre on its own, so a step may set just the height of its
// label.
void GardenGuideLayer::initLabel() {
    const GardenGuideStep& now = step();
    if (!now.labelText) return;
    const engine::Size screen = getContentSize();
    utils::LabelParams text;
    text.text = *now.labelText;
    text.size = now.labelSize.value_or(DEFAULT_LABEL_SIZE);
    text.color = engine::Color4B{255, 255, 255, 255};
    text.x = now.labelPos.x.value_or(screen.width / 2);
    text.y = now.labelPos.y.value_or(screen.height / 2);
    text.anchor = engine::Vec2{0.5f, 0.5f};
    text.align = engine::TextHAlignment::CENTER;
    text.additionalKerning = TEXT_KERNING;
    text.self = m_content;
    text.z = Z_DIALOG;
    m_label = utils::createLabel(text);
    m_label->setName("guideLabel");
}

void GardenGuideLayer::removeLayer() {
    if (m_bgLayer) m_bgLayer->removeFromParent();
    m_bgLayer = nullptr;
}

// Removing the hole node takes the clip, the image and a dim inside the clip along with it; the
// pointers are cleared so that no later check sees a detached piece.
void GardenGuideLayer::removeHole() {
    if (m_holeNode) m_holeNode->removeFromParent();
    m_holeNode = nullptr;
    m_holeClip = nullptr;
    m_holeImage = nullptr;
}

void GardenGuideLayer::removeDialog() {
    if (m_dialogNode) m_dialogNode->removeFromParent();
    m_dialogNode = nullptr;
    m_dialogLabel = nullptr;
    m_dialogReza = nullptr;
}

void GardenGuideLayer::removeArrow() {
    if (m_arrowNode) m_arrowNode->removeFromParent();
    m_arrowNode = nullptr;
    m_arrows.clear();
}

void GardenGuideLayer::removeFinger() {
    if (m_fingerNode) m_fingerNode->removeFromParent();
    m_fingerNode = nullptr;
}

void GardenGuideLayer::removeLabel() {
    if (m_label) m_label->removeFromParent();
    m_label = nullptr;
}

// --- Sound ------------------------------------------------------------------------------------

void GardenGuideLayer::playSound() {
    // On iOS the effect's id is kept so that the next step can stop it. On other platforms the
    // sound is handed to the player's list and 0 is stored, meaning there is nothing to stop.
    const GardenGuideStep& now = step();
    if (!now.soundId || now.soundId->empty()) return;
    auto* player = velk::SoundPlayer::getInstance();
    if (!player) return;
    if (velk::VelkDevice::getPlatform() == "ios") {
        stopSound();
        m_soundId = player->playEffect(*now.soundId);
    } else {
        player->addSoundIdForList(*now.soundId);
        m_soundId = 0;
    }
}

void GardenGuideLayer::stopSound() {
    // Elsewhere this does nothing, so a sound already handed to the list is not cut off by a step
    // change or by closing.
    if (velk::VelkDevice::getPlatform() != "ios") return;
    if (auto* player = velk::SoundPlayer::getInstance(); player && m_soundId != 0) player->stopEffect(m_soundId);
    m_soundId = 0;
}

// --- Taps -------------------------------------------------------------------------------------

void GardenGuideLayer::addListener() {
    m_listener = engine::EventListenerTouchOneByOne::create();
    // With swallowing on, onTouchBegan() returning true keeps the touch from whatever lies below,
    // and returning false lets it through.
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch->getLocation()); };
    m_listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    m_listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

// True when the hole lies wholly beyond one side of the screen. A hole that just touches an edge
// still counts as on the screen.
bool GardenGuideLayer::holeOffScreen(const engine::Rect& hole) const {
    const engine::Size screen = getContentSize();
    return hole.origin.x > screen.width || hole.origin.y > screen.height ||
           hole.origin.x + hole.size.width < 0 || hole.origin.y + hole.size.height < 0;
}

// Touch type 1 advances on any tap, type 2 on a tap in the hole, and other types hold every tap. A
// closed overlay, or one waiting out its close delay, swallows the touch without acting on it.
bool GardenGuideLayer::onTouchBegan(const engine::Vec2& world) {
    if (!m_touchEnable || m_closed) return true;
    if (m_touchType == 1) {
        touchResponse();
        return true;
    }
    if (m_touchType != 2) return true;
    // Computed anew for each tap, so a hole given by a board cell follows the board's current
    // origin and scale. A type 2 step without a hole advances on any tap, since there is nothing
    // to aim at.
    const auto hole = holeRect();
    if (!hole || holeOffScreen(*hole)) {
        // No tap could reach such a hole: any tap advances rather than holding every touch.
        if (hole && !m_offScreenLogged) {
            m_offScreenLogged = true;
            engine::logWarning("GardenGuideLayer: step ", m_currentStep, " of tutorial \"", m_tag,
                               "\" has its hole off the screen; any tap advances it");
        }
        touchResponse();
        return true;
    }
    const bool inside = world.x >= hole->origin.x && world.x <= hole->origin.x + hole->size.width &&
                        world.y >= hole->origin.y && world.y <= hole->origin.y + hole->size.height;
    if (!inside) return true;
    if (m_fingerNode && !m_fingerNode->isVisible()) return true;
    // Must be read before touchResponse(), which may build the next step and overwrite
    // m_touchTransfor. Board tutorials always pass the tap on, so the same touch that advances the
    // step also reaches the board.
    const bool passOn = m_config.isBoardTutorial() || m_touchTransfor == 2;
    touchResponse();
    return !passOn;
}

void GardenGuideLayer::touchResponse() {
    // Held: a step's action may replace the scene or close this overlay.
    auto self = std::static_pointer_cast<GardenGuideLayer>(shared_from_this());
    // Reports the step just completed, before the number moves on. A tutorial without an index
    // sends an empty value in its place.
    strel::StrelController::sendUserGuideRecord(m_guideIdx ? engine::Value(*m_guideIdx) : engine::Value(),
                                                engine::Value(m_currentStep));
    if (checkNextStepGuide()) {
        checkStepCallBack(m_currentStep);
        // The action may have closed the overlay. Going on would build new pieces and timers on a
        // node that has already left the scene.
        if (m_closed) return;
        ++m_currentStep;
        createGuideLayer();
        return;
    }
    endRun();
}

// Marks the tutorial as done and clears the manager's status before the last step's action runs,
// so that action already finds this run ended and recorded.
void GardenGuideLayer::endRun() {
    m_finished = true;
    UserData::getInstance().setGuideSign(engine::Value(m_tag), true);
    if (m_delegate && !m_delegateAlive.expired()) m_delegate->setGuideStatus(false);
    checkStepCallBack(m_currentStep);
    // Close type 2 leaves the overlay up after its last step until close() is called from
    // elsewhere. The m_closed check covers a last action that closed it already.
    if (m_closeType == 2 || m_closed) return;
    if (m_closeDelay && *m_closeDelay > 0) {
        // Taps are still swallowed during the delay but no longer handled, so a second tap cannot
        // end the run twice.
        m_touchEnable = false;
        scheduleOnce([this](float) { close(); }, *m_closeDelay, CLOSE_DELAY_KEY);
    } else {
        close();
    }
}

void GardenGuideLayer::close() { closeSelf(); }

// Repeated calls do nothing. The flag is set before the teardown because removal leads to onExit()
// and the delegate, and a call to close() from there must stop at the check.
void GardenGuideLayer::closeSelf() {
    if (m_closed) return;
    m_closed = true;
    if (m_overBoard) {
        // The release outlives the overlay; it reaches the board only while its scene still runs.
        std::weak_ptr<engine::Scene> scene = engine::Director::getInstance()->getRunningScene();
        // The timer belongs to a static address and not to this overlay, so
        // unscheduleAllCallbacks() below does not cancel it. The counter gives each release its
        // own key, which keeps two overlays closed shortly after one another from sharing a timer.
        static int releases = 0;
        static const char releaseTarget = 0;
        engine::Director::getInstance()->getScheduler()->schedule(
            [scene](float) {
                auto running = engine::Director::getInstance()->getRunningScene();
                // If the scene has been freed, lock() gives null and differs from the running one,
                // so a board in a newer scene is left alone.
                if (!running || running != scene.lock() || !Game::currentIfAlive()) return;
                if (auto* level = runningLevelScene()) level->setGuideLayerTouched(false);
            },
            &releaseTarget, 0.f, 0, BOARD_RELEASE_SEC, false, "guideBoardRelease" + std::to_string(++releases));
    }
    // Cancels a pending close delay as well as the step's timers. Removal from the parent comes
    // last, since the parent may hold the final reference to this overlay.
    unscheduleAllCallbacks();
    resetGuideLayer();
    if (getParent()) removeFromParent();
}

// --- Enter and exit ---------------------------------------------------------------------------

void GardenGuideLayer::onEnter() {
    engine::Layer::onEnter();
    // The flag follows the overlay's time in the scene and not the run: it stays set after the
    // last step until the node leaves, and onExit() clears it.
    UserData::getInstance().isShowGuide = true;
}

void GardenGuideLayer::onExit() {
    engine::Layer::onExit();
    // The overlay may leave the scene while the game itself is going away; user data is touched
    // only while a game still exists.
    if (Game::currentIfAlive()) UserData::getInstance().isShowGuide = false;
    // Reached on any removal, not just through close(), so the manager also hears of an overlay
    // that went away with its scene.
    if (m_delegate && !m_delegateAlive.expired()) m_delegate->overlayLeft(*this);
}

}  // namespace app
