// The tower's HUD over the floor map: diamonds and stars, lives, home, the
// leaderboard, chest and rules buttons and the season's countdown. The two
// buttons that need the game server check the network first and, offline,
// open the retry popup (PiggyTowerNetReLine) in place of their screen.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/common/ui/HpBar.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/UIButton.h"
#include "engine/nodes/Node.h"

namespace app {

class VelkLabelTTF;

class TowerSceneUI : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "TowerSceneUI";
    static constexpr const char* RETRY_POPUP = "PiggyTowerNetReLine";
    static constexpr const char* LEADERBOARD_PANEL = "TowerLeaderBoardPanel";
    static constexpr const char* CHEST_PANEL = "ChestPanel";
    static constexpr const char* RULES_PANEL = "ExplainPanel";
    static constexpr const char* GALLERY_PANEL = "GalleryPanel";
    static constexpr const char* TEST_LAUNCHER = "popBoxTest";
    static constexpr const char* TROPHY_BUTTON = "trophy";
    static constexpr const char* TEST_BUTTON = "testBox";
    static constexpr const char* COUNTDOWN_KEY = "towerCountdown";
    static constexpr float COUNTDOWN_SEC = 1.f;
    static constexpr engine::Color4B TIME_COLOR{145, 83, 7, 255};
    /// The in-HUD retry box gives up from this tap on.
    static constexpr int ERROR_BOX_GIVE_UP_TAP = 3;
    /// The development data fetch: the most a reply may hold, and where it lands.
    static constexpr size_t HOT_UPDATE_MAX_BYTES = 256 * 1024;
    static constexpr const char* HOT_UPDATE_FOLDER = "app/battlescene/popupview/";
    static constexpr const char* HOT_UPDATE_PATH = "/Lirret/src/app/battlescene/popupview/";
    static constexpr const char* HOT_UPDATE_EXTENSION = ".json";

    /// `guideRunning` answers whether the scene plays one of its guides (home is dead then).
    static std::shared_ptr<TowerSceneUI> create(std::function<bool()> guideRunning);

    // The builders, in the order create() runs them
    void showCoin();
    void showHP();
    void showBreakBtn();
    void showRankBtn();
    void showPackageBtn();
    void showExplainBtn();
    void showEndTime();

    /// Stops the countdown; also what the tower scene's exit calls.
    void onExit() override;
    void updateGoldLabel();
    void updateDiamondLabel();
    void goldCoinAnimation();
    void diamondCoinAnimation();
    /// The countdown label's text now.
    [[nodiscard]] static std::string closeTimeText();

    /// The network check of the leaderboard and chest buttons: online, `done(true)` (when
    /// given) and then `panel` opens; offline, `done(false)` when given, else the retry popup.
    void checkNetwork(const std::string& panel, const std::function<void(bool)>& done);

    // Present without a caller
    std::shared_ptr<UIButton> showTrophyBtn(float x, float y);
    engine::Node::Ptr showActivityTime();
    std::shared_ptr<UIButton> testBox();
    /// A retry box inside the HUD with its own tap count; from the third tap it gives up.
    void ShowTowerNetworkErrorBox(std::function<void()> retry, std::function<void()> giveUp);
    /// Development builds with the tools: a button that fetches the data file `moduleName`
    /// (letters, digits, '_') from the development host into the writable folder. nullptr
    /// (nothing added) when the tools are off or the name is not plain.
    std::shared_ptr<UIButton> hotUpdate(const std::string& moduleName);
    /// Whether `name` is a plain data-file name for hotUpdate.
    [[nodiscard]] static bool isPlainModuleName(const std::string& name);
#ifdef FG_DEV_TOOLS
    /// The reply of a data fetch checked and written; the file written, or "" (logged) when refused.
    static std::string storeHotUpdate(const std::string& moduleName, long status, const std::string& body);
#endif

    std::shared_ptr<CoinBox> coinBox;
    std::shared_ptr<HpBar> hpBar;
    std::shared_ptr<UIButton> home;
    std::shared_ptr<UIButtonItem> rank;
    std::shared_ptr<UIButton> package;
    std::shared_ptr<UIButtonItem> explain;
    /// The countdown's schedule key while it runs.
    std::optional<std::string> endTime;
    std::shared_ptr<VelkLabelTTF> timeLabel;

    TowerSceneUI() = default;  // make_shared only; create() builds it

private:
    void openOnScene(const std::string& name, const engine::Value& params = {});
    void leaveForGarden();
    std::shared_ptr<UIButton> addButton(const std::string& image, const engine::Vec2& at, std::function<void()> tap);

    std::function<bool()> m_guideRunning;
    int m_errorBoxTaps = 0;
};

}  // namespace app
