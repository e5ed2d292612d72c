/*
 * Draws the invitation ladder on a NewBox: create loads the sprite frames, sets up the box and
 * calls build, which places the header, the bar and the buttons and leaves the table to
 * buildLadder. The table then asks fillCell for each step it shows. The bar, the count text and
 * the collect buttons all derive from friendsNum, but they read it when they are drawn, so a later
 * change does not show until they are drawn again.
 */
#include "app/common/popupview/InviteFriendPanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

namespace {

constexpr engine::Color4B WHITE{255, 255, 255, 255};

// The booster icon of one step and the card drawn behind it.
struct StepLook {
    const char* icon;
    const char* background;
};
// Indexed by step - 1, so the order here is the order of the ladder. If STEPS grows without new
// entries, the added ones hold null pointers and the code still compiles.
constexpr StepLook STEP_LOOKS[InviteFriendPanel::STEPS] = {
    {"#single_remove.png", "#inviteFriend_reward_ching.png"}, {"#row.png", "#inviteFriend_reward_yellow.png"},
    {"#column.png", "#inviteFriend_reward_blue.png"},         {"#color.png", "#inviteFriend_reward_red.png"},
    {"#refresh.png", "#inviteFriend_reward_green.png"},
};

}  // namespace

std::shared_ptr<InviteFriendPanel> InviteFriendPanel::create() {
    auto panel = std::make_shared<InviteFriendPanel>();
    // Names with a leading "#" are looked up among the loaded sprite frames, so this sheet has to
    // be in the cache before anything that uses its frames is built.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("goldShop.plist");
    panel->initNewBox({.name = Language::getLocalString("InviteFriendPanel_0001"), .bg = "#inviteFriend_bg.png"});
    panel->build();
    return panel;
}

void InviteFriendPanel::build() {
    const float w = nodeSize.width, h = nodeSize.height;
    addBoxSprite(bg, "#inviteFriend_bgShoulder.png", "shoulderLeft", {40.f, h - 40.f}, 2);
    // The same image serves both corners; the negative x scale mirrors it for the right one.
    addBoxSprite(bg, "#inviteFriend_bgShoulder.png", "shoulderRight", {w - 40.f, h - 40.f}, 2)->setScaleX(-1.f);
    // The title on its plate at the top, moved 26 points right and 24 down.
    addBoxSprite(bg, "#inviteFriend_title.png", "titlePlate", {w / 2.f, h - 24.f}, 1);
    if (title) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(w / 2.f + 26.f, h - 24.f);
        title->setLocalZOrder(2);
    }
    if (menu) {
        menu->setNormalImage("#btn_close_yellow.png");
        menu->setItemPosition(w - 30.f, h - 30.f);
    }

    addBoxSprite(bg, "#inviteFriend_img.png", "picture", {w / 2.f, h - 150.f}, 2);
    auto badge = addBoxSprite(bg, "#inviteFriend_tip.png", "tip", {w - 150.f, h - 120.f}, 3);
    const engine::Size b = badge->getContentSize();
    addPanelLabel(badge, Language::getLocalString("InviteFriendPanel_0002"), b.width / 2.f, b.height * 0.7f, 19.f, WHITE, "tipText");
    // The amount uses its own font, so it is built from LabelParams. It sits 8 points left of the
    // badge's middle and the unit text 40 points right of it, on the same height.
    auto amount = utils::labelParams("1000", 34.f, WHITE, {b.width / 2.f - 8.f, b.height * 0.35f}, badge);
    amount.font = "fonts/Latinotype-Boldlt.ttf";
    utils::createLabel(amount)->setName("tipAmount");
    addPanelLabel(badge, Language::getLocalString("InviteFriendPanel_0003"), b.width / 2.f + 40.f, b.height * 0.35f, 19.f, WHITE, "tipUnit");

    // The bar of invitations so far.
    m_bar = ui::ProgressBar::create("#inviteFriend_progress_bar.png", "#inviteFriend_progress_frame.png", 0);
    m_bar->setPosition(w / 2.f - 30.f, h - 300.f);
    bg->addChild(m_bar, 3);
    // These small shifts are added to positions the bar already has, so they belong after its
    // creation and must run only once.
    m_bar->clippingNode->setPosition(m_bar->clippingNode->getPosition() + engine::Vec2{2.2f, -1.8f});
    m_bar->bar->setScale(0.99f);
    m_bar->bar->setPositionY(m_bar->bar->getPositionY() + 0.3f);
    m_bar->addFrame("#inviteFriend_progress_line.png");
    m_bar->frameBg->setPositionY(m_bar->frameBg->getPositionY() - 1.5f);
    // The 100.0 makes the division a floating-point one: 100.0 * 17 / 25 is 68, whereas 17 / 25 in
    // integers would be 0.
    m_bar->runBar(100.0 * friendsNum / maxFriendsNum);
    const float barWidth = m_bar->getContentSize().width;
    // Stops before the last step: the marks are 5, 10, 15 and 20, and the 25 appears in the count
    // beside the bar. On a bar 480 wide the mark 5 lies at 95.5 - 240 - 5 = -149.5 and the mark 20
    // at 137.
    for (int i = 1; i < STEPS; ++i)
        addPanelLabel(m_bar, std::to_string(stepNeed(i)), i * 95.5f - barWidth / 2.f - 5.f, -30.f, 26.f, BOX_COFFEE,
                      "milestone" + std::to_string(i));
    addPanelLabel(bg, std::to_string(friendsNum) + "/" + std::to_string(maxFriendsNum),
                  m_bar->getPositionX() + barWidth / 2.f + 50.f, m_bar->getPositionY(), 26.f, BOX_COFFEE, "count");

    buildLadder({w / 2.f, h / 2.f - 90.f});

    addPanelLabel(bg, Language::getLocalString("InviteFriendPanel_0004"), w / 2.f, 140.f, 30.f, BOX_COFFEE, "hint");
    // A strong pointer here would tie the panel and its own button into a cycle, as m_invite holds
    // the button.
    std::weak_ptr<InviteFriendPanel> weak = std::static_pointer_cast<InviteFriendPanel>(getSharedPtr());
    m_invite = createButton(bg, "#btn_green_large.png", {w / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->inviteFriend();
    }, 5);
    setButtonText(*m_invite, Language::getLocalString("InviteFriendPanel_0001"), {.size = 40.f, .outline = std::string("green")});
}

