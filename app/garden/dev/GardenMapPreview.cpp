/*
 * Builds a garden map from a folder's files without the real garden scene, and holds the folder
 * and switch helpers that other development starts use. showGardenMapPreview opens the folder,
 * makes the scene's own GardenWorld current and then fills that world's managers in a fixed order
 * before it centres the view and runs the scene. A small host answers the element manager in place
 * of quests and characters. Scrolling afterwards makes the map reload its background.
 */
#include "app/garden/dev/GardenMapPreview.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/config/gardenBuildResources.h"
#include "app/config/resources.h"
#include "app/garden/GardenTouchLayer.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/seams/GardenCharacter.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

constexpr float PREVIEW_MIN_ZOOM = 0.1f;
constexpr float PREVIEW_MAX_ZOOM = 1.5f;

// The preview shows one chapter file as it is, with no quest deciding which buildings stand.
class PreviewElementHost : public ElementHost {
public:
    [[nodiscard]] int getOpenChapterId() const override { return 1; }
    [[nodiscard]] bool checkBuildLoad(const std::string&) const override { return true; }
    [[nodiscard]] std::shared_ptr<GardenCharacter> createBird(const std::string&) override { return nullptr; }
    bool runBuildEffect(const std::string&, const std::vector<std::shared_ptr<BaseElement>>&,
                        std::function<void()>) override {
        return false;
    }
};

// Stands in the garden scene's place as the receiver of the map's messages, and logs them.
class PreviewScene : public engine::Scene, public MessageReceiver {
public:
    /// The preview's garden: its registries live as long as the scene.
    GardenWorld world{Game::current()};

    void checkMessage(const std::string& message, const engine::Value& data) override {
        engine::logInfo("garden map preview: ", message, " ", data.toJsonText());
    }
    // Clears the elements and the registered name through the scene's own world, so a garden made
    // current in the meantime keeps its own. Both steps come before the base class leaves the
    // scene.
    void onExit() override {
        world.elements().onExit();
        world.messages().UnRegisterMessageObject("GardenScene");
        engine::Scene::onExit();
    }
};

// An existing directory, absolute or relative to the working directory, is taken as given;
// otherwise the search paths are tried in order and the first match wins. An absolute path that is
// no directory gives an empty string without that search. The error code keeps a failed file
// system query from throwing.
std::string findFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::path(folder).is_absolute() || fs::is_directory(folder, ec)) return fs::is_directory(folder, ec) ? folder : "";
    for (const auto& root : engine::FileUtils::getInstance()->getSearchPaths()) {
        const fs::path candidate = fs::path(root) / folder;
        if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    return "";
}

// Centres the view on the elements' anchors, at the garden's resting zoom.
void lookAtElements(engine::ScrollView& view) {
    // The limits start inside out, so the first element sets all four. Without elements minX stays
    // above maxX, which is how the line after the loop knows to use the fixed point.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const auto& [id, record] : ElementManager::getInstance()->getBuildingList()) {
        const engine::Vec2 p = mapcoords::mapToContent(record.pos);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const engine::Vec2 centre = minX <= maxX ? engine::Vec2((minX + maxX) / 2, (minY + maxY) / 2)
                                             : mapcoords::mapToContent({8640.f, 6142.5f});
    const float zoom = gameState().INIT_SCALE;
    view.setZoomScale(zoom);
    const engine::Size size = view.getViewSize();
    // Puts the centre, scaled by the zoom, in the middle of the view. With a view 960 wide, a
    // centre at x 2000 and zoom 0.5 the offset is 480 - 1000 = -520, so the content moves 520 to
    // the left.
    view.setContentOffset({size.width / 2 - centre.x * zoom, size.height / 2 - centre.y * zoom});
}

}  // namespace

// Adds the frames of the garden scene and of every chapter, from the keep and the remove lists
// alike, so an element finds its frames whichever chapter the folder shows. Entries of another
// kind than 1 are passed over.
void loadPreviewSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto add = [frames](const ResourceList& list) {
        for (const auto& entry : list)
            if (entry.kind == 1) frames->addSpriteFramesWithFile(entry.arg(0), entry.arg(1));
    };
    add(sceneResourceProfiles().at("app.garden.GardenScene").load);
    for (const auto& chapter : gardenBuildResources()) {
        add(chapter.gfx.keep);
        add(chapter.gfx.remove);
    }
}

