// The one entry point of the garden tutorials: the garden scene, the HUD, the
// popups and the level scene start a tutorial of the table by id, attach
// actions to its steps, ask whether one runs and end one that stays open.
//
// The game owns one (Game::gardenGuides); getInstance() and Manager() reach
// the current game's. Tutorials are raised on an occasion and never queued: a
// request while another runs gives nothing and comes again on the caller's
// next occasion. Finished tutorials are UserData's GuideRecordSigns (id to 1),
// saved at once, which also hold a few once-flags of other modules.
//
// Callers take nothing and false alike as "no tutorial"; after true they
// attach their step actions at once (setGuideStepCallBackById).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/guide/GardenGuideConfig.h"
#include "app/utils/AliveToken.h"
#include "engine/Value.h"
#include "engine/nodes/Node.h"

namespace app {

class GardenGuideLayer;

/// Where a tutorial shows.
struct GardenGuideParams {
    std::string id;
    engine::Node::Ptr parent = nullptr;  // the running scene when empty
    std::optional<int> zorder;           // default 9999: above the HUD and its popups
    /// The tutorial points at the HUD, which popups hide and cover: while one stands, the tutorial
    /// waits (it counts as running) and starts once the last one has closed.
    bool overHud = false;
};

class GardenGuideManager {
public:
    static constexpr int DEFAULT_ZORDER = 9999;

    /// The current game's.
    static GardenGuideManager& getInstance();

    GardenGuideManager();
    ~GardenGuideManager();
    GardenGuideManager(const GardenGuideManager&) = delete;
    GardenGuideManager& operator=(const GardenGuideManager&) = delete;

    /// Shows the tutorial when it may start: nothing in the house debug mode, with the skip
    /// switch on, while a tutorial runs, or for an id without an entry; true when it started
    /// (not done and its prerequisites done, or the repeat switch on); false when done.
    /// `overrides` is a list by step (from 1) of records of step fields for this run.
    std::optional<bool> checkGuideShow(const GardenGuideParams& params,
                                       const engine::Value& overrides = engine::Value());
    /// The same on the running scene.
    std::optional<bool> checkGuideShow(const std::string& id, const engine::Value& overrides = engine::Value());
    /// The same on the running scene, for a tutorial that points at the HUD (overHud).
    std::optional<bool> checkHudGuideShow(const std::string& id, const engine::Value& overrides = engine::Value());
    /// Creates the overlay unconditionally (nullptr for an id without an entry or no parent).
    std::shared_ptr<GardenGuideLayer> createGuide(GardenGuideParams params,
                                                  const engine::Value& overrides = engine::Value());

    /// True while a tutorial waits for the popups over the HUD to close.
    [[nodiscard]] bool isWaiting() const { return m_waiting.has_value(); }
    /// The overlay created last while it lives, and its id (kept after it closed).
    [[nodiscard]] std::shared_ptr<GardenGuideLayer> getCurrentGuideLayer() const;
    [[nodiscard]] std::optional<std::string> getCurrentGuideId() const;
    /// The running tutorial's id, or nothing when none runs.
    [[nodiscard]] std::optional<std::string> getGuideStatus() const;
    [[nodiscard]] bool isRunning() const { return m_isRunning; }
    void setGuideStatus(bool running) { m_isRunning = running; }
    void setGuideSkip(bool skip) { m_isSkip = skip; }
    [[nodiscard]] bool getGuideSkip() const { return m_isSkip; }
    void setGuideRepeat(bool repeat) { m_isRepeat = repeat; }
    [[nodiscard]] bool getGuideRepeat() const { return m_isRepeat; }

    /// Not done and every prerequisite done.
    [[nodiscard]] bool checkGuide(const std::string& id) const;
    [[nodiscard]] bool checkPreGuideComplete(const std::string& id) const;
    [[nodiscard]] bool checkGuideComplete(const std::string& id) const;
    void completeGuide(const std::string& id);

    /// Runs `action` when the player taps through `step` (from 1) of the running tutorial `id`;
    /// another id is ignored, and a second action for a step replaces the first.
    void setGuideStepCallBackById(const std::string& id, int step, std::function<void()> action);
    /// Marks the current tutorial done, ends the run and closes its overlay if it still shows.
    void closeCurrentGuide();

    /// The table, built on first use for the screen's size.
    [[nodiscard]] const GardenGuideConfig& config();

    /// An overlay left the screen before its run ended (its scene was replaced, a level quit):
    /// the run ends without the done mark, so the tutorial comes again on its next occasion.
    void overlayLeft(const GardenGuideLayer& layer);
    /// Expires with the manager: an overlay outliving its game tells it nothing.
    [[nodiscard]] std::weak_ptr<void> aliveHandle() const { return m_alive.handle(); }

private:
    /// A tutorial asked for while popups stood over the HUD, and the step actions given meanwhile.
    struct Waiting {
        GardenGuideParams params;
        engine::Value overrides;
        std::weak_ptr<engine::Node> parent;
        std::map<int, std::function<void()>> actions;
    };
    static constexpr const char* WAIT_KEY = "GardenGuideManager.waitForPopups";
    void waitForPopups(GardenGuideParams params, const engine::Value& overrides);
    /// Every frame while one waits: starts it once no popup is open, drops it once its scene left.
    void checkWaiting();
    void stopWaiting();

    bool m_isRunning = false;
    bool m_isSkip = false;
    bool m_isRepeat = false;
    std::weak_ptr<GardenGuideLayer> m_guideLayer;  // the node tree owns it
    std::optional<std::string> m_guideId;
    std::unique_ptr<GardenGuideConfig> m_config;
    std::optional<Waiting> m_waiting;
    AliveToken m_alive;
};

/// The global `Manager`: the current game's tutorial manager.
[[nodiscard]] GardenGuideManager& Manager();

}  // namespace app
