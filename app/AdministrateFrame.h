// The popup manager: opens, stacks, replaces and closes the game's popups by
// name, keeps the one shared dim layer behind them, gives the newest the
// highest z order, refuses a popup when one of the same short name or a more
// important one is open, hides the garden HUD's buttons while any popup is
// open, and handles the back key for popups.
//
// Z orders: the first popup stands at 50002 over the dim layer at 50001, each
// further one 2 higher with the layer moved one below it. The counter falls by
// 2 for every popup closed, also one that was not on top.
//
// The stack holds names only (newest first), exactly as given to newBox; which
// node stands for a name is the parent's child of that name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

/// What a popup offers the manager. NewBox and Box implement it; the popup's
/// factory is registered by module name in the ModuleRegistry.
class PopupView : public engine::Node {
public:
    /// Closes the popup (animation, then transferBox or removeBox). The back key calls it on the top popup.
    virtual void onClose() = 0;
    /// The content node (`node`); a popup without one is ignored by removeBox, hideBox and showBox.
    [[nodiscard]] virtual engine::Node::Ptr getContentNode() const = 0;

    /// A popup that leaves the tree while it stands on the stack (its scene replaced, its holder
    /// removed) leaves the stack too, as if closed: a name kept for a box nobody sees would refuse
    /// every later box of that name and keep the HUD hidden.
    void onExit() override;

    /// The popups to reopen when this one closes; transferBox hands it to the successor.
    engine::Value closeParams;
};

/// The garden HUD's two calls, reached through the running scene's screen (GameScreen).
class PopupHud {
public:
    virtual ~PopupHud() = default;
    virtual void hideBtnWhenPopupview(bool animated) = 0;
    virtual void showBtnWhenClosePopupview(bool animated) = 0;
};

class AdministrateFrame {
public:
    static constexpr int BASE_Z_ORDER = 50000;
    static constexpr engine::Color4B LAYER_COLOR{0, 0, 0, 100};

    static AdministrateFrame* getInstance();

    /// Opens `name` as a child of `parent`; nullptr when refused, unknown or its constructor failed
    /// (then the stack, the dim layer and the HUD are as before).
    std::shared_ptr<PopupView> newBox(const std::string& name, const engine::Node::Ptr& parent,
                                      const engine::Value& params = {});
    /// Replaces `target` (or `parent`'s child named after the top entry) by `name`, carrying its closeParams.
    /// A name with no registered popup is a logged error that leaves `target` open (nullptr).
    std::shared_ptr<PopupView> transferBox(const std::shared_ptr<PopupView>& target, const std::string& name,
                                           const engine::Value& params = {}, engine::Node::Ptr parent = nullptr);
    /// Closes a popup given as object.
    void removeBox(const std::shared_ptr<PopupView>& target, bool keepLayer = false);
    /// Closes `parent`'s child named `name`.
    void removeBox(const std::string& name, const engine::Node::Ptr& parent, bool keepLayer = false);
    void hideBox(const std::shared_ptr<PopupView>& target);
    void hideBox(const std::string& name, const engine::Node::Ptr& parent);
    void showBox(const std::shared_ptr<PopupView>& target);
    void showBox(const std::string& name, const engine::Node::Ptr& parent);

    /// True when `name` stands on the stack (exact match).
    [[nodiscard]] bool hadBox(const std::string& name) const;
    /// The dim layer (or nullptr) and the number of open popups.
    [[nodiscard]] std::pair<std::shared_ptr<engine::LayerColor>, int> getLayer() const;
    /// Forgets every popup and the dim layer; the counter goes back to 50000. No node is touched.
    void clear();
    /// `popup` left the tree without removeBox: its entry goes as removeBox would take it.
    void popupLeft(const PopupView& popup);
    /// True when the back key was used (an overlay "TipLoading", the stop-back flag, or the top popup closed).
    bool onKeyback();

    /// The refusal test of newBox.
    [[nodiscard]] bool checkBoxShow(const std::string& name, const engine::Value& params) const;
    /// True for a short name of the always-pass list.
    [[nodiscard]] static bool checkTopestPriority(const std::string& shortName);
    /// False when the open popup's priority is greater than or equal to the new one's.
    [[nodiscard]] static bool comparePriority(double openPriority, double newPriority);
    /// The priority of a short name, or a negative number when it has none.
    [[nodiscard]] static double getPriority(const std::string& shortName);
    /// Drops every name the running scene has no direct child of (oldest first). Nothing calls it.
    void checkBox();

    /// The open popups' names, newest first (`tab[1]` of the callers is front()).
    [[nodiscard]] const std::vector<std::string>& getTab() const { return m_tab; }
    [[nodiscard]] int getZOrder() const { return m_zOrder; }

private:
    friend class Game;  // makes the one instance
    AdministrateFrame() = default;
    std::shared_ptr<PopupView> resolve(const std::string& name, const engine::Node::Ptr& parent) const;
    void removeResolved(const std::shared_ptr<PopupView>& popup, const std::string& name, bool keepLayer);
    void setShown(const std::shared_ptr<PopupView>& popup, bool visible);
    static void keepCentredOnCanvas(const std::shared_ptr<PopupView>& popup);

    void eraseEntry(size_t index);

    std::vector<std::string> m_tab;                 // newest first
    std::vector<const PopupView*> m_views;          // m_tab's popups, for identity only (never read)
    std::shared_ptr<engine::LayerColor> m_layer;    // lives on the first popup's parent
    int m_zOrder = BASE_Z_ORDER;
};

/// The native side calls this when the app is asked to close: the back-key handling, result printed.
void onGameClose();

}  // namespace app
