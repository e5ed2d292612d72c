/*
 * Passes quest effects on to the world's effect layer, turning each data entry into a
 * QuestEffectRecord first. The layer is locked for the length of each call, so once the scene has
 * dropped it the call does nothing.
 */
#include "app/garden/effects/GardenSceneEffects.h"

#include "app/garden/scene/GardenSceneStoryOps.h"
#include "app/garden/QuestEffectLayer.h"

namespace app {

std::shared_ptr<QuestEffectLayer> GardenSceneEffects::createQuestEffectLayer() {
    auto layer = QuestEffectLayer::create();
    // Only a weak hold stays here, so the caller has to keep the returned layer alive.
    m_layer = layer;
    return layer;
}

void GardenSceneEffects::createQuestEffect(const engine::Value& entry) {
    if (auto layer = m_layer.lock()) layer->createEffect(QuestEffectRecord::fromValue(entry));
}

void GardenSceneEffects::playParticleEffect(const engine::Value& entry) {
    if (auto layer = m_layer.lock()) layer->playParticleEffect(QuestEffectRecord::fromValue(entry));
}

void GardenSceneEffects::removeEffectByQuestId(const std::string& questId) {
    if (auto layer = m_layer.lock()) layer->removeEffectByQuestId(questId);
}

void GardenSceneEffects::showShopName() { GardenSceneStoryOps::showShopNameOnSign(); }

}  // namespace app
