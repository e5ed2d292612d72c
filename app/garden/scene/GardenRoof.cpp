/*
 * Hides or shows the roof depending on where the main character stands. A repeating job runs
 * checkRoof, which builds the mask if it is missing, then looks up the mask picture's alpha under
 * the character and passes a changed decision to setRoofItemsVisible. The same picture is the
 * stencil of the dark shade, so what the player sees and what the check reads agree. The roof
 * button writes the same m_actionID, so both routes share one current decision. The scene nodes
 * are held weakly, and losing the mask makes the check build a new one.
 */
#include "app/garden/scene/GardenRoof.h"

#include <cmath>

#include "app/config/config.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/GardenManager.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/seams/GardenCharacter.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "velk/GameFileUtils.h"

namespace app {

namespace {

constexpr float STENCIL_ALPHA_THRESHOLD = 0.4f;
constexpr float SHADE_WIDTH = 17280.f + 256.f;
constexpr float SHADE_HEIGHT = 12285.f * 2.f;
constexpr float ROOF_FADE_IN_SEC = 0.5f;
constexpr float SHADE_FADE_OUT_SEC = 2.f;
constexpr float ROOF_FADE_OUT_SEC = 1.f;
constexpr float SHADE_FADE_IN_SEC = 1.f;
constexpr int CHANGE_Z_LOW = 20000;
constexpr int CHANGE_Z_HIGH = 20500;
constexpr int CHANGE_Z_BY = 1500;

std::vector<std::string> idList(const GardenJson& info, const char* key) {
    std::vector<std::string> ids;
    auto it = info.find(key);
    if (it != info.end() && it->is_array())
        for (const auto& id : *it) ids.push_back(gardenIdText(id));
    return ids;
}

// Null for a missing element as well as for one that is not a building, so callers test the result
// once.
engine::Node::Ptr objectOf(const std::shared_ptr<BaseElement>& element) {
    auto build = std::dynamic_pointer_cast<BuildBase>(element);
    return build ? build->getObject() : nullptr;
}

}  // namespace

GardenRoof::~GardenRoof() { stopRoofTopCheck(); }

// Taking the mask off its parent takes the clipping node, reference node and shade with it. The
// picture path is cleared too, since checkRoof takes an empty path to mean there is nothing to
// read.
void GardenRoof::forgetMask() {
    if (auto mask = m_maskNode.lock()) mask->removeFromParent();
    m_maskNode.reset();
    m_clippingPicStr.clear();
    m_tempNode.reset();
    m_clippingLayer.reset();
    m_clippingNode.reset();
}

void GardenRoof::showRooftopMask(const std::string& picture) {
    auto* elements = ElementManager::getInstance();
    std::shared_ptr<BaseElement> roof = elements->getElement(ROOF_ELEMENT);
    // The partner is made only along with a roof made here; a roof already on the map is used as
    // it stands.
    if (!roof) {
        roof = elements->createElement(ROOF_ELEMENT);
        (void)elements->createElement(ROOF_PARTNER_ELEMENT);
    }
    auto layer = TiledMapManager::getInstance()->getElementLayer();
    const engine::Node::Ptr roofPic = objectOf(roof);
    if (!roofPic || !layer) {
        // The check asks again every frame: say it once.
        engine::logOnce(engine::LogLevel::Error,
                        std::string("GardenRoof: no roof picture (element ") + ROOF_ELEMENT + ") to build the shade on");
        return;
    }
    roof->setVisible(true);
    m_roofTopPic = roofPic;
    // The old mask goes before a new one is added, so two shades never darken the map together.
    forgetMask();

    const engine::Vec2 roofPoint = roofPic->convertToWorldSpace(roofPic->getPosition());
    auto mask = engine::Node::create();
    mask->setName("roofTopMask");
    mask->setPosition(-TiledMapOff);
    layer->addChild(mask, MASK_Z_ORDER);
    m_maskNode = mask;

    // One corner serves both the stencil and the reference node, which keeps the drawn mask and
    // the position check aligned.
    const engine::Vec2 corner = mask->convertToNodeSpace(roofPoint) - MASK_SHIFT;
    m_clippingPicStr = MASK_FOLDER + picture;
    auto stencil = engine::Sprite::create(m_clippingPicStr);
    stencil->setAnchorPoint({0.f, 0.f});
    stencil->setPosition(corner);
    stencil->setScale(MASK_SCALE);
    auto clipping = engine::ClippingNode::create(stencil);
    // Inverted, the clipping draws the shade where the picture's alpha does not pass the
    // threshold, leaving the opaque part of the picture clear.
    clipping->setInverted(true);
    clipping->setAlphaThreshold(STENCIL_ALPHA_THRESHOLD);
    mask->addChild(clipping);
    m_clippingNode = clipping;

    // Marks the stencil's corner without its scale. Positions converted into this node are
    // therefore in mask units and need dividing by MASK_SCALE to become picture pixels.
    auto reference = engine::Node::create();
    reference->setPosition(corner);
    mask->addChild(reference);
    m_tempNode = reference;

    auto shade = engine::LayerColor::create({0, 0, 0, SHADE_OPACITY}, SHADE_WIDTH, SHADE_HEIGHT);
    clipping->addChild(shade, 1);
    m_clippingLayer = shade;
}

void GardenRoof::startRoofTopCheck() {
    // A second start changes nothing; in particular it does not forget the decision already shown.
    if (m_checking) return;
    m_checking = true;
    m_prex = m_prey = 0.f;
    // Undecided differs from both real decisions, so the first reading always applies its result.
    m_actionID = Decision::Undecided;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { checkRoof(); }, this,
                                                              CHECK_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER,
                                                              0.f, false, CHECK_JOB, m_alive.handle());
}

