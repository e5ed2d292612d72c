/*
 * Plays an envelope in two steps driven by taps: create() shows it appearing, the first touch
 * plays the opening and the second closes the box. `m_stage` tells the two touches apart.
 */
#include "app/garden/popupview/LetterActionPanel.h"

#include "velk/SpineCache.h"

namespace app {

std::shared_ptr<LetterActionPanel> LetterActionPanel::create(const engine::Value&) {
    auto panel = std::make_shared<LetterActionPanel>();
    panel->initNewBox({.name = "", .bg = "#starPanel.png", .scaleFullScreen = false, .titlePos = {}});
    if (panel->menu) panel->menu->setVisible(false);
    // Needs initNewBox first, since play() uses `bg` and `nodeSize`.
    panel->play("envelope_appear");
    return panel;
}

void LetterActionPanel::play(const char* animation) {
    // Each animation gets a newly fetched skeleton, so the previous one must leave or two
    // envelopes would overlap.
    if (m_envelope) m_envelope->removeFromParent();
    m_envelope = velk::SpineCache::getInstance()->getSpine(SPINE_JSON, SPINE_ATLAS, SPINE_TEXTURE, 1.f);
    m_envelope->setName("envelope");
    m_envelope->setTimeScale(2.f);
    m_envelope->setPosition(nodeSize.width / 2.f, nodeSize.height / 2.f);
    bg->addChild(m_envelope, 2);
    m_envelope->setAnimation(0, animation, false);
}

void LetterActionPanel::onTouchBegan(engine::Touch*, engine::Event*) {
    if (isClose) return;
    if (m_stage == Stage::Appearing) {
        m_stage = Stage::Open;
        play("envelope_open");
    } else {
        onClose();
    }
}

}  // namespace app
