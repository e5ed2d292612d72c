/*
 * Plays named animations on lists of garden buildings and reports back once when a whole batch is
 * through. playEffect takes script entries, turns their ids into buildings that have a drawn
 * object, and starts one preset per entry; the entries run side by side and share a counter that
 * calls the batch's callback. A preset gives each building its own sequence and ties its
 * completion to the last building of the list. Some presets move the building element itself,
 * others fade or scale just its drawn object. Presets that reveal buildings hide the whole list
 * first, so that none shows while it waits for its turn.
 */
#include "app/garden/BuildEffectManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/garden/GardenAudioConfig.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Log.h"
#include "engine/actions/SkewTo.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeActionPtr;
using engine::Sequence;
using engine::Spawn;
using Elements = BuildEffectManager::Elements;
using Done = BuildEffectManager::Done;

constexpr const char* DROP_SOUND = "garden_build_appear";

/// The element's sequence, with `done` after it for the last element of the list.
void runOn(const engine::Node::Ptr& node, std::vector<FiniteTimeActionPtr> steps, bool last, const Done& done) {
    // The last element has the longest wait, or the same as the others, and the steps take equally
    // long, so its end is the end of the whole list. An empty list has no last element and never
    // calls `done`.
    if (last && done) steps.push_back(CallFunc::create(done));
    node->runAction(Sequence::create(steps));
}

void playSound(const std::optional<std::string>& id) {
    if (id) velk::SoundPlayer::getInstance()->playEffect(*id);
}

// The k-th element starts k times `stagger` later: with 0.1 the third starts at 0.2 s and is gone
// at 0.7 s. Shrinking and fading run together.
void scaleDisappear(const Elements& elements, const Done& done, float stagger) {
    for (size_t k = 0; k < elements.size(); ++k) {
        auto object = elements[k]->getObject();
        runOn(object,
              {DelayTime::create(stagger * static_cast<float>(k)),
               Spawn::create({engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.f)),
                              engine::FadeOut::create(0.5f)})},
              k + 1 == elements.size(), done);
    }
}

using Preset = void (*)(const Elements&, Done, float);

// The lambdas capture nothing and so convert to plain function pointers; they fit the two presets
// without a stagger to the common signature.
const std::map<std::string, Preset>& presets() {
    static const std::map<std::string, Preset> table = {
        {"dynamicDropFadeIn", &BuildEffectManager::dynamicDropFadeIn},
        {"dynamicDrop", &BuildEffectManager::dynamicDrop},
        {"dynamicDisappear", &BuildEffectManager::dynamicDisappear},
        {"dynamicScaleDisappear", &BuildEffectManager::dynamicScaleDisappear},
        {"dynamicScaleDisappearDelay", &BuildEffectManager::dynamicScaleDisappearDelay},
        {"dynamicAppear", &BuildEffectManager::dynamicAppear},
        {"dynamicChange", [](const Elements& e, Done d, float) { BuildEffectManager::dynamicChange(e, std::move(d)); }},
        {"dynamicChangeAppear",
         [](const Elements& e, Done d, float) { BuildEffectManager::dynamicChangeAppear(e, std::move(d)); }},
    };
    return table;
}

}  // namespace

BuildEffectManager::EffectEntry BuildEffectManager::EffectEntry::fromValue(const engine::Value& entry) {
    EffectEntry out;
    out.effect = entry.get("effect").asString();
    const engine::Value& ids = entry.get("id");
    // Script lists count from 1, hence the start at 1 and the inclusive end.
    for (size_t i = 1; i <= ids.length(); ++i) out.ids.push_back(ids.get(static_cast<double>(i)).asString());
    // A stagger the script garbles (negative, not finite, absurdly long) keeps the default.
    if (auto delay = entry.get("delay").toNumber(); delay && *delay >= 0 && *delay <= 60) out.delay = static_cast<float>(*delay);
    return out;
}

// Shortens the timing of long lists: 2 elements give 1.00, 20 give 0.75 and 200 give 0.50, while a
// single one gives 1.08. `count` must be at least 1, as the logarithm of 0 is infinite.
float BuildEffectManager::staggerFactor(size_t count) {
    const double log100 = std::log(100.0);
    const double f = 1.0 - (std::log(static_cast<double>(count)) / log100 - std::log(2.0) / log100) / 2.0;
    char text[32];
    // Rounds to two decimals by way of text; printing and reading use the same locale, so the
    // decimal point matches.
    std::snprintf(text, sizeof text, "%.2f", f);
    return std::strtof(text, nullptr);
}

bool BuildEffectManager::hasPreset(const std::string& name) { return presets().count(name) > 0; }

