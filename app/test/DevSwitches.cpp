/*
 * Feeds the console and presses buttons from switch values, so a run needs no hands. Both entry
 * points cut their switch text with split(). startTapping() keeps its labels in the game's tables
 * and schedules a callback for every frame, which looks up the next label through findButton() and
 * moves on only after a press has succeeded.
 */
#include "app/test/DevSwitches.h"

#include <functional>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameTables.h"
#include "app/LoadingLayer.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/utils/VelkDebug.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

constexpr const char* TAP_KEY = "DevSwitches.devTap";

// Its address also serves as the scheduler's target, so it must stay in place while the tapping
// runs.
struct TapState {
    std::vector<std::string> labels;
    size_t next = 0;
    float sinceLast = 0.f;
};

bool visibleInTree(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Depth first, so of several matches the first in child order wins. A match that is disabled, or
// hidden by itself or a parent, is passed over and the search goes on below it.
std::shared_ptr<UIButton> search(const engine::Node::Ptr& node, const std::string& label) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(node)) {
        const bool named = button->getName() == label || (button->label && button->label->getString() == label);
        if (named && button->isEnabled() && visibleInTree(*button)) return button;
    }
    for (const auto& child : node->getChildren())
        if (auto found = search(child, label)) return found;
    return nullptr;
}

}  // namespace

std::vector<std::string> DevSwitches::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // "a;;b" gives a and b, as the piece between the two separators has no length. When the text
    // runs out, end is its size and start lands one past it, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void DevSwitches::runConsoleCommands() {
    const std::string lines = switchedPreviewFolder("consoleCommands", velk::AppGameConfig::GetConsoleCommands());
    for (const auto& line : split(lines, ';')) VelkDebug::run(line);
}

std::shared_ptr<UIButton> DevSwitches::findButton(const std::string& label) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    engine::Node::Ptr layer = scene;
    const auto& tab = AdministrateFrame::getInstance()->getTab();
    if (!tab.empty())
        if (auto popup = scene->getChildByName(tab.front())) layer = popup;
    return search(layer, label);
}

void DevSwitches::startTapping() {
    const std::string labels = switchedPreviewFolder("devTap", velk::AppGameConfig::GetDevTap());
    if (labels.empty()) return;
    auto& state = Game::current().tables().get<TapState>();
    // The time starts at the full gap, so the first label need not wait for it.
    state = TapState{split(labels, ','), 0, TAP_GAP_SEC};
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->schedule(
        [&state, scheduler](float dt) {
            state.sinceLast += dt;
            if (state.next >= state.labels.size()) {
                scheduler->unschedule(TAP_KEY, &state);
                return;
            }
            if (state.sinceLast < TAP_GAP_SEC) return;
            // A switch under way ignores what its old scene asks.
            if (auto curtain = LoadingLayer::current(); curtain && curtain->getParent()) return;
            auto button = findButton(state.labels[state.next]);
            // A button that is not there yet, or refuses the press, leaves next unchanged, so the
            // same label is tried again on the next frame.
            if (!button || !button->activate()) return;
            engine::logInfo("devTap: pressed \"", state.labels[state.next], "\"");
            ++state.next;
            state.sinceLast = 0.f;
        },
        &state, 0.f, false, TAP_KEY);
}

}  // namespace app
