// What story commands do to the garden: characters appear, vanish and change
// visibility; buildings are made and removed in the middle of a story; sounds,
// full-screen animations, the darkening, story cut-ins, flying cash and the
// name entry run; the HUD goes and comes back around a story; tips float up.
// The garden scene owns one and hands it its stage (GardenStoryStage); the
// action executor reaches these operations through the scene.
//
// Bird records are the garden model's; each change of `show` or `skin` saves
// them (which also queues them for the server). Delayed work holds the
// operations' alive token, so nothing runs once the scene is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/AliveToken.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class GardenStoryStage;

class GardenSceneStoryOps {
public:
    using Completion = std::function<void()>;

    static constexpr int TALK_BUBBLE_Z = 1001;
    static constexpr int TOP_EFFECT_Z = 10000;
    static constexpr int DARKEN_Z = 1001;
    static constexpr int NARRATION_Z = 88888;
    static constexpr int NARRATION_WHITE_Z = 88889;
    static constexpr int TIPS_Z = 9999999;
    static constexpr float BIRD_REMOVE_DELAY_SEC = 0.1f;
    static constexpr const char* SHOP_SIGN_ID = "1_104_8";
    static constexpr const char* NAME_REFUSED_KEY = "InputName_0006";
    static constexpr double NAME_REFUSED_CODE = 50004;
    /// The shop name kept while the server has not yet taken it (a preference).
    static constexpr const char* UNCONFIRMED_SHOP_NAME_KEY = "UNCONFIRMED_SHOP_NAME";

    /// `stage` is the scene's; it must outlive these operations (the scene owns both).
    explicit GardenSceneStoryOps(GardenStoryStage& stage);

    // Characters
    void addBird(const std::string& id);
    void removeBird(const std::string& id);
    /// Shown unless `visible` is the text "false"; the record's `show` follows.
    void setRoleVisible(const std::string& id, const engine::Value& options);

    // Buildings during a quest's story
    void toBuildInStory(const std::vector<std::string>& ids);
    void toRemoveInStory(const std::vector<std::string>& ids);

    // Sounds and overlays
    void playAudio(const std::string& soundId);
    /// {name, skin, loop, animation, questId}: a skeleton at the screen centre above the garden.
    void playTopEffect(const engine::Value& options);
    /// A darkening that blocks touches: 1 s in, `holdSec`, 1 s out.
    void shadyGradient(double holdSec);
    /// {spineName, spineAni, spineSkin}: a full-screen narration with a skip button.
    void setAsideSpine(const engine::Value& options, Completion completion);

    // Cut-ins
    void WriteAnimation(const engine::Value& options, Completion completion = nullptr);
    void removeCakeAnim();

    // Flying cash
    void playCashAnimation(const engine::Vec2& mapPoint);
    /// A fly-to-counter effect at the map point's place on the screen, on the scene, not started.
    engine::Node::Ptr showResource(const engine::Vec2& target, const std::string& kind, int count,
                                   Completion firstArrival, Completion everyArrival, const engine::Vec2& mapPoint,
                                   std::function<void()>* start = nullptr);

    // Names
    /// The shop's name (or, with `type` "PigName", the pig's) through the game server. Offline
    /// or unreachable, the name is kept, queued and the story goes on; a refusal keeps the
    /// entry open (50004 with a tip, others with the error box). While a name waits for the
    /// server's answer, a further OK sends nothing.
    void updateShopName(Completion completion, const std::string& type = "ShopName");
    /// The pig's name, stored at once.
    void updatePigName(Completion completion);
    void updateUserName(Completion completion);
    /// The shop sign's label shows the stored shop name.
    void showShopName() { showShopNameOnSign(); }
    /// The same, for the scene when it builds the garden.
    static void showShopNameOnSign();
    /// At a garden entry outside a story: a shop name kept while unreachable is sent again; a
    /// name the server now refuses opens the name entry once more.
    void checkUnconfirmedShopName();
    void unlockFogArea(int area);

    // UI around stories
    void hideUIWhenStoryPlayStart();
    void showUIWhenStoryPlayEnd();
    void hideUIWhenPopupview();
    void clearAllTalkBubble();

    // Tips
    void showTips(const std::string& text);

    [[nodiscard]] const engine::Node::Ptr& getCutIn() const { return m_ani; }

private:
    void saveBirds();
    void openNameEntry(const std::string& type, std::function<void(const std::string& name, const engine::Value& close)> onName);
    void sendShopName(const std::string& name, bool pigName, const engine::Value& close, Completion completion);

    GardenStoryStage& m_stage;  // the scene's, outlives this
    engine::Node::Ptr m_ani;   // the story cut-in shown last
    bool m_nameInFlight = false;  // a shop name waits for the server's answer
    AliveToken m_alive;
};

}  // namespace app
