/*
 * Builds a framed message with one OK button and, on its first close, passes control to the
 * running screen's tower hooks before the base class takes the box down. The button goes through
 * the same onClose as other callers, and a flag there lets the hooks hear of the close at most
 * once.
 */
#include "app/mapscene/popupview/PigTowerPassGuide.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/language/Language.h"
#include "app/towerscene/TowerSceneHooks.h"

namespace app {

std::shared_ptr<PigTowerPassGuide> PigTowerPassGuide::create(const engine::Value&) {
    auto box = std::make_shared<PigTowerPassGuide>();
    box->initBoxPopup(Language::getLocalString("PigTowerPassGuide_0001"), BoxBackground::warmFrame(FRAME_SIZE));
    addBoxSprite(box->node, "#frame_red.png", "ribbon", {0.f, FRAME_SIZE.height / 2.f - 40.f}, 1);
    if (box->menu) box->menu->setVisible(false);
    addBoxText(box->node, {.text = Language::getLocalString("GuideData_199330_1"),
                           .size = 31.f,
                           .position = {0.f, FRAME_SIZE.height / 2.f - 150.f},
                           .maxWidth = FRAME_SIZE.width * 0.8f,
                           .name = "message",
                           .z = 3});
    addBoxSprite(box->node, "#piggy_first.png", "picture", {0.f, -20.f}, 2);
    box->m_btn = UIButton::create();
    box->m_btn->setName("ok");
    box->m_btn->setNormalImage("#heart_purchase_btn_friend.png");
    box->m_btn->getMenuItem()->setPosition(0.f, -FRAME_SIZE.height / 2.f + 80.f);
    box->node->addChild(box->m_btn, 10);
    // The box owns the button and the button keeps this callback, so a shared pointer captured
    // here would form a cycle and the box would not be freed.
    std::weak_ptr<PigTowerPassGuide> weak = box;
    box->m_btn->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onClose();
    });
    setButtonText(*box->m_btn, Language::getLocalString("Common_ok"),
                  {.size = 50.f, .shadow = engine::Color4B{0, 0, 0, 140}});
    return box;
}

void PigTowerPassGuide::onClose() {
    if (m_closed) return;
    m_closed = true;
    // Both pointers are tested: with no running screen, or a screen that has no tower hooks, the
    // box just closes.
    if (auto screen = Game::current().runningScreen())
        if (auto* hooks = screen->towerSceneHooks()) hooks->checkGuideForGolad();
    Box::onClose();
}

}  // namespace app
