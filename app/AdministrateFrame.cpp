/*
 * Opens, stacks, replaces and closes popups by name, and handles the back key for the newest one.
 * newBox asks checkBoxShow, enters the name in m_tab with a slot in m_views, builds the popup
 * through the ModuleRegistry and places it over the shared dim layer. The two vectors run in
 * parallel, so a change at an index in one needs the same change in the other. Both removeBox
 * overloads end in removeResolved, while a popup that leaves the tree by itself arrives through
 * PopupView::onExit and popupLeft. Either way eraseEntry takes the entry out, lowers the z counter
 * and, after the last popup, brings the HUD buttons back.
 */
#include "app/AdministrateFrame.h"

#include <algorithm>
#include <map>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"

namespace app {

namespace {

// The running scene's HUD, if its screen has one; the screen is held for the call.
template <typename Call>
void withRunningHud(Call call) {
    if (auto screen = Game::current().runningScreen())
        if (auto* hud = screen->getMapUi()) call(*hud);
}

// Built once, on the first call. The higher number wins, and fractions rank between whole steps:
// PigTowerPassGuide (10.5) may open over PageFrame (10) but is refused while TipBox (11) is open.
const std::map<std::string, double>& priorityTable() {
    static const std::map<std::string, double> table = {
        {"PopTestBox", 1},           {"popBoxPanel", 8},          {"AdPopupPanel", 9},
        {"GardenQuestPanelNew", 9},  {"Notification", 9},         {"RankShareBox", 9},
        {"UnlockPanel", 9},          {"BuyStepLimitBox", 10},     {"ChapterPreparePanel", 10},
        {"CheckListPanel", 10},      {"ChestPanel", 10},          {"ExplainPanel", 10},
        {"GalleryPanel", 10},        {"GardenNeedStarPanel", 10}, {"LevelRewardBox", 10},
        {"MessagePanel", 10},        {"MissionPanel", 10},        {"PageFrame", 10},
        {"TowerLeaderBoardPanel", 10}, {"PigTowerPassGuide", 10.5}, {"TowerRankReward", 10.5},
        {"TowerUnlockPanel", 10.5},  {"DailySignPanel", 11},      {"FriendsRequestBox", 11},
        {"HeartPurchasePanel", 11},  {"TipBox", 11},              {"smallBox", 11},
        {"SilverShop", 12},          {"NetworkWarnning", 14},     {"PiggyTowerNetReLine", 14},
        {"ExitGameTip", 15},
    };
    return table;
}

// These skip the priority comparison when they open, but their table ranks still count while they
// stand open: ExitGameTip at 15 then refuses every ranked newcomer except NetworkWarnning.
constexpr const char* ALWAYS_PASS[] = {"ExitGameTip", "NetworkWarnning"};

// Gives nullptr without a director or a running scene; checkBox then does nothing and onKeyback
// finds no popup to close.
std::shared_ptr<engine::Scene> runningScene() {
    auto* director = engine::Director::instanceIfAlive();
    return director ? director->getRunningScene() : nullptr;
}

}  // namespace

// The pointer belongs to the current game and must not be kept beyond it. With no game running,
// Game::current() ends the process, so teardown code has to ask Game::currentIfAlive() first.
AdministrateFrame* AdministrateFrame::getInstance() { return &Game::current().popups(); }

double AdministrateFrame::getPriority(const std::string& shortName) {
    auto it = priorityTable().find(shortName);
    return it == priorityTable().end() ? -1.0 : it->second;
}

bool AdministrateFrame::checkTopestPriority(const std::string& shortName) {
    return std::any_of(std::begin(ALWAYS_PASS), std::end(ALWAYS_PASS),
                       [&](const char* name) { return shortName == name; });
}

bool AdministrateFrame::comparePriority(double openPriority, double newPriority) { return openPriority < newPriority; }


// The order of the tests matters: the duplicate test comes before the always-pass list, so even a
// second ExitGameTip is refused, and the list comes before the next-level and priority tests,
// which it skips.
bool AdministrateFrame::checkBoxShow(const std::string& name, const engine::Value& params) const {
    if (name.empty()) return false;
    const std::string shortName = moduleShortName(name);
    // CoinStorePanel may stand on the stack more than once. It also has no rank in the table, so
    // the priority test lets it through as well.
    if (shortName != "CoinStorePanel") {
        for (const auto& open : m_tab) {
            if (moduleShortName(open) == shortName) {
                engine::logDebug("AdministrateFrame err: box exist:", shortName);
                return false;
            }
        }
    }
    if (checkTopestPriority(shortName)) {
        engine::logDebug("AdministrateFrame topest Box:", name);
        return true;
    }
    if (UserData::getInstance().showNextlevel) {
        if (shortName == "Notification" || shortName == "AdPopupPanel" ||
            (shortName == "FriendsRequestBox" && !params.isNil())) {
            engine::logDebug("err: can't show ", name);
            return false;
        }
    }
    const double newPriority = getPriority(shortName);
    // A popup without a rank is never blocked by priority, and the loop below skips open ones
    // without a rank, so they block nobody either.
    if (newPriority < 0) return true;
    for (const auto& open : m_tab) {
        const double openPriority = getPriority(moduleShortName(open));
        // The newcomer must outrank every ranked popup on the stack, not just the top one, and a
        // tie refuses it: with TipBox (11) open, HeartPurchasePanel (11) and ChestPanel (10) are
        // both turned away.
        if (openPriority >= 0 && !comparePriority(openPriority, newPriority)) {
            engine::logDebug("AdministrateFrame: ", open, " (", openPriority, ") blocks ", name, " (", newPriority, ")");
            return false;
        }
    }
    return true;
}

std::shared_ptr<PopupView> AdministrateFrame::newBox(const std::string& name, const engine::Node::Ptr& parent,
                                                     const engine::Value& params) {
    if (!parent) {
        engine::logDebug("err:scene is nil");
        return nullptr;
    }
    if (!checkBoxShow(name, params)) return nullptr;

    // The constructor may read the stack and the dim layer (buttons remember the top popup, the
    // popup fades the layer in), so both stand while it runs and are rolled back when it fails.
    const bool madeLayer = !m_layer;
    // Only the popup that finds no layer makes one; later popups share it. madeLayer remembers
    // this, so a failed constructor takes away no layer that was there before.
    if (madeLayer) {
        m_layer = engine::LayerColor::create(LAYER_COLOR);
        m_layer->setCascadeOpacityEnabled(true);
        m_layer->setCascadeColorEnabled(true);
        parent->addChild(m_layer);
    }
    m_tab.insert(m_tab.begin(), name);
    m_views.insert(m_views.begin(), nullptr);  // known once built

    std::shared_ptr<PopupView> popup;
    try {
        popup = ModuleRegistry::getInstance().createPopup(name, params);
    } catch (...) {
        engine::reportCallbackError("popup constructor " + name);
        popup = nullptr;
    }
    if (!popup) {
        // The entry is looked up by name because the stack may have changed while the constructor
        // ran. m_zOrder needs no rollback, as it is raised only after the popup has been built.
        auto it = std::find(m_tab.begin(), m_tab.end(), name);
        if (it != m_tab.end()) {
            m_views.erase(m_views.begin() + (it - m_tab.begin()));
            m_tab.erase(it);
        }
        if (madeLayer && m_layer) {
            m_layer->removeFromParent();
            m_layer = nullptr;
        }
        return nullptr;
    }

    if (m_tab.size() == 1)
        withRunningHud([](PopupHud& hud) { hud.hideBtnWhenPopupview(true); });
    // From here popupLeft can recognise the popup by its address; until now its slot held nullptr,
    // which matches no popup.
    if (auto it = std::find(m_tab.begin(), m_tab.end(), name); it != m_tab.end())
        m_views[static_cast<size_t>(it - m_tab.begin())] = popup.get();
    // resolve, removeBox and onKeyback find the popup through this node name, so it must equal the
    // m_tab entry exactly.
    popup->setName(name);
    keepCentredOnCanvas(popup);
    m_zOrder += 2;
    parent->addChild(popup, m_zOrder);
    if (m_layer) m_layer->setLocalZOrder(m_zOrder - 1);
    return popup;
}

void AdministrateFrame::keepCentredOnCanvas(const std::shared_ptr<PopupView>& popup) {
    // A popup lays itself out over the whole canvas with its content at the centre; after a
    // window resize it keeps both, as if it had been opened at the new size.
    auto listener = engine::EventListenerCustom::create(
        engine::Director::CANVAS_RESIZED_EVENT, [raw = popup.get()](engine::EventCustom*) {
            // The listener is bound to the popup and ends with it.
            auto* director = engine::Director::getInstance();
            // Example: a canvas going from 960x640 to 1136x640 moves the content by (88, 0). The
            // popup's own size follows only if it equalled the old canvas, so a popup of another
            // size keeps it.
            const engine::Size before = director->getCanvasSizeBeforeResize();
            const engine::Size now = director->getVisibleSize();
            if (raw->getContentSize() == before) raw->setContentSize(now);
            if (auto content = raw->getContentNode(); content && content->getParent() == raw)
                content->setPosition(content->getPosition() +
                                     engine::Vec2((now.width - before.width) / 2.f, (now.height - before.height) / 2.f));
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, popup.get());
}

// Looks at direct children of parent only, and gives nullptr when the child of that name is not a
// PopupView.
std::shared_ptr<PopupView> AdministrateFrame::resolve(const std::string& name, const engine::Node::Ptr& parent) const {
    if (!parent) return nullptr;
    return std::dynamic_pointer_cast<PopupView>(parent->getChildByName(name));
}

void AdministrateFrame::removeResolved(const std::shared_ptr<PopupView>& popup, const std::string& name,
                                       bool keepLayer) {
    auto it = std::find(m_tab.begin(), m_tab.end(), name);
    if (it != m_tab.end()) {
        // The entry goes before the node does: removeFromParent leads to onExit and popupLeft,
        // which then finds nothing. In the other order the popup would be taken off the stack
        // twice and the counter lowered by 4.
        eraseEntry(static_cast<size_t>(it - m_tab.begin()));
        if (popup) popup->removeFromParent();
    }
    if (m_tab.empty() && !keepLayer) {
        if (m_layer) m_layer->removeFromParent();
        m_layer = nullptr;
    } else if (m_layer) {
        // Also reached with an empty stack when keepLayer is set; the layer then waits at 49999
        // until the next newBox lifts it to 50001.
        m_layer->setLocalZOrder(m_zOrder - 1);
    }
}

// The caller passes a valid index and settles the dim layer afterwards, using the lowered counter.
// With two popups open the counter is 50004; after one closes it is 50002 and the layer belongs at
// 50001.
void AdministrateFrame::eraseEntry(size_t index) {
    m_zOrder -= 2;
    m_tab.erase(m_tab.begin() + static_cast<long>(index));
    m_views.erase(m_views.begin() + static_cast<long>(index));
    if (m_tab.empty()) withRunningHud([](PopupHud& hud) { hud.showBtnWhenClosePopupview(true); });
}

// Compares addresses only and never follows the stored pointers. After an ordinary close or after
// clear() the popup is no longer listed, and the call does nothing.
void AdministrateFrame::popupLeft(const PopupView& popup) {
    auto it = std::find(m_views.begin(), m_views.end(), &popup);
    if (it == m_views.end()) return;
    const auto index = static_cast<size_t>(it - m_views.begin());
    // Logged first, because eraseEntry removes the name that m_tab[index] refers to.
    engine::logInfo("AdministrateFrame: ", m_tab[index], " left the screen without being closed; it leaves the stack");
    eraseEntry(index);
    if (m_tab.empty()) {
        if (m_layer) m_layer->removeFromParent();
        m_layer = nullptr;
    } else if (m_layer) {
        m_layer->setLocalZOrder(m_zOrder - 1);
    }
}

void PopupView::onExit() {
    engine::Node::onExit();
    // The game may already be gone when its last scene is torn down.
    if (Game::currentIfAlive()) AdministrateFrame::getInstance()->popupLeft(*this);
}

void AdministrateFrame::removeBox(const std::shared_ptr<PopupView>& target, bool keepLayer) {
    if (!target || !target->getContentNode()) return;
    removeResolved(target, target->getName(), keepLayer);
}

// The entry is erased by name even when parent is null or has no such child, so a stale name can
// still be taken off the stack.
void AdministrateFrame::removeBox(const std::string& name, const engine::Node::Ptr& parent, bool keepLayer) {
    removeResolved(resolve(name, parent), name, keepLayer);
}

// A hidden popup keeps its entry, so it still counts in checkBoxShow and keeps the HUD buttons
// hidden.
void AdministrateFrame::setShown(const std::shared_ptr<PopupView>& popup, bool visible) {
    if (!popup || !popup->getContentNode()) return;
    if (hadBox(popup->getName())) popup->setVisible(visible);
}

void AdministrateFrame::hideBox(const std::shared_ptr<PopupView>& target) { setShown(target, false); }
void AdministrateFrame::hideBox(const std::string& name, const engine::Node::Ptr& parent) {
    setShown(resolve(name, parent), false);
}
void AdministrateFrame::showBox(const std::shared_ptr<PopupView>& target) { setShown(target, true); }
void AdministrateFrame::showBox(const std::string& name, const engine::Node::Ptr& parent) {
    setShown(resolve(name, parent), true);
}

std::shared_ptr<PopupView> AdministrateFrame::transferBox(const std::shared_ptr<PopupView>& targetIn,
                                                          const std::string& name, const engine::Value& params,
                                                          engine::Node::Ptr parent) {
    if (m_tab.empty()) {
        engine::logError("AdministrateFrame transferBox: no popup open, opening ", name);
        return newBox(name, parent ? parent : (targetIn && targetIn->getParent() ? targetIn->getParent()->getSharedPtr() : nullptr), params);
    }
    std::shared_ptr<PopupView> target = targetIn;
    if (!target && parent) {
        target = resolve(m_tab.front(), parent);
    } else if (target && !parent) {
        // Read before the removal, since a detached target no longer has a parent to open the
        // successor on.
        if (target->getParent()) parent = target->getParent()->getSharedPtr();
    } else if (!target && !parent) {
        engine::logDebug("err:not target and not scene");
        return nullptr;
    }
    if (!target) {
        engine::logDebug("err: target is nil");
        return nullptr;
    }
    // A name nothing can build leaves the target open: removing it first would lose it.
    if (!ModuleRegistry::getInstance().hasPopup(name)) {
        engine::logError("AdministrateFrame transferBox: no popup module named \"", name, "\"; ",
                         target->getName(), " stays open");
        return nullptr;
    }
    // Copied before target leaves the stack and the tree, then moved into the successor, where it
    // replaces whatever closeParams its constructor set.
    engine::Value carried = target->closeParams;  // Value copies deeply
    // Removing first keeps the old popup from blocking its successor: TipBox (11) can give way to
    // ChestPanel (10), which newBox would refuse while TipBox stands. keepLayer lets newBox reuse
    // the dim layer. If target was the only popup, the HUD buttons are told to show here and to
    // hide again in newBox.
    removeBox(target, true);
    auto view = newBox(name, parent, params);
    if (!view) {
        engine::logDebug("view is nil");
        return nullptr;
    }
    view->closeParams = std::move(carried);
    return view;
}

bool AdministrateFrame::hadBox(const std::string& name) const {
    return std::find(m_tab.begin(), m_tab.end(), name) != m_tab.end();
}

// The count includes a popup whose constructor is still running, because newBox enters the name
// first.
std::pair<std::shared_ptr<engine::LayerColor>, int> AdministrateFrame::getLayer() const {
    return {m_layer, static_cast<int>(m_tab.size())};
}

void AdministrateFrame::clear() {
    m_tab.clear();
    m_views.clear();
    m_layer = nullptr;
    m_zOrder = BASE_Z_ORDER;
}

bool AdministrateFrame::onKeyback() {
    auto scene = runningScene();
    // The loading overlay and the stop-back flag use up the key before any popup is looked at, so
    // nothing closes while either holds.
    if (scene && scene->getChildByName("TipLoading")) return true;
    if (UserData::getInstance().isStopBack()) return true;
    if (m_tab.empty() || !scene) return false;
    // A reference into m_tab: onClose may change the stack, so top must not be read after that
    // call.
    const std::string& top = m_tab.front();
    engine::Node::Ptr holder;
    if (scene->getChildByName(top)) {
        holder = scene;
    } else {
        // A popup may have been opened on a node deep in the scene, so when the scene itself has
        // no child of that name, the whole tree is searched for the node that has.
        scene->enumerateDescendants([&](const engine::Node::Ptr& node) {
            if (node->getChildByName(top)) {
                holder = node;
                return true;
            }
            return false;
        });
    }
    if (!holder) return false;
    auto popup = std::dynamic_pointer_cast<PopupView>(holder->getChildByName(top));
    if (!popup) return false;
    popup->onClose();
    return true;
}

void AdministrateFrame::checkBox() {
    auto scene = runningScene();
    if (!scene) return;
    // Running from the back keeps the indexes still to be visited valid after an erase, and
    // testing before the decrement ends the loop at 0 without wrapping the unsigned index.
    for (size_t i = m_tab.size(); i-- > 0;) {  // the oldest entry stands last
        if (!scene->getChildByName(m_tab[i])) {
            m_tab.erase(m_tab.begin() + static_cast<long>(i));
            m_views.erase(m_views.begin() + static_cast<long>(i));
        }
    }
}

void onGameClose() {
    const bool used = AdministrateFrame::getInstance()->onKeyback();
    engine::logInfo("onGameClose: back key ", used ? "used" : "not used");
}

}  // namespace app
