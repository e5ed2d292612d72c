/*
 * Builds a button node and switches to the garden scene when it is tapped. Both ways in, the tap
 * and goOneLifeScene, run their own checks first and then share one helper that shows the loading
 * state and asks LoadingScene for the garden.
 */
#include "app/garden/GardenEnterBtn.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/LoadingScene.h"
#include "app/common/ui/SettingBar.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

/// The running scene is a garden being dragged.
bool runningSceneDragged() {
    auto garden = std::dynamic_pointer_cast<GardenScene>(engine::Director::getInstance()->getRunningScene());
    return garden && garden->isTouchMoved();
}

// The running screen, if there is one, shows its loading state before the scene change is
// requested.
void leaveForGarden() {
    if (auto screen = Game::current().runningScreen()) screen->showLoading();
    LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
}

}  // namespace

// build() calls shared_from_this(), which needs an owning shared_ptr, so it runs after make_shared
// and not in the constructor.
std::shared_ptr<GardenEnterBtn> GardenEnterBtn::create() {
    auto button = std::make_shared<GardenEnterBtn>();
    button->build();
    return button;
}

void GardenEnterBtn::build() {
    m_screenSize = engine::Director::getInstance()->getVisibleSize();
    setPosition({0.f, 0.f});
    m_node = engine::Node::create();
    m_node->setTag(BASE_TAG);
    addChild(m_node);
    auto holder = engine::Sprite::create();
    holder->setPosition({-94.f, -72.f});
    m_node->addChild(holder);
    m_heartMenu = UIButton::create();
    m_heartMenu->setNormalImage(ICON);
    m_heartMenu->setItemPosition(100.f, 90.f);
    m_heartMenu->setTag(BUTTON_TAG);
    // The button is a descendant of this node and stores the callback. A strong pointer in it
    // would form a cycle and keep both alive, so the callback locks a weak one.
    std::weak_ptr<GardenEnterBtn> weak = std::static_pointer_cast<GardenEnterBtn>(shared_from_this());
    m_heartMenu->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onTapped();
    });
    holder->addChild(m_heartMenu);
    m_timeText = utils::createLabel(utils::labelParams(Language::getLocalString("GardenEnterBtn_label"), 20.f,
                                                       std::nullopt, {76.f, 36.f}, m_heartMenu->getMenuItem()));
}

void GardenEnterBtn::onTapped() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene there is nothing to attach a picker to, and the null check must come
    // first because the last condition calls into the scene.
    if (!scene || runningSceneDragged() || AdministrateFrame::getInstance()->hadBox(LEVEL_START_BOX) ||
        scene->getChildByName(WAIT_SPINE))
        return;
    if (gameState().IsOpenHouseDebug) {
        AdministrateFrame::getInstance()->newBox(CHAPTER_PICKER, scene);
        return;
    }
    // The open chapter is set before leaving, while the model is at hand; without a model the
    // switch still goes ahead.
    if (auto* garden = GardenManager::getInstance()) garden->setOpenChapterId(1);
    leaveForGarden();
}

// Unlike a tap, this leaves the open chapter as it is and checks neither the level-start box nor
// the wait overlay. Without a parent the setting bar check is skipped.
void GardenEnterBtn::goOneLifeScene() {
    auto* parent = getParent();
    if (parent)
        for (const auto& child : parent->getChildren())
            if (auto bar = std::dynamic_pointer_cast<SettingBar>(child); bar && bar->showSettingItems()) return;
    if (runningSceneDragged()) return;
    leaveForGarden();
}

}  // namespace app