bool BuildEffectManager::runPreset(const std::string& name, const Elements& elements, Done done, float stagger) {
    auto it = presets().find(name);
    // An unknown name leaves the elements alone and does not call `done`; the caller has to act on
    // the false.
    if (it == presets().end()) return false;
    it->second(elements, std::move(done), stagger);
    return true;
}

Elements BuildEffectManager::getFilterBuilds(const std::vector<std::string>& ids) {
    Elements builds;
    for (const auto& id : ids) {
        auto build = std::dynamic_pointer_cast<BuildBase>(ElementManager::getInstance()->getElement(id));
        // The presets use getObject() without a check, so buildings without one are dropped here.
        // The order of the ids is kept and decides the order of the stagger.
        if (build && build->getObject()) builds.push_back(std::move(build));
    }
    return builds;
}

void BuildEffectManager::playEffect(const std::vector<EffectEntry>& entries, Done done) {
    if (entries.empty()) {
        if (done) done();
        return;
    }
    struct Progress {
        size_t finished = 0;
        size_t total = 0;
        Done done;
    };
    // The total is fixed before any entry starts, so entries that finish at once cannot complete
    // the batch early. Of three entries, one with an unknown name and one without buildings bring
    // the count to 2, and the third calls `done` when its animation ends.
    auto progress = std::make_shared<Progress>(Progress{0, entries.size(), std::move(done)});
    // Each copy shares ownership of the counter, which therefore outlives this call for as long as
    // a sequence still holds one.
    auto finishOne = [progress] {
        if (++progress->finished == progress->total && progress->done) progress->done();
    };
    for (const EffectEntry& entry : entries) {
        // A skipped entry still counts as finished; otherwise the batch would wait for it for
        // ever.
        if (entry.effect.empty() || !hasPreset(entry.effect)) {
            engine::logWarning("BuildEffectManager: no building effect named \"", entry.effect, "\"");
            finishOne();
            continue;
        }
        Elements elements = getFilterBuilds(entry.ids);
        // Has to be caught here, because a preset given an empty list would not call finishOne.
        if (elements.empty()) {
            finishOne();
            continue;
        }
        runPreset(entry.effect, elements, finishOne, entry.delay);
    }
}

void BuildEffectManager::dynamicDropFadeIn(const Elements& elements, Done done, float stagger) {
    // All go transparent at once, before the first wait begins, so later ones do not stand there
    // in full until their turn.
    for (const auto& element : elements) element->getObject()->setOpacity(0);
    for (size_t k = 0; k < elements.size(); ++k)
        runOn(elements[k]->getObject(),
              {DelayTime::create(stagger * static_cast<float>(k)), engine::FadeIn::create(0.5f)},
              k + 1 == elements.size(), done);
}

void BuildEffectManager::dynamicDrop(const Elements& elements, Done done, float stagger) {
    const float f = staggerFactor(elements.size());
    for (const auto& element : elements) {
        element->setScale(0.f);
        element->getObject()->setVisible(false);
        // The MoveBy below takes off the same height, so the building lands where it stood.
        element->setPositionY(element->getPositionY() + DROP_RAISE);
        element->setSkewY(-10.f);
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        const auto& element = elements[k];
        // The scale was just set to 0, so the size to grow back to has to come from getOriScale().
        const float base = element->getOriScale();
        std::weak_ptr<engine::Node> object = element->getObject();
        // With two elements (f is 1) and a stagger of 0.1 the second waits 0.1 s. Growing takes
        // 0.1 s, but the skew beside it needs 0.3 s and sets the length of that step. The sound
        // plays, then come 0.3 s of falling, 0.2 s of squashing and 0.2 s of recovering: 1 s after
        // the wait.
        runOn(element,
              {DelayTime::create(stagger * static_cast<float>(k) * f),
               CallFunc::create([object] {
                   if (auto o = object.lock()) o->setVisible(true);
               }),
               Spawn::create({engine::EaseBackOut::create(engine::ScaleTo::create(stagger * f, base)),
                              Sequence::create({DelayTime::create(0.15f * f),
                                                engine::SkewTo::create(0.15f * f, element->getSkewX(), 0.f)})}),
               CallFunc::create([] { velk::SoundPlayer::getInstance()->playEffect(DROP_SOUND); }),
               engine::EaseQuadraticActionIn::create(engine::MoveBy::create(0.3f * f, {0.f, -DROP_RAISE})),
               engine::EaseBackOut::create(engine::ScaleTo::create(0.2f * f, base, 0.9f * base)),
               engine::EaseBackOut::create(engine::ScaleTo::create(0.2f * f, base, base))},
              k + 1 == elements.size(), done);
    }
}

// The entry's delay is not used: all fade together, so the last element ends with the rest.
void BuildEffectManager::dynamicDisappear(const Elements& elements, Done done, float) {
    for (size_t k = 0; k < elements.size(); ++k)
        runOn(elements[k]->getObject(), {engine::FadeOut::create(0.5f)}, k + 1 == elements.size(), done);
}

