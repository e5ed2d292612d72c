/*
 * Names the interface layer at creation and finds it by that name under the running scene's layer
 * child, giving null when either node is absent or has another type.
 */
#include "app/mapscene/MapSceneUI.h"

#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app::mapscene {

std::shared_ptr<MapSceneUI> MapSceneUI::create() {
    auto ui = std::make_shared<MapSceneUI>();
    ui->setName(NAME);
    return ui;
}

std::shared_ptr<MapSceneUI> MapSceneUI::ofRunningScene() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    auto layer = scene->getChildByName(LAYER);
    if (!layer) return nullptr;
    return std::dynamic_pointer_cast<MapSceneUI>(layer->getChildByName(NAME));
}

}  // namespace app::mapscene
