/*
 * Builds one row of the bird manual and plays its changes. create sets the record, the book and
 * the reveal flag first and then adds the parts, which read them. The row's look follows two
 * things: the record's isLock, where 0 is a locked bird, and the book's CDSign, which tells
 * whether the shared cooldown runs. A tap goes through onInvite to a notice or to the invitation,
 * which gets a handle back to the row. Through that handle come actionCD and later updateIntimate,
 * which fills m_frames for tickIntimate to show one value a step.
 */
#include "app/garden/popupview/GardenManualItem.h"

#include <algorithm>
#include <cmath>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/popupview/GardenQuestPanelNew.h"
#include "app/garden/popupview/QuestBookParts.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"
#include "app/language/Language.h"

namespace app {

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using questbook::runAfter;
using questbook::skeleton;

constexpr const char* INTIMATE_TIMER = "intimate";
constexpr engine::Color4B GREY{125, 125, 125, 255};
constexpr engine::Color4B GREEN{25, 157, 7, 255};
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr Vec2 FRAME_AT{90.f, 82.f};
constexpr Vec2 NAME_AT{270.f, 120.f};
constexpr Vec2 HEARTS_AT{230.f, 80.f};
constexpr Vec2 BAR_AT{270.f, 40.f};
constexpr Vec2 BUTTON_AT{470.f, 82.f};
constexpr float ICON_SCALE = 0.14f;

/// The percentage of a standing's fill (at most 100).
double percent(const ManualStanding& standing) { return std::min(100.0, standing.fill * 100.0); }

}  // namespace

// Builds the bar around its own middle, so the fill runs from x -73 to 73. Without the sparkle ex
// stays null, and code that touches it has to test it.
std::shared_ptr<GardenManualItem::LoadingBar> GardenManualItem::LoadingBar::create(bool withSparkle) {
    auto bar = std::make_shared<LoadingBar>();
    bar->setName("loadingBar");
    bar->frame = engine::ProgressTimer::create(engine::Sprite::create("gfx/garden/manual/loadingBar1.png"));
    bar->frame->setName("frame");
    bar->frame->setType(engine::ProgressTimer::Type::Bar);
    bar->frame->setMidpoint({0.f, 0.5f});
    bar->frame->setBarChangeRate({1.f, 0.f});
    bar->frame->setPercentage(100.f);
    bar->addChild(bar->frame);
    const Vec2 start{-FILL_WIDTH / 2.f, 0.f};
    bar->left = engine::Sprite::create("gfx/garden/manual/loadingBar2.png");
    bar->left->setName("fillLeft");
    bar->left->setAnchorPoint({0.f, 0.5f});
    bar->left->setPosition(start);
    bar->addChild(bar->left, 1);
    bar->right = engine::Sprite::create("gfx/garden/manual/loadingBar2.png");
    bar->right->setName("fillRight");
    bar->right->setAnchorPoint({0.f, 0.5f});
    bar->addChild(bar->right, 1);
    if (withSparkle) {
        bar->ex = skeleton("manual/progress_bar.json");
        bar->ex->setName("sparkle");
        bar->ex->setTimeScale(2.f);
        bar->ex->setVisible(false);
        bar->addChild(bar->ex, 2);
        bar->ex->setAnimation(0, "run", true);
    }
    bar->updateProgress(0);
    return bar;
}

// The left half takes the start of the image and the right half its end, laid side by side. At a
// share of 0.5 the width is 73 and each half 36.5: the left shows 0 to 36.5 of the image from x
// -73, the right shows 109.5 to 146 from x -36.5, and the fill ends at 0.
void GardenManualItem::LoadingBar::updateProgress(double fillShare) {
    m_fill = std::clamp(fillShare, 0.0, 1.0);
    m_width = std::clamp(static_cast<float>(FILL_WIDTH * m_fill), 0.f, FILL_WIDTH);
    const float half = m_width / 2.f;
    const Vec2 start{-FILL_WIDTH / 2.f, 0.f};
    // Each half shows one end of the image, so the rounded ends stay whole.
    left->setTextureRect({0.f, 0.f, half, FILL_HEIGHT});
    left->setVisible(half > 0.f);
    right->setTextureRect({FILL_WIDTH - half, 0.f, half, FILL_HEIGHT});
    right->setPosition(start + Vec2{half, 0.f});
    right->setVisible(half > 0.f);
    // The sparkle sits 20 units short of the fill's end, at x -20 for a half-full bar, and waits
    // at the left end while the fill is narrower than that.
    if (ex) ex->setPosition(start + Vec2{std::max(0.f, m_width - 20.f), 0.f});
}