void BuildEffectManager::dynamicScaleDisappear(const Elements& elements, Done done, float) {
    // A stagger of 0 starts all of them together, whatever delay the entry gives.
    scaleDisappear(elements, done, 0.f);
}

void BuildEffectManager::dynamicScaleDisappearDelay(const Elements& elements, Done done, float stagger) {
    scaleDisappear(elements, done, stagger);
}

// The waits are halved as well as scaled: in a list of 20 with a stagger of 0.2, the fifth starts
// at 0.2 * 4 * 0.75 * 0.5 = 0.3 s. `done` runs when the last building's appear animation starts,
// not when it ends.
void BuildEffectManager::dynamicAppear(const Elements& elements, Done done, float stagger) {
    const float f = staggerFactor(elements.size());
    for (const auto& element : elements) element->getObject()->setVisible(false);
    for (size_t k = 0; k < elements.size(); ++k) {
        // The element owns the sequence, so a strong pointer in its callback would make the
        // element hold itself until the sequence is over.
        std::weak_ptr<BuildBase> weak = elements[k];
        const bool last = k + 1 == elements.size();
        elements[k]->runAction(Sequence::create({
            DelayTime::create(stagger * static_cast<float>(k) * f * 0.5f),
            CallFunc::create([weak, last, done] {
                auto element = weak.lock();
                if (!element || !element->getObject()) return;
                element->getObject()->setVisible(true);
                // An image element has no animations: it only shows.
                if (auto skeleton = std::dynamic_pointer_cast<velk::SkeletonNode>(element->getObject())) {
                    skeleton->setAnimation(0, element->getAppearName(), false);
                    playSound(AudioSpineEffectParse(element->getSpineName(), element->getAppearName()));
                    // The loop's sound starts now, together with the appear sound, although the
                    // loop animation is queued behind the appear animation.
                    playSound(AudioSpineEffectParse(element->getSpineName(), element->getLoopName()));
                    skeleton->addAnimation(0, element->getLoopName(), true);
                }
                if (last && done) done();
            }),
        }));
    }
}

void BuildEffectManager::dynamicChange(const Elements& elements, Done done) {
    for (const auto& element : elements) {
        element->isSelected(false);
        // Removes the waiting step of an earlier change, so that its late isSelected(true) cannot
        // cut into this one; a callback tied to that step goes with it.
        element->stopAllActionsByTag(CHANGE_STEP_TAG);
    }
    for (size_t k = 0; k < elements.size(); ++k) {
        // Even a wait of 0 puts the callback into the action run, so isSelected(true) and `done`
        // do not happen inside this call.
        std::vector<FiniteTimeActionPtr> steps{DelayTime::create(0.f)};
        if (k + 1 == elements.size()) {
            std::vector<std::weak_ptr<BuildBase>> all(elements.begin(), elements.end());
            // One callback on the last element switches the whole list back together, skipping
            // buildings that have gone meanwhile.
            steps.push_back(CallFunc::create([all, done] {
                for (const auto& weak : all)
                    if (auto element = weak.lock()) element->isSelected(true);
                if (done) done();
            }));
        }
        auto step = Sequence::create(steps);
        // The tag is what lets the next dynamicChange find and stop this step.
        step->setTag(CHANGE_STEP_TAG);
        elements[k]->runAction(step);
    }
}

void BuildEffectManager::dynamicChangeAppear(const Elements& elements, Done done) {
    // No stagger, so all move as one for 0.65 s: 0.15 s stretching upwards, 0.3 s falling back,
    // then 0.1 s squashing and 0.1 s settling. The moves of 20 up and 20 down cancel, and the last
    // step restores the original scale.
    for (size_t k = 0; k < elements.size(); ++k) {
        const float base = elements[k]->getOriScale();
        runOn(elements[k],
              {Spawn::create({engine::EaseBackOut::create(engine::ScaleTo::create(0.15f, 0.9f * base, 1.1f * base)),
                              engine::MoveBy::create(0.15f, {0.f, 20.f})}),
               Spawn::create(
                   {engine::EaseQuadraticActionIn::create(engine::MoveBy::create(0.3f, {0.f, -20.f})),
                    engine::EaseQuadraticActionIn::create(engine::ScaleTo::create(0.3f, base, base))}),
               engine::EaseQuadraticActionIn::create(engine::ScaleTo::create(0.1f, 1.1f * base, 0.9f * base)),
               engine::EaseQuadraticActionIn::create(engine::ScaleTo::create(0.1f, base, base))},
              k + 1 == elements.size(), done);
    }
}

}  // namespace app
