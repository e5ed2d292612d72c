/*
 * Plays the gift box scene that follows an invitation, then shows a small dialog that ends it.
 * create finds the bird's record and queues createAnimation, which puts three skeletons on the
 * running scene. The box skeleton drives the rest: its events reach onGiftEvent, which shows the
 * reward and its glow and calls buildDialog. m_dialog, set there, is the gate between the two
 * halves, since confirm and onClose return while it is false. confirm tells the manual's row to
 * play its gain before the popup closes.
 */
#include "app/garden/popupview/GardenInvitationReward.h"

#include "app/common/popupview/PopupCallbacks.h"
#include "app/garden/GardenManager.h"
#include "app/garden/popupview/GardenManualItem.h"
#include "app/garden/popupview/QuestBookParts.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Scene.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

using engine::Sequence;
using engine::Spawn;
using questbook::skeleton;

constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B GREEN{25, 157, 7, 255};
constexpr engine::Vec2 PROP_AT{4.13f, 30.f};

}  // namespace

std::shared_ptr<GardenInvitationReward> GardenInvitationReward::create(const engine::Value& params) {
    auto* garden = GardenManager::getInstance();
    // A missing manager and an unknown row number both end as a null record, so no popup is built
    // and data can be used later without a check.
    ManualBird* record = garden ? garden->manualData().row(static_cast<int>(params.get("data").asNumber())) : nullptr;
    if (!record) {
        engine::logError("GardenInvitationReward: no manual bird ", params.get("data").toJsonText());
        return nullptr;
    }
    auto box = std::make_shared<GardenInvitationReward>();
    box->params = params;
    box->data = record;
    box->initNewBox({});
    if (box->menu) box->menu->setVisible(false);
    // The delayed call is held by an action on the popup itself, so it captures a weak pointer; a
    // strong one would have the popup keep itself alive.
    std::weak_ptr<GardenInvitationReward> weak = std::static_pointer_cast<GardenInvitationReward>(box->getSharedPtr());
    box->runAction(Sequence::create({engine::DelayTime::create(ANIMATION_DELAY_SEC), engine::CallFunc::create([weak] {
                                         if (auto self = weak.lock()) self->createAnimation();
                                     })}));
    return box;
}

void GardenInvitationReward::onEnter() {
    PopupView::onEnter();
    // No frame yet: only the dim layer comes now; the pop-in plays with the frame.
    playLayerAnimation(true);
}

// The skeletons are added to the scene and not to this popup, so closing the popup leaves them
// standing. The reward is a child of the box and moves in the box's own coordinates.
void GardenInvitationReward::createAnimation() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre{size.width / 2.f, size.height / 2.f};
    auto make = [&](const char* file, int z) {
        auto node = skeleton(file, "manual/final.atlas", "manual/final.pvr.ccz");
        node->setPosition(centre);
        node->setTimeScale(2.f);
        scene->addChild(node, z);
        return node;
    };
    giftBird = make("manual/giftbox_bird.json", BIRD_Z);
    giftBird->setName("giftBird");
    giftBird->setSkin(GardenManualItem::skinOf(data->id));
    giftBox = make("manual/giftbox.json", BOX_Z);
    giftBox->setName("giftBox");
    giftCap = make("manual/giftbox_cap.json", CAP_Z);
    giftCap->setName("giftCap");
    reward = engine::Sprite::create(data->reward);
    reward->setName("reward");
    reward->setVisible(false);
    giftBox->addChild(reward, -1);
    std::weak_ptr<GardenInvitationReward> weak = std::static_pointer_cast<GardenInvitationReward>(getSharedPtr());
    giftBox->setEventListener([weak](const velk::SkeletonEvent& event) {
        if (auto self = weak.lock()) self->onGiftEvent(event.eventName);
    });
    // Without its events (a skeleton missing its file) the box's end brings the frame all the same.
    giftBox->setCompleteListener([weak](const velk::SkeletonEvent&) {
        if (auto self = weak.lock()) self->buildDialog();
    });
    // Started after both listeners are in place, so no event of the run can pass unheard.
    for (const auto& node : {giftBird, giftBox, giftCap}) node->setAnimation(0, "run", false);
}

