// Request wait overlays: a dimmed full-screen node with the spinning wait
// animation that swallows every touch while the game waits for the server.
// They are plain nodes added by the caller, not popups. While the running
// scene has a direct child named "TipLoading" the back key does nothing.
//
// TipLoading runs a queue of requests one after another and closes after the
// last success or the first failure. Each request's callbacks hold the overlay,
// so it stays valid until its replies arrive even when its parent goes.
// TradeLoading runs one purchase and shows its result box; TaskLoading, built
// on it, collects one daily-mission task reward.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ui/ServerRequest.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"

namespace velk {
class SkeletonNode;
}

namespace app {

/// The spinning wait animation ("wait/skeleton.json" playing "run" in a loop), named "waitSpine".
std::shared_ptr<velk::SkeletonNode> makeWaitSpine(float scale);
/// Makes `node` swallow every touch that reaches it, for as long as it is in the tree.
void swallowAllTouches(engine::Node* node);
/// A scene's modal wait overlay: any shown before goes, then "colorLayer" (black at alpha 120,
/// swallowing touches) at `dimZ` and "waitSpine" (scale 1.5) at the screen centre at `dimZ` + 1.
void showSceneWaitOverlay(engine::Node& scene, int dimZ);
/// Removes both.
void hideSceneWaitOverlay(engine::Node& scene);

/// One queued request.
struct TradeItem {
    ServerRequestFunc func;
    std::optional<engine::Value> params;  // nil is passed when absent
    ServerReply successCallback;
    ServerReply failCallback;
};

class TipLoading : public engine::Node {
public:
    static constexpr const char* NAME = "TipLoading";
    static constexpr float FADE_SEC = 0.1f;
    static constexpr uint8_t DIM_OPACITY = 120;
    static constexpr float REMOVE_AFTER_SEC = 0.11f;
    /// A request with no reply by then fails with code TIMEOUT_CODE, so the overlay never stays for good.
    static constexpr float GIVE_UP_SEC = 130.f;
    static constexpr double TIMEOUT_CODE = -3;

    static std::shared_ptr<TipLoading> create();

    /// Stores the items in order and starts the first; an overlay runs one queue only.
    void queueTradeBegin(std::vector<TradeItem> items);
    void onSuccess(const engine::Value& result);
    void onFail(const engine::Value& result);
    /// Hide animation, then removal from the parent REMOVE_AFTER_SEC later.
    void onClose();

    [[nodiscard]] size_t pendingCount() const { return m_queue.size(); }
    [[nodiscard]] bool isClosing() const { return m_closing; }

    std::shared_ptr<engine::LayerColor> colorLayer;
    engine::Node::Ptr node;

private:
    void runHead();
    void playAnimation(uint8_t opacity);

    std::deque<TradeItem> m_queue;  // the head is the running request
    ServerReply m_queueSuccessCallback;
    ServerReply m_queueFailCallback;
    unsigned m_run = 0;  // replies of an earlier run are stale
    bool m_closing = false;
};

/// One purchase behind the trade overlay. The player's data is the callbacks' to change: the
/// overlay only sends and shows the result.
struct TradeOrder {
    int id = 0;            // the item id (its shop row is sent) or the package number
    std::string kind;      // TradeBox's kind ("item", "diamond", "lives", ...), or "gold", "silver", "step"
    int times = 1;         // which purchase of the row this is
    engine::Value returnBox;  // TradeBox's fourth element
    ServerReply successCallback;
    ServerReply failCallback;
};

/// The trade overlay: a black layer at 120 and the wait animation at 0.8; closing removes it
/// 0.3 s later. It runs one purchase (tradeBegin) and is the base of the task overlay.
class TradeLoading : public engine::Node {
public:
    static constexpr const char* NAME = "TradeLoading";
    static constexpr const char* RESULT_BOX = "TradeBox";
    static constexpr float REMOVE_AFTER_SEC = 0.3f;

    static std::shared_ptr<TradeLoading> create();
    /// Buys `order` at UserData::getSite() (13 outside levels, 14 in a level, 15 in a dig
    /// level): "gold" and "silver" as the diamond trade "shop/buyGold", every other kind as
    /// "shop/buy". The reply reaches the callbacks even when the overlay's parent has gone.
    void tradeBegin(TradeOrder order);
    /// The stored callback, then (for a purchase) the result box "TradeBox" {id, kind, success,
    /// returnBox} on the running scene, except for gold, silver and step, then onClose. Once.
    void onSuccess(const engine::Value& result);
    void onFail(const engine::Value& result);
    void onClose();

    TradeLoading() = default;  // make_shared only

protected:
    void initTradeLoading();
    void answer(bool success, const engine::Value& result);

    ServerReply m_successCallback;
    ServerReply m_failCallback;
    std::optional<TradeOrder> m_order;  // none for the task overlay
    bool m_answered = false;
    bool m_closing = false;
};

/// The overlay for collecting a daily-mission task reward: one request, then the stored
/// callback with the reply, then onClose.
class TaskLoading : public TradeLoading {
public:
    static std::shared_ptr<TaskLoading> create();
    /// Stores the callbacks and, when `kind` is given, sends getDailyTaskReward(id, kind).
    void tradeBegin(const engine::Value& id, ServerReply successCallback, ServerReply failCallback,
                    const std::optional<std::string>& kind);
};

}  // namespace app
