/*
 * Runs the speed-up box on one number, countdownSec: create reads it from the parameters, a
 * one-second timer lowers it, and redraw turns it into the clock text and costValue, the amount a
 * confirm charges. Confirm, the close button and a countdown that runs out all end in onClose,
 * which stops the timer and decides whether the opener's close step runs. isClose guards the tick,
 * the confirm and the close, so what arrives after the box has closed does nothing.
 */
#include "app/garden/popupview/GardenBuildingAccePanel.h"

#include <cmath>

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/language/Language.h"
#include "app/network/ServerCommands.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

std::shared_ptr<GardenBuildingAccePanel> GardenBuildingAccePanel::create(const Value& params) {
    auto panel = std::make_shared<GardenBuildingAccePanel>();
    panel->params = params;
    panel->taskName = params.get("taskName").asString();
    const double seconds = params.get("countdownSec").asNumber(0);
    // A count that is not finite becomes 0 and a fraction is dropped, so 59.9 starts at 59.
    panel->countdownSec = std::isfinite(seconds) ? static_cast<int64_t>(std::floor(seconds)) : 0;
    panel->costId = params.get("costId").isNil() ? "1279" : params.get("costId").asString();
    panel->callback_confirmAcce = params.get("callback_confirmAcce");
    panel->callback_close = params.get("callback_close");
    // initNewBox goes first: initUI places its parts by nodeSize and hangs them on bg, which this
    // class does not set itself.
    panel->initNewBox({.name = "", .bg = "#build_acce_panel_bg.png", .scaleFullScreen = false, .titlePos = {}});
    panel->initUI();
    // The timer's closure is held by the panel, so a strong pointer in it would keep the panel
    // alive through itself.
    std::weak_ptr<GardenBuildingAccePanel> weak = std::static_pointer_cast<GardenBuildingAccePanel>(panel->getSharedPtr());
    panel->schedule([weak](float) {
        if (auto self = weak.lock()) self->updateCountdown();
    }, 1.f, COUNTDOWN_TIMER);
    return panel;
}

// 3600 s gives 20 + 1 = 21 and 90 s gives floor(0.5 + 0.5) + 1 = 2, while 89 s falls short of the
// half and gives 1, which is also the price at 0 s.
int GardenBuildingAccePanel::priceFor(int64_t seconds) {
    return static_cast<int>(std::floor(20.0 * static_cast<double>(seconds) / 3600.0 + 0.5)) + 1;
}

void GardenBuildingAccePanel::initUI() {
    const float w = nodeSize.width;
    const float h = nodeSize.height;
    if (close) close->setPosition(w * 0.91f, h * 0.88f);
    if (title) title->setVisible(false);
    auto name = utils::labelParams(taskName, 55.f, engine::Color4B{255, 255, 255, 255}, {w / 2.f, h * 0.8f}, bg);
    name.outline_color = engine::Color4B{120, 70, 30, 255};
    name.outline_size = 3;
    name.z = 3;
    utils::createLabel(name)->setName("taskName");

    auto plate = addBoxSprite(bg, "#build_acce_time_bg.png", "timePlate", {w / 2.f, h * 0.55f}, 2);
    addBoxSprite(bg, "#build_acce_clock.png", "clock", {w / 2.f - 150.f, h * 0.55f}, 3);
    // This label and the cost label both start empty; the redraw at the end fills them and needs
    // both to exist.
    auto countdown = utils::labelParams("", 45.f, engine::Color4B{150, 30, 20, 255}, {w / 2.f + 20.f, h * 0.55f}, bg);
    countdown.z = 3;
    lbCountdown = utils::createLabel(countdown);
    lbCountdown->setName("countdown");
    lbCountdown->setAdditionalKerning(8.f);

    std::weak_ptr<GardenBuildingAccePanel> weak = std::static_pointer_cast<GardenBuildingAccePanel>(getSharedPtr());
    confirmBtn = createButton(bg, "#build_acce_btn.png", {w / 2.f, 65.f}, [weak] {
        if (auto self = weak.lock()) self->onConfirmAcce();
    }, 4);
    confirmBtn->setName("confirmBtn");
    auto item = confirmBtn->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto speedUp = utils::labelParams(Language::getLocalString("Garden_SpeedUp"), 35.f,
                                      engine::Color4B{255, 255, 255, 255}, {size.width * 0.35f, size.height / 2.f}, item);
    speedUp.outline_color = engine::Color4B{40, 110, 30, 255};
    speedUp.z = 2;
    utils::createLabel(speedUp)->setName("speedUp");
    auto icon = engine::Sprite::create("#Gold.png");
    icon->setName("diamondIcon");
    icon->setScale(0.82f);
    icon->setPosition(size.width * 0.68f, size.height / 2.f);
    item->addChild(icon, 2);
    auto cost = utils::labelParams("", 35.f, engine::Color4B{255, 255, 255, 255}, {size.width * 0.82f, size.height / 2.f}, item);
    cost.outline_color = engine::Color4B{40, 110, 30, 255};
    cost.z = 2;
    lbCostText = utils::createLabel(cost);
    lbCostText->setName("cost");
    (void)plate;
    redraw();
}

void GardenBuildingAccePanel::redraw() {
    costValue = priceFor(countdownSec);
    lbCountdown->setString(utils::conversionTime2(std::max<int64_t>(countdownSec, 0)));
    lbCostText->setString(std::to_string(costValue));
}

void GardenBuildingAccePanel::updateCountdown() {
    if (isClose) return;
    --countdownSec;
    redraw();
    if (countdownSec <= 0) {
        // Must be set before onClose, which reads it to leave out callback_close.
        isTimeUp = true;
        onClose();
    }
}

void GardenBuildingAccePanel::onConfirmAcce() {
    if (isClose) return;
    if (PopupCallbacks::isCallback(callback_confirmAcce)) {
        // The opener's confirm step charges the speed-up and books it ("quick_build"): a second
        // change here would charge the player twice.
        PopupCallbacks::call(callback_confirmAcce);
    } else {
        Value items = Value::table();
        // The price goes in as a negative amount: with an hour left, costId maps to -21.
        items.set(costId, -costValue);
        network::ServerCommands::changeItems(
            items, REASON, [](const Value&) { engine::logInfo("GardenBuildingAccePanel: speed-up booked"); },
            [](const Value& reply) { engine::logWarning("GardenBuildingAccePanel: speed-up refused: ", reply.toJsonText()); });
    }
    onClose();
}

void GardenBuildingAccePanel::onClose() {
    if (isClose) return;
    unschedule(COUNTDOWN_TIMER);
    // After a confirm this still runs, following the confirm step and before the base class closes
    // the box.
    if (!isTimeUp) PopupCallbacks::call(callback_close);
    NewBox::onClose();
}

// Stops the timer also when the box leaves the scene without passing through onClose.
void GardenBuildingAccePanel::onExit() {
    unschedule(COUNTDOWN_TIMER);
    NewBox::onExit();
}

}  // namespace app