// The box stays after the popup closes, and confirm clears reward, so the light and prop branches
// test it before use.
void GardenInvitationReward::onGiftEvent(const std::string& name) {
    if (name == "dialog") {
        buildDialog();
    } else if (name == "light" && reward) {
        auto light = skeleton("effect/score/words_light.json", "effect/score/words_light.atlas",
                              "effect/score/words_light.pvr");
        light->setName("light");
        light->setScale(0.7f);
        light->setTimeScale(2.f);
        const engine::Size size = reward->getContentSize();
        light->setPosition(size.width / 2.f, size.height / 2.f);
        reward->addChild(light, -1);
        light->setAnimation(0, "run", true);
    } else if (name == "prop" && reward) {
        reward->setVisible(true);
        reward->setPosition(PROP_AT);
        // From a height of 30 the reward shoots up to 200, falls to 71.5 and settles at 101.3,
        // waits 4/3 s, swells to 2.47 while tilting, and ends upright at scale 1.7. The whole run
        // takes 2.55 s.
        reward->runAction(Sequence::create(
            {engine::MoveTo::create(0.1f, {PROP_AT.x, 200.f}), engine::MoveTo::create(17.f / 60.f, {PROP_AT.x, 71.5f}),
             engine::MoveTo::create(0.1f, {PROP_AT.x, 101.3f}), engine::DelayTime::create(4.f / 3.f),
             Spawn::create({engine::ScaleTo::create(0.3f, 2.47f), engine::RotateTo::create(0.3f, -16.f)}),
             Spawn::create({engine::ScaleTo::create(1.f / 6.f, 0.67f), engine::RotateTo::create(1.f / 6.f, 0.f)}),
             engine::ScaleTo::create(0.15f, 2.f), engine::ScaleTo::create(7.f / 60.f, 1.7f)}));
    }
}

// Reached from the dialog event and again from the box's completion; the flag lets the first one
// build the frame and turns the second away. bg and nodeSize must be set before createBtn, which
// places the button and text by them.
void GardenInvitationReward::buildDialog() {
    if (m_dialog) return;
    m_dialog = true;
    auto frame = engine::Sprite::create("#new_bg_small.png");
    frame->setName("dialog");
    node->addChild(frame);
    bg = frame;
    nodeSize = frame->getContentSize();
    createBtn();
    node->setScale(0.5f);
    node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(OPEN_SEC, 1.f)));
    playLayerAnimation(true);
}

void GardenInvitationReward::createBtn() {
    std::weak_ptr<GardenInvitationReward> weak = std::static_pointer_cast<GardenInvitationReward>(getSharedPtr());
    okBtn = createButton(bg, "gfx/garden/manual/invitationBtn.png", {nodeSize.width / 2.f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->confirm();
    }, 3);
    okBtn->setName("okBtn");
    auto item = okBtn->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto caption = utils::labelParams(Language::getLocalString(OK_TEXT), 42.f, WHITE, {size.width / 2.f, size.height / 2.f});
    caption.outline_color = GREEN;
    caption.outline_size = 4;
    caption.z = 3;
    okBtn->updateLabel(caption);
    auto text = utils::labelParams(Language::getLocalString("GardenInvitationReward_00002"), 34.f,
                                   engine::Color4B{121, 92, 83, 255}, {nodeSize.width / 2.f, 180.f}, bg);
    text.maxLineWidth = nodeSize.width - 80.f;
    text.align = engine::TextHAlignment::CENTER;
    text.z = 2;
    utils::createLabel(text)->setName("thanks");
}

// The row is called while the popup still stands, then the reward goes, then the base closes. The
// isClose test keeps a second tap from playing the row's gain again.
void GardenInvitationReward::confirm() {
    if (!m_dialog || isClose) return;
    PopupCallbacks::call(params.get("item"), engine::Value(GardenManualItem::UPDATE_INTIMATE));
    if (reward) {
        reward->removeFromParent();
        reward = nullptr;
    }
    // The base version is named outright because this class's onClose calls confirm, and the two
    // would otherwise call each other without end.
    NewBox::onClose();
}

void GardenInvitationReward::onClose() {
    // The sequence runs to its dialog before anything can end it.
    if (!m_dialog) return;
    confirm();
}

}  // namespace app