std::shared_ptr<GardenManualItem> GardenManualItem::create(ManualBird& record, GardenQuestPanelNew& book,
                                                           bool celebrated) {
    auto row = std::make_shared<GardenManualItem>();
    row->setName("manualRow" + std::to_string(record.id));
    row->data = &record;
    row->QPanel = &book;
    // A locked bird is not revealed even when asked, so the later steps can take m_celebrated to
    // mean an unlocked bird.
    row->m_celebrated = celebrated && record.isLock != 0;
    row->createBg();
    row->createFrame();
    // The bar comes before the hearts because createHeart calls showIntimate, which also sets the
    // bar's fill.
    row->createLoadingBar();
    row->createHeart();
    row->createTextName();
    row->createButton();
    return row;
}

int GardenManualItem::getBirdLevel(const ManualBird& record) { return GardenManualData::standing(record).level; }

std::string GardenManualItem::skinOf(int id) {
    static const char* COLOURS[] = {"pink", "yellow", "blue", "green", "purple"};
    // Ids 1 to 5 pick a colour, so 3 gives bird_blue; an id outside that range falls back to
    // bird_pink instead of reading past the table.
    return std::string("bird_") + COLOURS[id >= 1 && id <= 5 ? id - 1 : 0];
}

void GardenManualItem::createBg() {
    setContentSize(ROW_SIZE);
    auto frame = engine::Sprite::create("gfx/garden/manual/manual_frame.png");
    frame->setName("rowFrame");
    frame->setPosition(ROW_SIZE.width / 2.f, ROW_SIZE.height / 2.f);
    addChild(frame);
}

void GardenManualItem::createFrame() {
    if (data->isLock == 0) {
        auto gray = engine::Sprite::create("gfx/garden/manual/manual_frame_gray.png");
        gray->setName("grayFrame");
        gray->setPosition(FRAME_AT);
        addChild(gray, 1);
        return;
    }
    m_bird = skeleton("manual/unlock_bird.json");
    m_bird->setName("bird");
    m_bird->setTimeScale(2.f);
    m_bird->setSkin(skinOf(data->id));
    m_bird->setPosition(FRAME_AT.x, FRAME_AT.y - 60.f);  // the skeleton stands on its origin
    addChild(m_bird, 1);
    m_bird->setAnimation(0, "lock", false);
    if (!m_celebrated) {
        m_bird->setAnimation(0, "unlock", false);
        return;
    }
    // Both callbacks are held by the bird itself, so they take a weak pointer to it to avoid a
    // cycle. The effects go on the bird's parent, the row, at the bird's position and one step
    // above it.
    std::weak_ptr<velk::SkeletonNode> weakBird = m_bird;
    m_bird->setEventListener([weakBird](const velk::SkeletonEvent& event) {
        auto bird = weakBird.lock();
        if (!bird || !bird->getParent()) return;
        const char* file = event.eventName == "unlock_fx"      ? "manual/unlock_fx.json"
                           : event.eventName == "unlock_light" ? "manual/unlock_light.json"
                                                               : nullptr;
        if (!file) return;
        auto effect = skeleton(file);
        effect->setName(event.eventName);
        effect->setPosition(bird->getPosition());
        bird->getParent()->addChild(effect, 2);
        effect->setAnimation(0, "run", false);
    });
    runAfter(m_bird, 0.4f, [weakBird] {
        if (auto bird = weakBird.lock()) bird->setAnimation(0, "change", false);
    });
}