void InviteFriendPanel::buildLadder(const engine::Vec2& centre) {
    auto plate = addBoxSprite(bg, "#inviteFriend_rewardBg.png", "ladderPlate", centre, 2);
    // The window is one cell high and may be narrower than the five cells, which take 5 * 185 =
    // 925 points; the rest is reached by scrolling sideways.
    const engine::Size view{plate->getContentSize().width * SCALE_2_FULLSCREEN, CELL_SIZE.height};
    std::weak_ptr<InviteFriendPanel> weak = std::static_pointer_cast<InviteFriendPanel>(getSharedPtr());
    engine::TableView::DataSource source;
    source.numberOfCells = [](engine::TableView&) -> size_t { return STEPS; };
    source.cellSizeForIndex = [](engine::TableView&, size_t) { return CELL_SIZE; };
    // The table counts cells from 0 and the steps count from 1, so index 0 is step 1. A cell is
    // returned even when the panel is gone, only unfilled, because the table expects one.
    source.cellAtIndex = [weak](engine::TableView& table, size_t index) {
        auto cell = table.dequeueCell();
        if (!cell) cell = engine::TableViewCell::create();
        if (auto self = weak.lock()) self->fillCell(*cell, static_cast<int>(index) + 1);
        return cell;
    };
    m_ladder = engine::TableView::create(std::move(source), view);
    m_ladder->setDirection(engine::ScrollView::Direction::Horizontal);
    // The position is the window's lower left corner, so half its size is taken off to centre it
    // on the plate.
    m_ladder->setPosition(centre.x - view.width / 2.f, centre.y - view.height / 2.f);
    bg->addChild(m_ladder, 3);
    m_ladder->reloadData();
}

// Draws one step from nothing, since a reused cell still holds the children of another step. The
// step must be 1 to STEPS: it indexes STEP_LOOKS without a check.
void InviteFriendPanel::fillCell(engine::TableViewCell& cell, int step) {
    cell.removeAllChildren();
    auto parent = cell.getSharedPtr();
    const StepLook& look = STEP_LOOKS[step - 1];
    const engine::Vec2 mid{CELL_SIZE.width / 2.f, CELL_SIZE.height / 2.f};
    addBoxSprite(parent, look.background, "background", mid, 0);
    addBoxSprite(parent, look.icon, "icon", mid + engine::Vec2{0.f, 20.f}, 1)->setScale(0.35f);
    // With 17 friends, steps 1 to 3 (5, 10 and 15 friends) get the collect button, and steps 4 and
    // 5 show the 20 and 25 they need.
    if (isCollectable(step)) {
        std::weak_ptr<InviteFriendPanel> weak = std::static_pointer_cast<InviteFriendPanel>(getSharedPtr());
        auto collect = utils::createButton("#gs_button_2.png", {mid.x, 35.f}, [weak] {
            if (auto self = weak.lock()) self->collectReward();
        }, parent);
        collect->setName("collect");
        collect->getMenuItem()->setScale(0.7f);
        setButtonText(*collect, Language::getLocalString("InviteFriendPanel_0005"), {.size = 35.f, .outline = std::string("green")});
    } else {
        auto need = addBoxSprite(parent, "#inviteFriend_reward_icon.png", "need", {mid.x, 35.f}, 2);
        addPanelLabel(need, std::to_string(stepNeed(step)), need->getContentSize().width / 2.f,
                      need->getContentSize().height / 2.f, 28.f, WHITE, "needText");
    }
}

}  // namespace app
