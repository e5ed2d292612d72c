// The story record's file ("GardenStoryRecord.json", a durable JSON save):
// the quest scene that is running, for which account, the cast and the quest
// as the scene found them, whether its repair has been applied, and the
// actions it still has to play. The story engine (BirdActionManager) writes it
// when a scene starts, after its repair and after every later action that
// leaves something behind, and empties it when the scene ends; the next garden
// entry finds in it a scene that a quit cut short.
#pragma once

#include <optional>
#include <string>

#include "app/garden/GardenManager.h"
#include "app/garden/story/StoryAction.h"

namespace app {

struct StoryRecord {
    static constexpr const char* FILE_NAME = "GardenStoryRecord.json";

    /// The quest of the scene's first repair as the scene found it.
    struct RepairBefore {
        std::string questId;
        std::string state;
        int initStoryPlay = 0;
    };

    std::string account;  // the game uuid the scene was played under
    std::string scene;    // the scene's script name
    std::string questId;  // the story's quest ("" for none)
    bool repaired = false;
    std::optional<RepairBefore> repair;  // absent: the scene holds no repair
    GardenJson cast = GardenJson::object();  // bird id -> {pos, show, skin} when the scene started
    ActionList rest;      // what is left to play, head first

    /// The running scene of the last run, or nullopt when none was cut short.
    [[nodiscard]] static std::optional<StoryRecord> read();
    void write() const;
    /// No scene runs.
    static void clear();
};

}  // namespace app