// Returns the folder as it was found, or an empty string when there is none; callers must stop
// then, as nothing has been set up. On success the search path, the sheets and the language stay
// changed for the rest of the run.
std::string openPreviewFolder(const std::string& folder) {
    const std::string root = findFolder(folder);
    if (root.empty()) {
        engine::logError("preview: no folder ", folder);
        return "";
    }
    auto* files = engine::FileUtils::getInstance();
    // Comes first, so the steps below can already find files in the folder.
    files->addSearchPath(root, true);
    const std::string sizes = (std::filesystem::path(root) / "placeholder_sizes.json").string();
    // The sizes file is optional, and it is read before the sheets so that the sizes are known
    // when their textures are asked for.
    if (files->isFileExist(sizes)) engine::Director::getInstance()->getTextureCache()->loadPlaceholderSizes(sizes);
    loadPreviewSheets();
    // A preview stands in place of the start: the language is chosen as the start chooses it.
    utils::LanguageInit();
    return root;
}

// Lets a switch's value through in a development build only. It serves more than folders: the box
// name and the seed pass here too, so "7" for gardenSeed comes back as "7". An empty value returns
// before the build is tested, so an unset switch logs nothing.
std::string switchedPreviewFolder(const char* switchName, const std::string& value) {
    if (value.empty()) return "";
    if (!velk::AppGameConfig::GetIsDebugHotUpdate()) {
        engine::logWarning(switchName, " needs a development build (isDebugHotUpdate); ignored");
        return "";
    }
    return value;
}

bool showGardenMapPreviewIfSwitched() {
    const std::string folder = switchedPreviewFolder("gardenMapPreview", velk::AppGameConfig::GetGardenMapPreview());
    return !folder.empty() && showGardenMapPreview(folder);
}

bool showGardenMapPreview(const std::string& folder) {
    const std::string root = openPreviewFolder(folder);
    if (root.empty()) return false;
    auto* director = engine::Director::getInstance();

    auto scene = std::make_shared<PreviewScene>();
    scene->setName("GardenMapPreview");
    // Has to precede the getInstance() calls below, because the managers they give belong to the
    // current garden and must be this scene's.
    scene->world.makeCurrent();
    auto view = engine::ScrollView::create(director->getVisibleSize());
    view->setName("scrollView");
    view->setInnerContainerSize({GardenConfig::scrollViewWidth, GardenConfig::scrollViewHeight});
    view->setMinScale(PREVIEW_MIN_ZOOM);
    view->setMaxScale(PREVIEW_MAX_ZOOM);
    view->setBounceable(false);
    scene->addChild(view);

    // The garden's order of building: map, its registry, the walk grid, the element layer, the elements.
    auto map = TiledMapLayer::create();
    view->addChild(map);
    auto* maps = TiledMapManager::getInstance();
    maps->init(map);
    PathfindManager::getInstance()->init();
    maps->addElementLayer(maps->getTileElementLayer());
    auto* elements = ElementManager::getInstance();
    // The host is in place before the data and the elements are set up, so a question the manager
    // asks on the way already has someone to answer it.
    elements->setHost(std::make_shared<PreviewElementHost>());
    elements->initData();
    MessageCenter::getInstance()->RegisterMessageObject("GardenScene", scene);
    elements->init();
    for (const auto& [id, record] : elements->getBuildingList()) (void)elements->createElement(id);
    // Done once after the loop, since the drawing order can be settled only when all the elements
    // exist.
    elements->updateElementZOrder();
    // Called by hand for the first picture, as no scroll callback is set yet.
    map->reloadMapBg();
    // The weak pointer keeps the view's callback from holding the map alive after the map has left
    // the view.
    view->setScrollCallback([weakMap = std::weak_ptr<TiledMapLayer>(map)](engine::ScrollView&) {
        if (auto m = weakMap.lock()) m->reloadMapBg();
    });
    // Comes after the callback is set, so a scroll event raised by this jump already reloads the
    // background for the new place.
    lookAtElements(*view);

    scene->addChild(GardenTouchLayer::create(view), 1);
    engine::logInfo("garden map preview: ", elements->getBuildingList().size(), " elements from ", root);
    director->runWithScene(scene);
    return true;
}

}  // namespace app
