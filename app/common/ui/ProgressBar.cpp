/*
 * Draws progress by sliding a full-size fill sideways behind a stencil of the same image, so
 * whatever lies left of the track is cut off. setProgress places the fill at once, while runBar
 * starts it at zero and moves it with a spark on its leading end. Both get the position from
 * fillX.
 */
#include "app/common/ui/ProgressBar.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "velk/SpineCache.h"

namespace app::ui {

namespace {

double clampPercent(double p) { return std::clamp(p, 0.0, 100.0); }

}  // namespace

std::shared_ptr<ProgressBar> ProgressBar::create(const std::string& fillImage, const std::string& trackImage,
                                                 double percent, bool animate) {
    auto widget = std::make_shared<ProgressBar>();
    widget->track = engine::Sprite::create(trackImage);
    widget->setContentSize(widget->track->getContentSize());
    widget->addChild(widget->track);

    widget->clippingNode = engine::ClippingNode::create(engine::Sprite::create(fillImage));
    widget->clippingNode->setAlphaThreshold(MASK_ALPHA_THRESHOLD);
    widget->clippingNode->setInverted(false);
    widget->bar = engine::Sprite::create(fillImage);
    widget->clippingNode->addChild(widget->bar);
    widget->addChild(widget->clippingNode);

    if (animate)
        widget->runBar(percent);
    else
        widget->setProgress(percent);
    return widget;
}

float ProgressBar::fillX(double percent) const {
    const float w = bar->getContentSize().width;
    // The offset runs from -w (empty) to 0 (full): with w = 200, 75 percent gives 200 x (0.75 - 1)
    // = -50, which hides the left 50 points of the fill's travel.
    return static_cast<float>(w * (clampPercent(percent) / 100.0 - 1.0));
}

void ProgressBar::setProgress(double percent) { bar->setPosition(fillX(percent), bar->getPosition().y); }

void ProgressBar::runBar(double percent) {
    // An earlier run must end first, or its move would go on pulling the fill against the new one.
    stopBar();
    setProgress(0);
    const double p = clampPercent(percent);
    // The time is a share of runTime, so 50 percent takes half of it and the fill moves at the
    // same speed for every target.
    const float duration = static_cast<float>(p / 100.0 * runTime);

    // Drops the spark of an earlier run, so that sparks do not pile up on the fill.
    if (spark) spark->removeFromParent();
    const float w = bar->getContentSize().width;
    spark = velk::SpineCache::getInstance()->getSpine("garden/quest/progress_bar.json",
                                                       "garden/quest/progress_bar.atlas",
                                                       "garden/quest/progress_bar.png", 1.f);
    spark->setAnimation(0, "run", true);
    spark->setTimeScale(2.f);
    // Placed near the right end of the fill and added as its child, so it travels along without an
    // action of its own.
    spark->setPosition(0.96f * w, 10.f);
    spark->setVisible(false);
    bar->addChild(spark);

    // The actions hold the spark weakly: one that has been removed in the meantime is skipped.
    std::weak_ptr<velk::SkeletonNode> weakSpark = spark;
    auto setSpark = [weakSpark](bool visible) {
        return engine::CallFunc::create([weakSpark, visible] {
            if (auto s = weakSpark.lock()) s->setVisible(visible);
        });
    };
    bar->runAction(engine::Sequence::create({
        engine::DelayTime::create(delayRunTime),
        setSpark(true),
        engine::MoveTo::create(duration, {fillX(p), bar->getPosition().y}),
        engine::DelayTime::create(SPARK_HIDE_DELAY_SEC),
        setSpark(false),
    }));
}

// Leaves the fill at the point it had reached.
void ProgressBar::stopBar() { bar->stopAllActions(); }

void ProgressBar::addFrame(const std::string& image) {
    frameBg = engine::Sprite::create(image);
    addChild(frameBg, FRAME_Z);
}

// Nullopt, zero and negative values keep the current time. runBar reads it when it starts, so a
// run already under way is not changed.
void ProgressBar::setRunTime(std::optional<float> sec) {
    if (sec && *sec > 0.f) runTime = *sec;
}

void ProgressBar::setDelayRunTime(std::optional<float> sec) {
    if (sec && *sec > 0.f) delayRunTime = *sec;
}

}  // namespace app::ui
