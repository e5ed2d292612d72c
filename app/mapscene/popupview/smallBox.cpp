/*
 * Builds a small bubble that lists a level's targets, each as an icon with a count badge, and an
 * arrow that can point from below or from either side. create reads the level number, initBox
 * styles the frame, and addTargets sets the icons in a row measured by rowLayout. makeIcon prefers
 * an animation described by a lookup function and falls back to a still picture. That function is
 * kept in the current Game's tables, so the bubbles of one game share it.
 */
#include "app/mapscene/popupview/smallBox.h"

#include <numeric>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/PropResUtils.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "app/language/Language.h"
#include "app/mapscene/MovePanel.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Layer.h"
#include "velk/RandomUtils.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app::mapscene {

namespace {

using engine::Value;

constexpr float TITLE_SCALE = 0.6f;
constexpr float ROW_ABOVE_CENTRE = 40.f;
constexpr float PIG_DROP = 10.f;
constexpr float PICTURE_SCALE = 0.52f;
constexpr float ROUND_PICTURE_SCALE = 0.42f;
constexpr float ANIMATION_SCALE = 0.7f;
constexpr float ANIMATION_DEFAULT_SCALE = 0.4f;
const engine::Color4B WHITE{255, 255, 255, 255};
const engine::Color4B TITLE_SHADOW{47, 12, 9, 52};
const engine::Color4B BADGE_OUTLINE{144, 66, 29, 255};

// A type of its own, because the tables find their entry by type.
struct LookupSlot {
    smallBox::AnimationLookup lookup;
};
smallBox::AnimationLookup& lookup() { return Game::current().tables().get<LookupSlot>().lookup; }

// Picks the next animation name by a random roll. The record needs at least one act, which
// makeIcon checks before it installs the listener; with none the roll's upper end would be 0,
// below its start of 1.
std::string drawAnimation(const smallBox::IconAnimation& record) {
    // The marker bird's weighted draw: the same rule for every animation record.
    const MovePanel::IdleRecord weights{record.act, record.chance};
    // The chances count only when there is one for each act. Chances 3 and 1 for two acts give a
    // roll from 1 to 4; three acts without usable chances give a roll from 1 to 3.
    const bool weighted = !record.chance.empty() && record.chance.size() == record.act.size();
    const int high = weighted ? std::accumulate(record.chance.begin(), record.chance.end(), 0)
                              : static_cast<int>(record.act.size());
    return MovePanel::drawIdle(weights, velk::RandomUtils::getInstance()->randomInt(1, high));
}

}  // namespace

// An empty function is allowed: makeIcon tests for it and then draws still pictures. Icons already
// built keep their own copy of the record and do not change.
void smallBox::setAnimationLookup(AnimationLookup fn) { lookup() = std::move(fn); }

// The last value is the shift that moves the row left so that it is centred. Four targets 75 apart
// with a shift of 112.5 stand at -112.5, -37.5, 37.5 and 112.5; five fall to the default, 80 apart
// with a shift of 160, and run from -160 to 160.
smallBox::RowLayout smallBox::rowLayout(int count) {
    switch (count) {
        case 1: return {1.5f, 80.f, 1.f, 1.f, 85.f, -15.f, 0.f};
        case 2: return {1.5f, 120.f, 1.f, 1.f, 85.f, -15.f, 65.f};
        case 3: return {1.3f, 90.f, 1.f, 1.f, 85.f, -15.f, 90.f};
        case 4: return {1.f, 75.f, 0.8f, 0.8f, 85.f, -15.f, 112.5f};
        default: return {1.f, 80.f, 1.f, 1.3f, 70.f, -5.f, static_cast<float>(count - 1) * 40.f};
    }
}

std::shared_ptr<smallBox> smallBox::create(const Value& level) {
    auto box = std::make_shared<smallBox>();
    BoxBackground bg;
    bg.sprite = "frame.png";
    box->initBoxPopup(Language::getLocalString("BattleBoard_00001"), bg);
    const auto number = level.toNumber();
    // A value that gives no number becomes level 0, and a fraction is cut off by the cast.
    box->initBox(number ? static_cast<int>(*number) : 0);
    return box;
}

void smallBox::initBox(int level) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    node->setPosition(visible.width / 2.f, visible.height / 2.f);
    menu->setVisible(false);  // no close button
    if (title) {
        title->setScale(TITLE_SCALE);
        // Earlier effects are removed before the new shadow is set; in the opposite order the
        // shadow would be removed with them.
        title->disableEffect();
        title->setTextColor(WHITE);
        title->enableShadow(TITLE_SHADOW, {4.f, -5.f}, 3);
        title->setPosition(0.f, nodeSize.height / 2.f + 12.f);  // on the node: just above the top edge
        title->setLocalZOrder(3);
    }
    auto ribbon = engine::Sprite::create("#frame_red.png");
    ribbon->setScale(TITLE_SCALE);
    ribbon->setPosition(nodeSize.width / 2.f, nodeSize.height);
    bg->addChild(ribbon, 2);
    allow = engine::Sprite::create(ARROW);
    // The negative order draws the arrow behind the node's other parts, so the frame covers the
    // end that overlaps it.
    node->addChild(allow, -1);
    setRP(0);
    addTargets(level);
}