void GardenManualItem::createLoadingBar() {
    loadingBar = LoadingBar::create(true);
    loadingBar->setPosition(BAR_AT);
    addChild(loadingBar, 2);
    if (data->isLock == 0) {
        loadingBar->setVisible(false);
        return;
    }
    if (!m_celebrated) return;
    // LoadingBar::create leaves the frame fully shown, so the reveal empties it first. The frame
    // then opens from 0.7 s to 1.2 s, while the sweep crosses from 0.5 s to 1.0 s and removes
    // itself.
    loadingBar->frame->setPercentage(0.f);
    loadingBar->frame->runAction(
        Sequence::create({DelayTime::create(0.7f), engine::ProgressFromTo::create(0.5f, 0.f, 100.f)}));
    auto sweep = skeleton("garden/quest/progress_bar_2.json", "garden/quest/progress_bar_2.atlas",
                          "garden/quest/progress_bar_2.png");
    sweep->setName("sweep");
    sweep->setTimeScale(2.f);
    sweep->setVisible(false);
    const float halfBar = LoadingBar::FILL_WIDTH / 2.f;
    sweep->setPosition(-halfBar, 0.f);
    loadingBar->addChild(sweep, 3);
    sweep->setAnimation(0, "run", true);
    sweep->runAction(Sequence::create({DelayTime::create(0.5f), engine::Show::create(),
                                       engine::MoveTo::create(0.5f, {halfBar - 20.f, 0.f}),
                                       engine::RemoveSelf::create()}));
}

void GardenManualItem::createHeart() {
    for (size_t i = 0; i < heart.size(); ++i) {
        heart[i] = skeleton("manual/level_heart.json");
        heart[i]->setName("heart" + std::to_string(i + 1));
        heart[i]->setTimeScale(2.f);
        heart[i]->setAnimation(0, "stop", false);
        heart[i]->setVisible(false);
        heart[i]->setPosition(HEARTS_AT + Vec2{HEART_SPACING * float(i), 0.f});
        addChild(heart[i], 2);
    }
    showIntimate(*data, heart);
}

// Sets the standing at once, without steps. Heart i shows when i is below the level: at level 2
// the first two are visible. A locked bird shows none, whatever its experience.
void GardenManualItem::showIntimate(const ManualBird& record,
                                    const std::array<std::shared_ptr<velk::SkeletonNode>, 3>& hearts) {
    const ManualStanding standing = GardenManualData::standing(record);
    for (size_t i = 0; i < hearts.size(); ++i)
        if (hearts[i]) hearts[i]->setVisible(record.isLock != 0 && static_cast<int>(i) < standing.level);
    if (loadingBar) loadingBar->updateProgress(standing.fill);
}

void GardenManualItem::createTextName() {
    const bool locked = data->isLock == 0;
    auto params = utils::labelParams(locked ? LOCKED_NAME : Language::getLocalString(data->name), 26.f,
                                     locked ? GREY : engine::Color4B{121, 92, 83, 255}, NAME_AT,
                                     shared_from_this());
    params.z = 3;
    name = utils::createLabel(params);
    name->setName("name");
}

