/*
 * Runs one drama in an endless loop inside a scene that owns its own GardenWorld. The start goes
 * from the garden model to the folder, then to the scene and its world, the message registration
 * and the first play; a missing model or folder ends it before a scene is made. The scene is
 * registered under the name "GardenScene", so messages sent to that name end in its log.
 */
#include "app/garden/dev/DramaPreview.h"

#include <memory>

#include "app/Game.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/GardenManager.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/garden/MessageCenter.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

constexpr const char* PREVIEW_DRAMA = "fixture";

// Stands in the garden scene's place as the receiver of the dialogue's messages, and logs them.
class DramaPreviewScene : public engine::Scene, public MessageReceiver {
public:
    /// The preview's garden: the dialogue manager and the registry live as long as the scene.
    GardenWorld world{Game::current()};

    void checkMessage(const std::string& message, const engine::Value& data) override {
        engine::logInfo("drama preview: ", message, " ", data.toJsonText());
    }
    // Takes back the name registered in showDramaPreview, through the scene's own world and not
    // through whichever garden is current by then.
    void onExit() override {
        world.messages().UnRegisterMessageObject("GardenScene");
        engine::Scene::onExit();
    }
};

// Passes itself on as the end callback, so every finished play starts the next one; nothing here
// ends the loop.
void playAgainAndAgain() {
    DramaMgr::getInstance()->playStory(PREVIEW_DRAMA, [] { playAgainAndAgain(); });
}

}  // namespace

bool showDramaPreviewIfSwitched() {
    const std::string folder = switchedPreviewFolder("dramaPreview", velk::AppGameConfig::GetDramaPreview());
    return !folder.empty() && showDramaPreview(folder);
}

bool showDramaPreview(const std::string& folder) {
    GardenManager* garden = GardenManager::getInstance();
    if (!garden) {
        engine::logError("drama preview: no garden model");
        return false;
    }
    const std::string root = openPreviewFolder(folder);
    if (root.empty()) return false;
    // Runs after openPreviewFolder has added the search path, so files looked up from here on can
    // come from the folder.
    garden->init();

    auto* director = engine::Director::getInstance();
    auto scene = std::make_shared<DramaPreviewScene>();
    scene->setName("DramaPreview");
    // Must come before the calls to MessageCenter and DramaMgr below: both belong to a garden, and
    // this makes the scene's garden the one they use.
    scene->world.makeCurrent();
    const engine::Size size = director->getVisibleSize();
    scene->addChild(engine::LayerColor::create({96, 140, 92, 255}, size.width, size.height));
    MessageCenter::getInstance()->RegisterMessageObject("GardenScene", scene);
    director->runWithScene(scene);
    engine::logInfo("drama preview: drama ", PREVIEW_DRAMA, " from ", root);
    playAgainAndAgain();
    return true;
}

}  // namespace app