// Side 1 puts the arrow on the right and 2 on the left; other values put it below. Before initBox
// has created the arrow a call does nothing.
void smallBox::setRP(int side) {
    if (!allow) return;
    switch (side) {
        case 1: allow->setPosition(180.f, 0.f); allow->setRotation(-90.f); break;
        case 2: allow->setPosition(-184.f, 0.f); allow->setRotation(90.f); break;
        default: allow->setPosition(0.f, -125.f); allow->setRotation(0.f); break;
    }
}

engine::Node::Ptr smallBox::makeIcon(int id, float factor) {
    std::optional<IconAnimation> record;
    if (lookup()) record = lookup()(id);
    if (record && !record->act.empty()) {
        auto spine = velk::SpineCache::getInstance()->getSpine(record->json, record->atlas, record->texture);
        // The three factors multiply: a record without its own scale, in a row with factor 1.5,
        // gives 0.7 * 0.4 * 1.5 = 0.42.
        spine->setScale(ANIMATION_SCALE * record->scale.value_or(ANIMATION_DEFAULT_SCALE) * factor);
        spine->setTimeScale(1.5f);
        // The skeleton keeps this listener, so it is captured weakly to avoid a cycle. The record
        // is copied because the local one ends with this call, while the listener goes on using
        // it.
        std::weak_ptr<velk::SkeletonNode> weak = spine;
        const IconAnimation kept = *record;
        spine->setCompleteListener([weak, kept](const velk::SkeletonEvent& event) {
            auto s = weak.lock();
            if (!s) return;
            std::string next = drawAnimation(kept);
            if (kept.special) next = utils::specialAn(event.animation, next);
            // Animations are queued without looping, and the end of one draws the next, so the
            // icon keeps moving in a varied order. The first one is fixed: it is the record's
            // first act.
            s->addAnimation(0, next, false);
        });
        spine->setAnimation(0, record->act.front(), false);
        return spine;
    }
    auto picture = engine::Sprite::create(PropResUtils::getSpriteNameById(id).value_or(""));
    const bool round = id == BLOCK_TYPE_BALL || id == BLOCK_TYPE_MAGIC_BOMB || id == BLOCK_TYPE_HAIR_BALL;
    picture->setScale((round ? ROUND_PICTURE_SCALE : PICTURE_SCALE) * factor);
    return picture;
}

void smallBox::addTargets(int level) {
    const auto record = MapFactory::getInstance()->getLevelData(level);
    // Without a record the frame and arrow stay, but no row is added.
    if (!record) {
        engine::logError("smallBox: level ", level, " has no record; no targets shown");
        return;
    }
    const auto targets = record->targets();
    const int n = static_cast<int>(targets.size());
    const RowLayout row = rowLayout(n);
    auto rowNode = engine::Node::create();
    rowNode->setName("targets");
    rowNode->setPosition(0.f, ROW_ABOVE_CENTRE);
    node->addChild(rowNode, 2);
    for (int i = 0; i < n; ++i) {
        const auto& target = targets[static_cast<size_t>(i)];
        const float x = static_cast<float>(i) * row.spacing - row.shift;
        // The drop applies to the pig's icon alone; its badge is placed from row.iconY, so the
        // badges stay on one line.
        const float y = row.iconY - (target.id == BLOCK_TYPE_PIG ? PIG_DROP : 0.f);
        auto icon = makeIcon(target.id, row.iconScale);
        icon->setPosition(x, y);
        rowNode->addChild(icon, 1);
        icons.push_back(icon);
        auto badge = engine::Sprite::create("progress_num_bg.png");
        badge->setScale(row.badgeScaleX, row.badgeScaleY);
        badge->setPosition(x, row.iconY - row.badgeBelow);
        rowNode->addChild(badge, 2);
        const engine::Size size = badge->getContentSize();
        auto count = utils::labelParams(std::to_string(target.count), 30.f, WHITE, {size.width / 2.f, size.height / 2.f}, badge);
        count.outline_color = BADGE_OUTLINE;
        count.outline_size = 4;
        if (auto label = utils::createLabel(count)) label->setScale(0.77f);
    }
}

void smallBox::playLayerAnimation(bool opening) {
    // The base call comes first because the lines below undo what it does to the layer: they stop
    // its running actions and make it fully transparent. On closing this happens only when the
    // count from getLayer is below two; otherwise the layer stays as the base left it.
    Box::playLayerAnimation(opening);
    // The bubble leaves the screen undimmed.
    auto [layer, open] = AdministrateFrame::getInstance()->getLayer();
    if (layer && (opening || open < 2)) {
        layer->stopAllActions();
        layer->setOpacity(0);
    }
}

}  // namespace app::mapscene