void GardenManualItem::createButton() {
    button = UIButton::create();
    button->setName("button");
    addChild(button, 4);
    button->setItemPosition(BUTTON_AT);
    button->setNormalImage("gfx/garden/manual/manual_button1.png");
    std::weak_ptr<GardenManualItem> weak = std::static_pointer_cast<GardenManualItem>(shared_from_this());
    button->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onInvite();
    });
    m_icon = engine::Sprite::create(data->reward);
    m_icon->setName("icon");
    m_icon->setScale(ICON_SCALE);
    m_icon->setVisible(false);
    button->getMenuItem()->addChild(m_icon, 2);

    if (data->isLock == 0) {
        buttonGray();
        return;
    }
    buttonOpen();
    if (!m_celebrated) return;
    // The reveal: the button comes to life with the bird.
    button->setEnabled(false);
    // Both pops begin at 1.4 s. The icon's ends at scale 0.4, the same value setLook gives it, so
    // it rests at that size whether the sequence finishes or buttonOpen stops it.
    auto item = button->getMenuItem();
    item->setScale(0.96f);
    item->runAction(Sequence::create({DelayTime::create(1.4f), engine::ScaleTo::create(0.05f, 1.15f),
                                      engine::ScaleTo::create(0.1f, 0.98f), engine::ScaleTo::create(8.f / 60.f, 1.04f),
                                      engine::ScaleTo::create(11.f / 60.f, 1.f)}));
    m_icon->runAction(Sequence::create({DelayTime::create(1.4f), engine::ScaleTo::create(7.f / 60.f, 0.596f),
                                        engine::ScaleTo::create(8.f / 60.f, 0.36f),
                                        engine::ScaleTo::create(10.f / 60.f, 0.444f),
                                        engine::ScaleTo::create(13.f / 60.f, 0.4f)}));
    auto change = skeleton("manual/button_change.json");
    change->setName("buttonChange");
    change->setTimeScale(2.f);
    change->setVisible(false);
    change->setPosition(BUTTON_AT);
    addChild(change, 5);
    std::weak_ptr<velk::SkeletonNode> weakChange = change;
    // Can be called by the change event and again at the animation's end; once the button is
    // enabled the second call returns. It asks for the cooldown now and not at the row's creation,
    // since another bird's invitation may have started it meanwhile.
    auto comeAlive = [weak, weakChange] {
        auto self = weak.lock();
        if (!self || self->button->isEnabled()) return;
        if (self->QPanel && self->QPanel->CDSign())
            self->buttonClose();
        else
            self->buttonOpen();
        self->button->setEnabled(true);
        if (auto held = weakChange.lock()) held->setLocalZOrder(20);
    };
    change->setEventListener([comeAlive](const velk::SkeletonEvent& event) {
        if (event.eventName == "change") comeAlive();
    });
    // A skeleton without its file has no events: its end stands in, so the button never stays dead.
    change->setCompleteListener([comeAlive](const velk::SkeletonEvent&) { comeAlive(); });
    runAfter(change, 1.2f, [weak, weakChange] {
        auto self = weak.lock();
        auto held = weakChange.lock();
        if (!self || !held) return;
        held->setVisible(true);
        self->m_icon->setVisible(!(self->QPanel && self->QPanel->CDSign()));
        held->setAnimation(0, "run", false);
    });
}

// The image is set first because the caption and icon are placed by the item's size. The caption
// moves 15 units right of the middle when the icon takes the left part of the button. Showing the
// icon ends its running actions, which would otherwise go on changing the scale set here.
void GardenManualItem::setLook(const std::string& image, const std::string& caption, engine::Color4B outline,
                               bool iconShown) {
    button->setNormalImage(image);
    auto item = button->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto params = utils::labelParams(Language::getLocalString(caption), 26.f, WHITE, {size.width / 2.f + (iconShown ? 15.f : 0.f), size.height / 2.f});
    params.outline_color = outline;
    params.outline_size = 2;
    params.z = 3;
    button->updateLabel(params);
    button->label->setName("caption");
    m_icon->setVisible(iconShown);
    if (iconShown) {
        m_icon->stopAllActions();
        m_icon->setScale(0.4f);
        m_icon->setPosition(size.width * 0.2f, size.height / 2.f);
    }
}

void GardenManualItem::buttonGray() {
    setLook("gfx/garden/manual/manual_button2.png", INACTIVE_TEXT, GREY, false);
}

void GardenManualItem::buttonOpen() {
    setLook("gfx/garden/manual/manual_button1.png", INVITE_TEXT, GREEN, true);
}

void GardenManualItem::buttonClose() {
    setLook("gfx/garden/manual/manual_button2.png", COOLING_TEXT, GREY, false);
}

// A running guide is closed before the checks, so it goes whichever box opens. The lock is tested
// before the cooldown: a locked bird gets the lock notice even while the cooldown runs.
void GardenManualItem::onInvite() {
    auto& guides = GardenGuideManager::getInstance();
    if (guides.getGuideStatus()) guides.closeCurrentGuide();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto* frame = AdministrateFrame::getInstance();
    if (data->isLock == 0) {
        frame->newBox(LOCK_BOX, scene);
        return;
    }
    if (QPanel && QPanel->CDSign()) {
        frame->newBox(REST_BOX, scene);
        return;
    }
    std::weak_ptr<GardenManualItem> weak = std::static_pointer_cast<GardenManualItem>(shared_from_this());
    // The row may be gone or the scene changed after the 0.05 s, so both are looked up again when
    // the call runs.
    runAfter(shared_from_this(), 0.05f, [weak] {
        auto self = weak.lock();
        auto running = engine::Director::getInstance()->getRunningScene();
        if (!self || !running) return;
        AdministrateFrame::getInstance()->newBox(INVITATION_BOX, running, self->invitationParams());
    });
}

