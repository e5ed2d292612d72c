// A running screen with the level scene's hooks that only records the calls
// the level's popups make on it.
#pragma once

#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "engine/Value.h"

namespace level_test {

// Stands in for the level scene behind its popups. Hooks that would change the level append a line
// of text to one shared list, with simple arguments written into that text, and the board getters
// answer from public fields that a test can set beforehand. A test attaches the screen, lets a
// popup act and then reads the list.
class FakeLevelScreen : public app::GameScreen, public app::LevelSceneHooks {
public:
    [[nodiscard]] app::LevelSceneHooks* levelSceneHooks() override { return this; }
    // Reports success without starting anything, so the caller goes on as if the level had opened.
    bool runBattleScene(int level) override {
        calls.push_back("runBattleScene " + std::to_string(level));
        return true;
    }
    void updateBottom() override { calls.push_back("updateBottom"); }
    void continueGame(int moves) override { calls.push_back("continueGame " + std::to_string(moves)); }
    // The params go to a field beside the text entry, and a later failure overwrites them.
    void onGameFail(const engine::Value& params) override {
        calls.push_back("onGameFail");
        failParams = params;
    }
    void showDigEndEffect() override { calls.push_back("showDigEndEffect"); }
    void checkGuide(const engine::Value&) override { calls.push_back("checkGuide"); }
    [[nodiscard]] engine::Vec2 boardOrigin() const override { return origin; }
    [[nodiscard]] float boardGridSize() const override { return gridSize; }
    [[nodiscard]] float boardScale() const override { return scale; }
    [[nodiscard]] int boardRows() const override { return rows; }
    void setGuideLayerTouched(bool touched) override {
        calls.push_back(touched ? "setGuideLayerTouched true" : "setGuideLayerTouched false");
    }

    // Matches whole entries, arguments included: after continueGame(5), "continueGame 5" counts 1
    // and "continueGame" counts 0.
    [[nodiscard]] int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    engine::Value failParams;
    // The board the tutorials see
    engine::Vec2 origin;
    float gridSize = 93.f;
    float scale = 1.f;
    int rows = 9;
};

}  // namespace level_test
