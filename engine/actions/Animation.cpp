/*
 * Builds lists of timed sprite frames and plays them on a sprite. An Animation collects the
 * frames, and Animate::create turns their lengths into start times within one loop and a total
 * duration. Starting finds the sprite and resets the progress, each update shows the frames whose
 * start has been reached, and stopping may put the earlier frame back. Copies of an Animate share
 * one Animation, while a reversed one gets its own.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::shared_ptr<Animation> Animation::create() { return std::make_shared<Animation>(); }

// Frames go through addSpriteFrame, so null ones are skipped with a warning and the rest last one
// unit: 4 frames at 0.1 make a loop of 0.4 seconds.
std::shared_ptr<Animation> Animation::createWithSpriteFrames(const std::vector<std::shared_ptr<SpriteFrame>>& frames,
                                                             float delayPerUnit, unsigned loops) {
    auto animation = create();
    for (const auto& frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

std::shared_ptr<Animation> Animation::create(const std::vector<AnimationFrame>& frames, float delayPerUnit,
                                             unsigned loops) {
    auto animation = create();
    for (const auto& frame : frames) {
        // A negative length would make the start times run backwards, and Animate::update relies
        // on their rising order to stop its search early. A length of zero is accepted.
        if (!frame.spriteFrame || frame.delayUnits < 0) {
            logWarning("Animation::create: a frame without an image or with a negative length was left out");
            continue;
        }
        animation->m_frames.push_back(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) {
        logWarning("Animation::addSpriteFrame: no frame given");
        return;
    }
    m_frames.push_back({frame, 1.f});
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    auto texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    // The rectangle starts at the origin and spans the texture's content size, so the frame covers
    // the whole image.
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect({0, 0}, texture->getContentSize())));
    return true;
}

bool Animation::addSpriteFrameWithName(const std::string& frameName) {
    auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        logOnce(LogLevel::Error, "Sprite: sprite frame '" + frameName + "' not found");
        return false;
    }
    addSpriteFrame(frame);
    return true;
}

float Animation::getTotalDelayUnits() const {
    float units = 0.f;
    for (const auto& frame : m_frames) units += frame.delayUnits;
    return units;
}

// The duration and start times are computed once here, while update reads the frames and loops
// from the shared animation, so the animation must stay unchanged while an Animate uses it.
std::shared_ptr<Animate> Animate::create(const std::shared_ptr<Animation>& animation) {
    std::shared_ptr<Animate> action(new Animate());
    action->m_animation = animation ? animation : Animation::create();
    if (!animation) logWarning("Animate::create: no animation given; the action only waits");
    const Animation& a = *action->m_animation;
    action->initWithDuration(a.getDuration() * static_cast<float>(a.getLoops()));
    float total = a.getTotalDelayUnits();
    float units = 0.f;
    for (const auto& frame : a.getFrames()) {
        // Lengths of 1, 2 and 1 units give starts of 0, 0.25 and 0.75. When all lengths are zero,
        // every start is 0, which also avoids dividing by zero.
        action->m_splitTimes.push_back(total > 0 ? units / total : 0.f);
        units += frame.delayUnits;
    }
    return action;
}

std::shared_ptr<Action> Animate::clone() const { return create(m_animation); }

std::shared_ptr<Action> Animate::reverse() const {
    std::vector<AnimationFrame> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    auto reversed = Animation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    // Animation::create has no parameter for this flag, so it is carried over separately.
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (!m_sprite && target) logWarning("Animate: the target '", target->getName(), "' is not a sprite; nothing is shown");
    // Taken before the first update changes the sprite. It stays null when restoring is off, and
    // stop() then leaves the last shown frame in place.
    m_originalFrame = (m_sprite && m_animation->getRestoreOriginalFrame()) ? m_sprite->getSpriteFrame() : nullptr;
    m_nextFrame = 0;
    m_executedLoops = 0;
    m_currentFrameIndex = -1;
}

void Animate::stop() {
    // Must run before m_sprite is cleared. As both pointers are dropped afterwards, a repeated
    // stop() does not touch the sprite again.
    if (m_sprite && m_originalFrame) m_sprite->setSpriteFrame(m_originalFrame);
    m_originalFrame.reset();
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    unsigned loops = m_animation->getLoops();
    if (t < 1.f) {
        // With 3 loops, t = 0.5 scales to 1.5: loop 1 is under way and its local time is 0.5.
        // Entering a later loop rewinds m_nextFrame so the frames play again.
        float scaled = t * static_cast<float>(loops);
        auto loopNumber = static_cast<unsigned>(scaled);
        if (loopNumber > m_executedLoops) {
            m_nextFrame = 0;
            m_executedLoops = loopNumber;
        }
        t = scaled - std::floor(scaled);
    }
    // At the very end the last frame shows, even when a frame was skipped by a long step.
    if (t >= 1.f) {
        // Once the last frame is showing and no frame is left to play, further calls at the end do
        // not set it again.
        if (m_currentFrameIndex != static_cast<int>(frames.size()) - 1 || m_nextFrame < frames.size()) {
            m_sprite->setSpriteFrame(frames.back().spriteFrame);
            m_currentFrameIndex = static_cast<int>(frames.size()) - 1;
            m_nextFrame = frames.size();
        }
        return;
    }
    // Resumes after the last frame shown, so each is set once per loop. A long step passes through
    // several frames in one call, and the latest one stays visible.
    for (size_t i = m_nextFrame; i < frames.size(); ++i) {
        if (m_splitTimes[i] > t) break;
        m_sprite->setSpriteFrame(frames[i].spriteFrame);
        m_currentFrameIndex = static_cast<int>(i);
        m_nextFrame = i + 1;
    }
}

}  // namespace engine
