/*
 * Registers two developer popups behind their DevTools switches and implements the chapter picker.
 * The picker turns its list of keys into one button each, and a tap goes to the static
 * selectChapter(), which stores the choice and then reloads through the loading scene.
 */
#include "app/garden/popupview/SelectChapterPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/config/DevTools.h"
#include "app/common/ui/ButtonGrid.h"
#include "app/data/MapFactory.h"
#include "app/garden/GardenManager.h"
#include "app/garden/popupview/QuestTestPanel.h"
#include "app/test/DevPanelFrame.h"

namespace app {

void registerGardenTestPanels(ModuleRegistry& registry) {
    // The switch is tested inside the factory, each time the popup is asked for, not at
    // registration. While it is off the factory yields nullptr.
    registry.registerPopup(QuestTestPanel::MODULE, [](const engine::Value& params) -> std::shared_ptr<PopupView> {
        if (!DevTools::switchedOn(QuestTestPanel::MODULE)) return nullptr;
        return QuestTestPanel::create(params);
    });
    registry.registerPopup(SelectChapterPanel::MODULE, [](const engine::Value& params) -> std::shared_ptr<PopupView> {
        if (!DevTools::switchedOn(SelectChapterPanel::MODULE)) return nullptr;
        return SelectChapterPanel::create(params);
    });
}

std::shared_ptr<SelectChapterPanel> SelectChapterPanel::create(const engine::Value&) {
    auto panel = std::make_shared<SelectChapterPanel>();
    // The keys have to be filled, and m_list assigned, before initmap() runs, since it reads both.
    for (int k = 1; k <= CHAPTERS; ++k) panel->m_keys.push_back("chapter" + std::to_string(k));
    panel->initNewBox({.name = TITLE, .bg = DevPanelFrame::BACKGROUND});
    panel->m_list = DevPanelFrame::decorate(*panel, TITLE);
    panel->initmap();
    return panel;
}

void SelectChapterPanel::initmap() {
    m_list->clear();
    // Tags are turned into chapter numbers by adding one, so tag 0 selects chapter 1. The handler
    // captures nothing, so it does not depend on the panel's lifetime.
    for (const auto& key : m_keys) m_list->add(BUTTON_IMAGE, key, LABEL_SQUEEZE, [](int tag) { selectChapter(tag + 1); });
}

// The chapter is stored before the map is set up and the scene replaced, so the reload comes after
// the choice. Without a garden manager the choice is skipped but the reload still happens.
void SelectChapterPanel::selectChapter(int chapter) {
    if (auto* garden = GardenManager::getInstance()) garden->setSelectChapterId(chapter);
    if (auto screen = Game::current().runningScreen()) screen->showLoading();
    MapFactory::getInstance()->init(std::nullopt, "normal");
    LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
}

}  // namespace app
