// The player's taps, the story's HideDrama and ShowDrama, and the skip button
// of the dialogue overlay. All three read the running story's live action
// list: a drama checkpoint holds the story until the dialogue reaches its step,
// and a HideDrama ahead of the next checkpoint means the story is about to hide
// the dialogue, act, and show it again.
#include "app/common/ui/UIButton.h"
#include "app/data/UserData.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "velk/GameTracker.h"

namespace app {

namespace {

constexpr const char* HIDE_DRAMA = "HideDrama";
constexpr const char* START_DRAMA = "StartDrama";
constexpr double SKIP_EVENT_NUMBER = 400;

}  // namespace

void DramaLayer::delCurrentGuide() {
    if (m_jumpToHideLayer) return;
    m_touchEnable = false;
    DramaMgr* dramas = DramaMgr::getInstance();
    if (dramas->checkIsEnd(dramas->getCurSId())) {
        exitTalkStory([weak = weak_from_this()] {
            if (auto self = std::static_pointer_cast<DramaLayer>(weak.lock())) self->afterTap();
        });
        return;
    }
    afterTap();
}

void DramaLayer::afterTap() {
    m_touchEnable = true;
    if (!isDramaVisible()) return;
    if (m_touchHideLayer) {
        if (m_touchCallback) runPendingHide();
        return;
    }
    DramaMgr* dramas = DramaMgr::getInstance();
    const int next = dramas->getCurSId() + 1;
    dramas->setCurSId(next);
    if (const ActionList* list = DramaMgr::story()) {
        for (const StoryAction& action : *list) {
            if (isDramaCheckPoint(action) && DramaMgr::checkPointStep(action) > next) break;
            if (action.name == START_DRAMA) break;  // the next drama's own stretch
            if (action.name == HIDE_DRAMA) {
                m_touchHideLayer = true;
                break;
            }
        }
    }
    dramas->playNextStep();
}

void DramaLayer::registerHide(Callback continuation) {
    m_touchHideLayer = true;
    m_touchCallback = true;
    if (continuation) m_hideContinuations.push_back(std::move(continuation));
}

void DramaLayer::runPendingHide() {
    m_touchCallback = false;
    exitTalkStory([weak = weak_from_this()] {
        auto self = std::static_pointer_cast<DramaLayer>(weak.lock());
        if (!self) return;
        self->updateDramaLayerVisible(false);
        self->m_jumpToHideLayer = false;
        self->finishPendingHide();
    });
}

void DramaLayer::finishPendingHide() {
    m_touchCallback = false;
    auto continuations = std::move(m_hideContinuations);
    m_hideContinuations.clear();
    for (auto& continuation : continuations) continuation();
}

void DramaLayer::hideDrama(Callback callback) {
    registerHide(std::move(callback));
    if (m_jumpToHideLayer) runPendingHide();
}

void DramaLayer::showDrama(Callback callback) {
    m_touchHideLayer = false;
    updateDramaLayerVisible(true);
    delCurrentGuide();
    if (callback) callback();
}

bool DramaLayer::storyHasHideAhead() {
    const ActionList* list = DramaMgr::story();
    if (!list) return false;
    for (const StoryAction& action : *list) {
        if (action.name == HIDE_DRAMA) return true;
        if (action.name == START_DRAMA) return false;
    }
    return false;
}

void DramaLayer::jumpCurrentTalk() {
    if (!isDramaVisible()) return;
    DramaMgr* dramas = DramaMgr::getInstance();
    engine::Value event = engine::Value::table();
    event.set("type", dramas->getCurSId());
    event.set("dramaId", dramas->getDramaId());
    event.set("site", UserData::getInstance().getSite());
    velk::GameTracker::logFirebaseEvent("click_skip", event.toJsonText(), SKIP_EVENT_NUMBER);

    m_skipBtn->setEnabled(false);
    m_jumpToHideLayer = true;
    m_touchEnable = false;
    stopSequence();
    // A cut-in over the dialogue would go on swallowing taps after the skip.
    dramas->removeCakeAnim();

    // Collect the checkpoints of this stretch of talk, up to the story's hide (or the next drama).
    const int s0 = dramas->getCurSId();
    std::vector<int> collected;
    bool hideRemoved = false;
    if (ActionList* list = DramaMgr::story()) {
        bool actionBefore = false;
        for (size_t i = 0; i < list->size(); ++i) {
            const StoryAction& action = (*list)[i];
            if (isDramaCheckPoint(action)) {
                const int step = DramaMgr::checkPointStep(action);
                collected.push_back(step);
                if (step > dramas->getCurSId()) dramas->setCurSId(step);
                continue;
            }
            if (action.name == START_DRAMA) break;
            if (action.name == HIDE_DRAMA) {
                if (!collected.empty() && actionBefore) {
                    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                    hideRemoved = true;
                }
                break;
            }
            actionBefore = true;
        }
    }
    const int reached = dramas->getCurSId();
    if (dramas->cardData().empty()) {
        for (int n = s0; n <= reached; ++n) {
            const GardenJson* step = dramas->getStep(n);
            if (!step) continue;
            auto cards = step->find("card");
            if (cards != step->end() && cards->is_array())
                for (const auto& card : *cards) dramas->cardData().push_back(card);
        }
    }
    m_touchEnable = true;

    auto release = [collected] {
        for (auto it = collected.rbegin(); it != collected.rend(); ++it) DramaMgr::sendCheckPoint(*it);
    };
    if (dramas->checkIsEnd(reached) || reached == dramas->getStepCount()) {
        release();
        exitTalkStory([] { DramaMgr::getInstance()->doExit(); });
        return;
    }
    if (hideRemoved) {
        registerHide(release);
        runPendingHide();
    } else {
        release();
    }
    if (isDramaVisible() && m_touchHideLayer && m_touchCallback && collected.empty()) runPendingHide();
    // Nothing left for the story to hide: the skip is over, taps advance again.
    if (isDramaVisible() && !m_touchCallback && m_jumpToHideLayer && !m_exitStory && !storyHasHideAhead()) {
        m_jumpToHideLayer = false;
        m_skipBtn->setEnabled(true);
    }
}

}  // namespace app