// The handle holds the row weakly, so an open popup does not keep a row of a closed book alive.
// Text other than the two names is ignored.
engine::Value GardenManualItem::invitationParams() {
    std::weak_ptr<GardenManualItem> weak = std::static_pointer_cast<GardenManualItem>(shared_from_this());
    engine::Value params = engine::Value::table();
    params.set("data", data->id);
    params.set("item", PopupCallbacks::wrapWithArgument([weak](const engine::Value& call) {
        auto self = weak.lock();
        if (!self) return;  // the book is gone: the invitation stands without its row
        if (call.asString() == ACTION_CD) self->actionCD();
        else if (call.asString() == UPDATE_INTIMATE) self->updateIntimate(*self->data);
    }));
    return params;
}

// The time is cut down to a whole number, 12.9 to 12. The cooldown is started before the book
// checks it, so that the check can find the new one.
void GardenManualItem::actionCD() {
    GardenManualData::startCooldown(*data, static_cast<int64_t>(std::floor(utils::now())));
    if (QPanel) QPanel->checkTimeCD();
}

// Expects the record to hold the invitation's experience already: the start is worked out by
// taking INVITATION_EXP off again. Called before the gain is added, it would play a rise that ends
// at the old value.
void GardenManualItem::updateIntimate(const ManualBird& record) {
    const ManualStanding before = GardenManualData::standing(record, record.exp - GardenManualData::INVITATION_EXP);
    const ManualStanding now = GardenManualData::standing(record);
    for (size_t i = 0; i < heart.size(); ++i) heart[i]->setVisible(static_cast<int>(i) < now.level);
    const double a = percent(before);
    const double b = percent(now);
    m_frames.clear();
    m_frame = 0;
    // Without a new level the bar climbs one percentage point a step: 70 to 90 gives 71 to 90, 20
    // steps. With one, 80 to 30 gives 81 to 100, then 0, then 1 to 30: 51 steps, or about 0.85 s
    // at STEP_SEC.
    const bool levelUp = now.level > before.level;
    if (!levelUp) {
        const int steps = static_cast<int>(b - a);
        for (int i = 1; i <= steps; ++i) m_frames.push_back(a + i);
    } else {
        const int up = static_cast<int>(100.0 - a);
        for (int i = 1; i <= up; ++i) m_frames.push_back(a + i);
        m_frames.push_back(0.0);
        const int steps = static_cast<int>(b);
        for (int i = 1; i <= steps; ++i) m_frames.push_back(i);
    }
    // The loop above has already shown the hearts up to the new level; the newest, index 1 for
    // level 2, is hidden again until the bar has run.
    std::shared_ptr<velk::SkeletonNode> newHeart =
        levelUp && now.level >= 1 ? heart[static_cast<size_t>(now.level - 1)] : nullptr;
    if (newHeart) newHeart->setVisible(false);
    std::weak_ptr<LoadingBar> weakBar = loadingBar;
    m_afterFrames = [weakBar, newHeart] {
        if (newHeart) {
            newHeart->setVisible(true);
            newHeart->setAnimation(0, "appear", false);
        }
        if (auto bar = weakBar.lock(); bar && bar->ex) bar->ex->setVisible(false);
    };
    if (loadingBar->ex) loadingBar->ex->setVisible(true);
    // A gain under one point leaves no steps, so the finish runs at once; the timer is not started
    // and the sparkle goes again.
    if (m_frames.empty()) {
        auto done = std::move(m_afterFrames);
        done();
        return;
    }
    schedule([this](float) { tickIntimate(); }, STEP_SEC, INTIMATE_TIMER);
}

// The length is tested again after the value is shown, so the finish comes in the same tick as the
// last value. The timer is stopped and m_frames cleared first, so isAnimating is already false
// when the finish runs.
void GardenManualItem::tickIntimate() {
    if (m_frame < m_frames.size()) loadingBar->updateProgress(m_frames[m_frame++] / 100.0);
    if (m_frame < m_frames.size()) return;
    unschedule(INTIMATE_TIMER);
    m_frames.clear();
    if (auto done = std::move(m_afterFrames)) done();
}

}  // namespace app
