/*
 * Shows an animated panel whose countdown label is refreshed by a job on the shared scheduler.
 * build() creates the label empty, onEnter() registers the job, and a tick runs updateCountdown(),
 * which rewrites the text or ends the job. m_job links these steps: it is non-zero while a job is
 * registered, and stopJob() is where it is cleared.
 */
#include "app/common/popupview/UnLimitLifePanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

constexpr const char* TIME_UP = "00:00:00";

std::shared_ptr<velk::SkeletonNode> loopingSkeleton(const std::string& path, const std::string& animation) {
    // One path names three files that differ in extension. The animation loops on track 0 at
    // double speed.
    auto skeleton = velk::SpineCache::getInstance()->getSpine(path + ".json", path + ".atlas", path + ".png");
    skeleton->setAnimation(0, animation, true);
    skeleton->setTimeScale(2.f);
    return skeleton;
}

}  // namespace

std::shared_ptr<UnLimitLifePanel> UnLimitLifePanel::create() {
    auto panel = std::make_shared<UnLimitLifePanel>();
    panel->initNewBox({.bg = "#new_bg_mid.png"});
    panel->build();
    return panel;
}

void UnLimitLifePanel::build() {
    addTitlePlate(*this, shadowedTitle(Language::getLocalString("HeartPurchasePanel_00006")));
    const float w = nodeSize.width, h = nodeSize.height;

    addBoxSprite(bg, "#hp_heart_wireless.png", "heart", {90.f, h - 90.f}, 3)->setScale(0.8f);
    auto balloon = loopingSkeleton("export/infinite_balloon", "run");
    balloon->setPosition(w / 2.f, h / 2.f + 40.f);
    bg->addChild(balloon, 2);
    auto character = loopingSkeleton("export/infinite_balloon_bird", "life");
    character->setPosition(w / 2.f, h / 2.f - 20.f);
    bg->addChild(character, 3);

    auto plate = addBoxSprite(bg, "#new_timeLabel_bg_life.png", "timePlate", {w / 2.f, 150.f}, 4);
    addPanelLabel(bg, Language::getLocalString("UnLimitLifePanel_0001"), w / 2.f, 230.f, 32.f, BOX_COFFEE, "caption");
    // The text stays empty until a tick fills it, so a panel opened outside an unlimited period
    // shows no time.
    m_countdown = addPanelLabel(bg, "", plate->getPositionX(), plate->getPositionY(), 50.f,
                                engine::Color4B{255, 255, 255, 255}, "countdown");
}

std::string UnLimitLifePanel::countdownText() const { return m_countdown->getString(); }

void UnLimitLifePanel::onEnter() {
    NewBox::onEnter();
    // Entering again while a job is registered must not add another: m_job holds a single id, and
    // the earlier job could no longer be stopped.
    if (m_job) return;
    std::weak_ptr<UnLimitLifePanel> weak = std::static_pointer_cast<UnLimitLifePanel>(getSharedPtr());
    m_job = SchedulerManager::getInstance()->setFun([weak] {
        if (auto self = weak.lock()) self->updateCountdown();
    });
    SchedulerManager::getInstance()->starts();
}

void UnLimitLifePanel::updateCountdown() {
    const UserData& user = UserData::getInstance();
    if (!user.isGameInUnlimitTime()) {
        stopJob();
        return;
    }
    m_countdown->setString(UserData::conversionWirelessTime(user.getWirelessEndTime()));
    // Tested after the text is set, so the zeros stay on the label: "00:00:01" keeps the job
    // running, "00:00:00" ends it.
    if (m_countdown->getString() == TIME_UP) stopJob();
}

void UnLimitLifePanel::stopJob() {
    if (!m_job) return;
    SchedulerManager::getInstance()->stop(m_job);
    // Clearing the id turns repeated calls into no-ops and lets a later onEnter() start a new job.
    m_job = 0;
}

void UnLimitLifePanel::onExit() {
    velk::SoundPlayer::getInstance()->stopAllEffects();
    stopJob();
    NewBox::onExit();
}

}  // namespace app
