/*
 * Turns the switch's text into a checked choice and hands it to the level preview.
 * parseGuidePreview checks only the form; startGuidePreview checks entry, step and level against
 * the tutorial table and the map set, and writes id and step into the shared game state before it
 * starts the level. guidePreviewPending and takeGuidePreview then read that state by level, and
 * taking it clears it. An id of 0 there means that nothing waits.
 */
#include "app/guide/GuidePreview.h"

#include <charconv>

#include "app/battlescene/LevelPreview.h"
#include "app/config/config.h"
#include "app/data/MapFactory.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/guide/GuideData.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

std::optional<int> wholeFromOne(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that is no digit, so the test on the end refuses
    // "12x"; a number too big for int comes back as an error code.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
    return n;
}

/// The level of a level entry's id (100000 + level x 10 + sub).
int levelOf(int id) { return (id - GuideData::LEVEL_BASE) / 10; }

}  // namespace

std::optional<GuidePreviewChoice> parseGuidePreview(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto id = wholeFromOne(text.substr(0, colon));
    // A second colon stays in this part: "100021:2:3" leaves "2:3" and is refused.
    const auto step = wholeFromOne(text.substr(colon + 1));
    if (!id || !step) return std::nullopt;
    return GuidePreviewChoice{*id, *step};
}

std::optional<GuidePreviewChoice> guidePreviewChoice() {
    const std::string value = switchedPreviewFolder("guidePreview", velk::AppGameConfig::GetGuidePreview());
    if (value.empty()) return std::nullopt;
    auto choice = parseGuidePreview(value);
    if (!choice) engine::logWarning("guidePreview: not ID:STEP with both from 1: ", value, "; ignored");
    return choice;
}

bool startGuidePreview(const GuidePreviewChoice& choice) {
    const auto entry = GuideData::getInstance().getGuideDataById(choice.id);
    if (!entry) {
        engine::logWarning("guidePreview: the tutorial table has no entry ", choice.id);
        return false;
    }
    if (static_cast<size_t>(choice.step) > entry->action.size()) {
        engine::logWarning("guidePreview: entry ", choice.id, " has ", entry->action.size(), " steps, not ", choice.step);
        return false;
    }
    auto* levels = MapFactory::getInstance();
    levels->init(std::nullopt, "normal");
    const int level = levelOf(choice.id);
    // 100021 gives 21 / 10 = 2, so an item tip starts its own level. 180010 gives 8001, which only
    // the upper bound can turn away.
    if (choice.id < GuideData::LEVEL_BASE || level < 1 || level > levels->getMaxLevel()) {
        engine::logWarning("guidePreview: entry ", choice.id, " belongs to no level of the shipped set");
        return false;
    }
    auto& state = gameState();
    state.guidePreviewId = choice.id;
    state.guidePreviewStep = choice.step;
    return startLevelPreview(LevelPreviewChoice{"", level});
}

bool guidePreviewPending(int level) {
    const int id = gameState().guidePreviewId;
    return id != 0 && levelOf(id) == level;
}

std::optional<GuidePreviewChoice> takeGuidePreview(int level) {
    if (!guidePreviewPending(level)) return std::nullopt;
    auto& state = gameState();
    GuidePreviewChoice choice{state.guidePreviewId, state.guidePreviewStep};
    state.guidePreviewId = state.guidePreviewStep = 0;
    return choice;
}

}  // namespace app
