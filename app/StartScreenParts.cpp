/*
 * Builds the pieces of the start screens and offers two helpers to other scenes: a delayed call
 * and a wait display. The add functions create a node, attach it to the given parent and return it
 * for further changes. The progress bar moves one picture behind a stencil of the same picture.
 * The wait display keeps no state of its own and is found again by its child names.
 */
#include "app/StartScreenParts.h"

#include <algorithm>

#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/TipLoading.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/actions/Sequence.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {
constexpr int WAIT_Z = 40000;
constexpr const char* WAIT_LAYER = "colorLayer";
constexpr const char* WAIT_SPINE = "waitSpine";
}  // namespace

std::shared_ptr<engine::Sprite> addStartBackdrop(const engine::Node::Ptr& parent) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // The title's pictures decode behind its first frame; the backdrop fits the screen once it is in.
    auto backdrop = engine::Sprite::createAsync("startBg.jpg", [screen](engine::Sprite& shown) {
        // The zero tests guard the divisions. Width is tried first: a 1000 x 800 picture on a 1200
        // x 900 screen is scaled by 1.2.
        const engine::Size image = shown.getContentSize();
        if (image.width > 0 && screen.width > image.width) shown.setScale(screen.width / image.width);
        else if (image.height > 0 && screen.height > image.height) shown.setScale(screen.height / image.height);
    });
    backdrop->setPosition(screen.width / 2.f, screen.height / 2.f);
    parent->addChild(backdrop);
    return backdrop;
}

std::shared_ptr<VelkLabelTTF> addStartLabel(const std::string& text, float size, float x, float y,
                                            const engine::Node::Ptr& parent) {
    auto label = addPanelLabel(parent, text, x, y, size, engine::Color4B{255, 255, 255, 255});
    label->enableShadow(engine::Color4B{0, 49, 86, 255}, {2, -2}, 1);
    return label;
}

std::shared_ptr<engine::Sprite> addStartTitle(const engine::Node::Ptr& parent) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    auto title = engine::Sprite::createAsync("startBgTitle.png");
    title->setPosition(screen.width / 2.f - 15.f, screen.height / 2.f + (utils::isFullScreen() ? 100.f : 150.f));
    parent->addChild(title);
    return title;
}

std::shared_ptr<StartProgressBar> StartProgressBar::create(float fillOffset, double fraction) {
    auto bar = std::make_shared<StartProgressBar>();
    bar->m_fillOffset = fillOffset;
    auto background = engine::Sprite::create(BG_IMAGE);
    background->setAnchorPoint({0.f, 0.f});
    bar->addChild(background);
    bar->setContentSize(background->getContentSize());

    auto stencil = engine::Sprite::create(FILL_IMAGE);
    stencil->setAnchorPoint({0.f, 0.5f});
    stencil->setPosition(fillOffset, background->getContentSize().height / 2.f);
    auto clip = engine::ClippingNode::create(stencil);
    // Only stencil pixels with an alpha above 0.95 let the fill through, which cuts off the
    // picture's soft edge.
    clip->setAlphaThreshold(0.95f);
    bar->addChild(clip);

    bar->m_fill = engine::Sprite::create(FILL_IMAGE);
    bar->m_fill->setAnchorPoint({0.f, 0.f});
    clip->addChild(bar->m_fill);
    // Comes last, because updateProgress reads both m_fill and the bar's content size.
    bar->updateProgress(fraction);
    return bar;
}

void StartProgressBar::updateProgress(double fraction) {
    const double shown = std::clamp(fraction, 0.0, 1.0);
    const float width = m_fill->getContentSize().width;
    const float height = getContentSize().height;
    // The fill slides while the stencil stands still. With an offset of 14, a width of 400 and a
    // fraction of 0.25 it lies at 14 - 300 = -286, so its right end is at 114 and 100 points show.
    // At 1 it covers the stencil exactly.
    m_fill->setPosition(m_fillOffset - width * static_cast<float>(1.0 - shown),
                        (height - m_fill->getContentSize().height) / 2.f);
}

void runAfter(const engine::Node::Ptr& node, float seconds, std::function<void()> fn, int tag) {
    auto action = engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))});
    // A caller that wants to cancel needs its own tag, as StartAndUpdateScene does with
    // stopActionByTag.
    if (tag != 0) action->setTag(tag);
    node->runAction(action);
}

void showWaitDisplay(const engine::Node::Ptr& scene) {
    // Shows are not counted: a second one replaces the first, and a single hide ends the wait.
    hideWaitDisplay(scene);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    auto dim = engine::LayerColor::create({0, 0, 0, 120});
    swallowAllTouches(dim.get());
    scene->addChild(dim, WAIT_Z, WAIT_LAYER);
    auto spine = makeWaitSpine(1.5f);
    spine->setPosition(screen.width / 2.f, screen.height / 2.f);
    scene->addChild(spine, WAIT_Z + 1, WAIT_SPINE);
    velk::SoundPlayer::getInstance()->playEffect("loading");
}

void hideWaitDisplay(const engine::Node::Ptr& scene) {
    // Does nothing for a part that is not there, so it may be called without a show before it.
    for (const char* name : {WAIT_LAYER, WAIT_SPINE})
        if (auto old = scene->getChildByName(name)) old->removeFromParent();
}

}  // namespace app
