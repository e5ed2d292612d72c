/*
 * Presents the player's VIP stage, compares its values with the stage below and pays out its
 * rewards on collect. The stage is read once in create() and kept in m_stage, so the title, both
 * detail blocks and the payout refer to the same stage. Content is built on first entry, and a tap
 * on the button runs through collect() to closePanel(), which calls the opener's callback before
 * closing.
 */
#include "app/garden/popupview/VipPanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/BvStageTable.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/BvPanel.h"
#include "app/language/Language.h"
#include "app/strel/StrelController.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

using engine::Value;

std::shared_ptr<VipPanel> VipPanel::create(const Value& params) {
    auto panel = std::make_shared<VipPanel>();
    panel->m_params = params;
    // Kept as a snapshot: if the user's level changes while the popup is open, the rewards paid
    // are still the ones shown.
    panel->m_stage = UserData::getInstance().getUserVipLevel();
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    if (panel->menu) panel->menu->setVisible(false);
    return panel;
}

// The flag makes the content a one-time build, so entering the scene again does not duplicate it.
void VipPanel::onEnter() {
    PopupView::onEnter();  // no open animation
    if (m_built) return;
    m_built = true;
    initUI();
}

std::shared_ptr<UIButton> VipPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                 ButtonCallback callback, const engine::Node::Ptr& parent) {
    return NewBox::createButton(parent, image, position, std::move(callback), 10);
}

void VipPanel::initUI() {
    auto title = shadowedTitle(Language::getLocalString("VipPanel_0001") + std::to_string(m_stage));
    title.size = 55.f;
    addTitlePlate(*this, title);
    // The paper has to exist before the two detail blocks are created, because both measure it and
    // attach themselves to it.
    m_paper = addBoxSprite(bg, "#common_paper_blink.png", "paper", {nodeSize.width / 2.f, nodeSize.height * 0.55f});
    const engine::Size paper = m_paper->getContentSize();
    addBoxText(m_paper, {.text = Language::getLocalString("VipPanel_0002"),
                         .size = 24.f,
                         .position = {paper.width / 2.f, paper.height * 0.9f},
                         .maxWidth = paper.width * 0.8f,
                         .name = "caption"});
    createLevelDiffDetail();
    createLevelRewardDetail();
    // The handler sits on a button inside this panel, so it holds only a weak pointer to it.
    std::weak_ptr<VipPanel> weak = std::static_pointer_cast<VipPanel>(getSharedPtr());
    m_collect = createButton("#btn_green.png", {nodeSize.width / 2.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->collect();
    }, bg);
    m_collect->setName("collect");
    setButtonText(*m_collect, Language::getLocalString("COLLECT"), {.size = 40.f, .shadow = SHADOW_COLOR_GREEN});
}

// Draws one line per value as old, arrow, new. The two stages are looked up independently, so
// either side can fall back to "-" while the other shows a number.
void VipPanel::createLevelDiffDetail() {
    const auto before = bvStage(m_stage - 1);
    const auto now = bvStage(m_stage);
    auto block = engine::Node::create();
    block->setName("levelDiff");
    block->setPosition(60.f, m_paper->getContentSize().height * 0.65f);
    m_paper->addChild(block, 1);
    struct Row {
        const char* icon;
        const char* unit;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each picks one field of a stage and turns it into a double.
        double (*value)(const BvStage&);
    };
    // The recovery time is divided by 60 to show minutes: a stored 1800 reads "30 MIN". The 60.0
    // keeps the fraction, so 90 gives 1.5 rather than 1.
    const Row rows[] = {{"#heart.png", "MIN", [](const BvStage& s) { return s.recover / 60.0; }},
                        {"#heart_full.png", "TIME", [](const BvStage& s) { return static_cast<double>(s.lifeMax); }},
                        {"#dollors.png", "/H", [](const BvStage& s) { return s.online; }}};
    float y = 0.f;
    int i = 0;
    // The number is raised before use, so names run from icon1 to icon3, and the rows sit at y 0,
    // -55 and -110.
    for (const Row& row : rows) {
        ++i;
        addBoxSprite(block, row.icon, "icon" + std::to_string(i), {0.f, y});
        // No stage below stage 1: its values read "-".
        addPanelLabel(block, before ? Value::numberToText(row.value(*before)) : "-", 70.f, y, 24.f, BOX_COFFEE,
                      "old" + std::to_string(i));
        addBoxSprite(block, "#arrow.png", "arrow" + std::to_string(i), {130.f, y});
        addPanelLabel(block, now ? Value::numberToText(row.value(*now)) + " " + row.unit : "-", 210.f, y, 24.f,
                      BOX_COFFEE, "new" + std::to_string(i));
        y -= 55.f;
    }
}

void VipPanel::createLevelRewardDetail() {
    const auto now = bvStage(m_stage);
    auto block = engine::Node::create();
    block->setName("levelReward");
    block->setPosition(m_paper->getContentSize().width * 0.72f, m_paper->getContentSize().height * 0.65f);
    m_paper->addChild(block, 1);
    // Leaves an empty but named block on the paper when the stage has no entry.
    if (!now) return;
    float y = 0.f;
    // Each reward takes one line, REWARD_GAP below the last, and its id goes into the node names
    // so picture and count can be matched.
    for (const auto& [id, count] : now->levelRewards) {
        auto picture = addBoxSprite(block, bvRewardPicture(id), "reward" + std::to_string(id), {0.f, y});
        picture->setScale(0.4f);
        addPanelLabel(block, "X " + Value::numberToText(count), 70.f, y, 26.f, BOX_COFFEE, "count" + std::to_string(id));
        y -= REWARD_GAP;
    }
}

// Credits the rewards first, then records the tap, then closes. Once isClose is set a further tap
// returns before anything is credited. A stage without an entry pays nothing, yet the tap is still
// recorded and the popup still closes.
void VipPanel::collect() {
    if (isClose) return;
    auto& user = UserData::getInstance();
    if (const auto now = bvStage(m_stage)) {
        // The two coin ids go to their own balance methods. Other ids are treated as items, whose
        // new total is passed rather than the difference: holding 3 and receiving 2 passes 5.
        for (const auto& [id, count] : now->levelRewards) {
            if (id == USER_COIN_GOLD)
                user.addDiamondCoin(count);
            else if (id == USER_COIN_SILVER)
                user.addGoldCoin(count);
            else
                user.updateItemAmount(Value(id), user.getItemAmount(Value(id)) + count);
        }
    }
    strel::StrelController::sendAwardBtnClickRecord(Value("upgradeReward"), Value(1));
    closePanel();
}

// The callback runs while the panel is still open, so whatever it does comes before the base class
// starts closing.
void VipPanel::closePanel() {
    if (isClose) return;
    PopupCallbacks::call(m_params.get("callBack"));
    NewBox::onClose();
}

}  // namespace app