void GardenRoof::stopRoofTopCheck() {
    if (!m_checking) return;
    m_checking = false;
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->unschedule(CHECK_JOB, this);
}

void GardenRoof::checkRoof() {
    if (!gameState().AutoChangeArea) return;
    auto mask = m_maskNode.lock();
    // Also catches a mask that is still alive but was detached from the map. The decision is reset
    // because a new shade starts at full opacity whatever was shown before; the position is read
    // on a later check.
    if (!mask || !mask->getParent()) {
        m_actionID = Decision::Undecided;
        showRooftopMask();
        return;
    }
    auto dovaz = BirdActionManager::getInstance()->getMainCharacter();
    auto reference = m_tempNode.lock();
    if (!dovaz || m_clippingPicStr.empty() || !reference) return;
    const engine::Vec2 point = dovaz->getCurPoint();
    // A zero point is taken as the character having no position yet.
    if (point == engine::Vec2()) return;
    // Compared with the last point used, not the last one seen, so slow walking adds up: at 0.4 a
    // check, the third check is 1.2 away and gets a reading. Both axes must be under 1 to skip the
    // lookup.
    if (std::abs(m_prex - point.x) < 1.f && std::abs(m_prey - point.y) < 1.f) return;
    m_prex = point.x;
    m_prey = point.y;

    const engine::Vec2 probe = reference->convertToNodeSpace(dovaz->convertToWorldSpace(point + PROBE_SHIFT));
    ++m_readings;
    // Floor rather than a plain cast, so a point just left of or below the corner stays outside:
    // -0.5 becomes pixel -1, where a cast would give 0.
    const auto colour = velk::GameFileUtils::getColor(m_clippingPicStr, static_cast<int>(std::floor(probe.x / MASK_SCALE)),
                                                      static_cast<int>(std::floor(probe.y / MASK_SCALE)));
    // No colour at that pixel counts as outside, which shows the roof.
    const bool inside = colour && colour->a > INSIDE_ALPHA;
    const Decision decision = inside ? Decision::RoofHidden : Decision::RoofShown;
    // Acting only on a change keeps the fades from being restarted at each reading.
    if (m_actionID == decision) return;
    m_actionID = decision;
    setRoofItemsVisible(!inside);
}

void GardenRoof::setByRoofButton(bool show) {
    m_actionID = show ? Decision::RoofShown : Decision::RoofHidden;
    // Clearing the stored x makes the next check read again even if the character stands still
    // (unless its x is within 1 of 0), so a roof shown above a character inside is hidden again.
    // After hiding, the stored point stays, and the choice lasts until the character moves.
    if (show) m_prex = 0.f;
    setRoofItemsVisible(show);
}

void GardenRoof::setRoofItemsVisible(bool visible) {
    auto roof = m_roofTopPic.lock();
    auto shade = m_clippingLayer.lock();
    if (!roof || !shade) return;
    std::shared_ptr<engine::FiniteTimeAction> roofAction, shadeAction;
    if (visible) {
        // Sets the zoom that camera moves without one of their own will use; the camera does not
        // move now.
        gameState().INIT_SCALE = ZOOM_ROOF_SHOWN;
        roofAction = engine::FadeIn::create(ROOF_FADE_IN_SEC);
        shadeAction = engine::FadeOut::create(SHADE_FADE_OUT_SEC);
    } else {
        gameState().INIT_SCALE = ZOOM_ROOF_HIDDEN;
        roofAction = engine::FadeOut::create(ROOF_FADE_OUT_SEC);
        shadeAction = engine::FadeTo::create(SHADE_FADE_IN_SEC, SHADE_OPACITY);
    }
    roof->stopAllActions();
    // Cloned because a running action is tied to one target, and the same fade is needed again for
    // the hidden items below.
    roof->runAction(std::static_pointer_cast<engine::FiniteTimeAction>(roofAction->clone()));
    shade->stopAllActions();
    shade->runAction(shadeAction);

    const auto info = readGardenJsonFile(HIDDEN_INFO_FILE);
    // Without the list, the roof and shade have still switched; only the extra items stay as they
    // were.
    if (!info) return;
    auto* elements = ElementManager::getInstance();
    for (const std::string& id : idList(*info, "hideItems")) {
        auto object = objectOf(elements->getElement(id));
        // The roof is already fading, so an entry naming it is passed over rather than restarting
        // its fade.
        if (!object || object == roof) continue;
        object->stopAllActions();
        object->runAction(std::static_pointer_cast<engine::FiniteTimeAction>(roofAction->clone()));
    }
    for (const std::string& id : idList(*info, "changeZItems")) {
        auto element = elements->getElement(id);
        if (!element) continue;
        const int z = element->getLocalZOrder();
        // The range 20000 to 20500 moves up to 21500 to 22000 when the roof shows, and back when
        // it hides. The two ranges do not overlap, so repeating a decision shifts nothing twice:
        // 20100 becomes 21600, which a second show leaves alone. Elements outside the ranges keep
        // their order.
        if (visible && z >= CHANGE_Z_LOW && z <= CHANGE_Z_HIGH) element->setLocalZOrder(z + CHANGE_Z_BY);
        if (!visible && z >= CHANGE_Z_LOW + CHANGE_Z_BY && z <= CHANGE_Z_HIGH + CHANGE_Z_BY)
            element->setLocalZOrder(z - CHANGE_Z_BY);
    }
}

}  // namespace app
