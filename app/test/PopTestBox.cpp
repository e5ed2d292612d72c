/*
 * Builds a developer popup that lists other popups as buttons and opens the chosen one with canned
 * arguments. The registered factory leads to create, which fills the entry table, builds the base
 * box, has DevPanelFrame supply the button grid and then fills that grid. A button's tag is used
 * as an index into the entry table, so grid and table must keep the same order. onTap turns the
 * tag back into an entry and hands its path and arguments to AdministrateFrame.
 */
#include "app/test/PopTestBox.h"

#include "app/AdministrateFrame.h"
#include "app/ModuleRegistry.h"
#include "app/config/DevTools.h"
#include "app/language/Language.h"
#include "app/test/DevPanelFrame.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

using engine::Value;

namespace {

// Keys start at 1, so listOf({1281.0}) stores 1281 under key 1.
Value listOf(std::initializer_list<Value> items) {
    Value result = Value::array();
    double i = 1;
    for (const auto& item : items) result.set(i++, item);
    return result;
}

void loadSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& sheet : PopTestBox::sheets()) frames->addSpriteFramesWithFile(sheet + ".plist");
}

}  // namespace

void registerPopTestBox(ModuleRegistry& registry) {
    registry.registerPopup(PopTestBox::MODULE, [](const Value& params) -> std::shared_ptr<PopupView> {
        // With the switch off the module stays registered, yet asking for it yields no popup.
        if (!DevTools::switchedOn(PopTestBox::MODULE)) return nullptr;
        return PopTestBox::create(params);
    });
}

const std::vector<std::string>& PopTestBox::sheets() {
    static const std::vector<std::string> names = {
        "common2",     "common",          "garden/main", "refilllives",    "sendlives",
        "vippanel",    "gettingMoreStar", "bvbtn",       "bvpanel",        "dailymission",
        "dail_again",  "garden_common",   "coin_store",  "new_common",     "buy_and_unlock"};
    return names;
}

std::vector<PopTestBox::TestEntry> PopTestBox::tableInfo() {
    Value shopName = Value::table();
    shopName.set("type", "ShopName");
    Value reward = Value::table();
    reward.set("id", 1280.0);
    reward.set("num", 100.0);
    Value gifts = Value::table();
    gifts.set("rewards", listOf({reward, reward}));
    Value gold = Value::table();
    gold.set("name", "gold");
    return {
        {"InputNamePanel", "app.garden.popupview.InputNamePanel", shopName},
        {"RefillLivesPanel", "app.garden.popupview.RefillLivesPanel", Value()},
        {"VipPanel", "app.garden.popupview.VipPanel", Value()},
        {"BvBar", "app.common.BvBar", Value()},
        {"BvPanel", "app.garden.popupview.BvPanel", Value()},
        {"GetGiftPanel", "app.garden.popupview.GetGiftPanel", gifts},
        {"DailyMissionPanel", "app.garden.popupview.DailyMissionPanel", Value()},
        {"ExitTipPanel", "app.battlescene.popupview.ExitTipPanel", Value()},
        {"DiamondStore", "app.garden.popupview.CoinStorePanel", Value()},
        {"CoinStore", "app.garden.popupview.CoinStorePanel", gold},
        {"CoinBox", "app.common.CoinBox", listOf({1.0, 2.0, 3.0})},
        {"GdprTip", "app.common.popupview.GdprTip", Value()},
        {"TradeBox", "app.common.popupview.TradeBox", listOf({1.0, "diamond", true})},
        {"UnlockPanel", "app.common.popupview.UnlockPanel", listOf({1281.0})},
    };
}

std::shared_ptr<PopTestBox> PopTestBox::create(const Value&) {
    auto box = std::make_shared<PopTestBox>();
    box->m_entries = tableInfo();
    loadSheets();
    box->initNewBox({.name = Language::getLocalString(TITLE_KEY), .bg = DevPanelFrame::BACKGROUND});
    loadSheets();
    // decorate supplies m_list, which initScrollView uses at once, so the two calls cannot change
    // places.
    box->m_list = DevPanelFrame::decorate(*box, Language::getLocalString(TITLE_KEY));
    box->initScrollView();
    return box;
}

void PopTestBox::initScrollView() {
    m_list->clear();
    m_scene = engine::Director::getInstance()->getRunningScene();
    // The callbacks live in m_list, which the box owns; a strong pointer in them would keep the
    // box alive in a cycle.
    std::weak_ptr<PopTestBox> weak = std::static_pointer_cast<PopTestBox>(getSharedPtr());
    for (const auto& entry : m_entries)
        m_list->add(BUTTON_IMAGE, entry.name, LABEL_SQUEEZE, [weak](int tag) {
            if (auto self = weak.lock()) self->onTap(tag);
        });
}

void PopTestBox::onTap(int tag) {
    // A tap that DoubleTap does not confirm ends here, before any lookup.
    if (!m_posd.tap(tag)) return;
    // The scene is held weakly, so once it is gone a tap does nothing. The tag is checked before
    // it indexes m_entries; with fourteen entries 0 to 13 are valid.
    auto scene = m_scene.lock();
    if (!scene || tag < 0 || tag >= taskNum()) return;
    const TestEntry& entry = m_entries[static_cast<size_t>(tag)];
    // Some entries name pieces of the HUD or popups this build lacks: say so, open nothing.
    if (!ModuleRegistry::getInstance().hasPopup(entry.path)) {
        engine::logInfo("PopTestBox: ", entry.name, " has no popup \"", entry.path, "\" in this build; nothing opened");
        return;
    }
    // m_openBox keeps its former value when newBox returns nothing.
    if (auto box = AdministrateFrame::getInstance()->newBox(entry.path, scene, entry.params)) m_openBox = box;
}

}  // namespace app
