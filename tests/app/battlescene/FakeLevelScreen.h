// A running screen with the level scene's hooks that only records the calls
// the level's popups make on it.
#pragma once

#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "engine/Value.h"

namespace level_test {

class FakeLevelScreen : public app::GameScreen, public app::LevelSceneHooks {
public:
    [[nodiscard]] app::LevelSceneHooks* levelSceneHooks() override { return this; }
    bool runBattleScene(int level) override {
        calls.push_back("runBattleScene " + std::to_string(level));
        return true;
    }
    void updateBottom() override { calls.push_back("updateBottom"); }
    void continueGame(int moves) override { calls.push_back("continueGame " + std::to_string(moves)); }
    void onGameFail(const engine::Value& params) override {
        calls.push_back("onGameFail");
        failParams = params;
    }
    void showDigEndEffect() override { calls.push_back("showDigEndEffect"); }
    void checkGuide(const engine::Value&) override { calls.push_back("checkGuide"); }

    [[nodiscard]] int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    engine::Value failParams;
};

}  // namespace level_test
