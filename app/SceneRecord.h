// What the scene switcher, the curtain and the popup manager read and write of
// the player record: current and last scene, the clicked and current level,
// the stop-back flag and the in-memory `showNextlevel` flag.
//
// UserData owns these members. Until it plugs itself in (setPlayerRecord), a
// local record in memory holds them, which is also what tests use.
#pragma once

#include <memory>
#include <string>

namespace app {

class PlayerRecordLink {
public:
    virtual ~PlayerRecordLink() = default;
    virtual void setCurrentScene(const std::string& name) = 0;
    [[nodiscard]] virtual std::string getCurrentScene() const = 0;
    virtual void setLastScene(const std::string& name) = 0;
    [[nodiscard]] virtual std::string getLastScene() const = 0;
    /// The level the player tapped last; 1 when none.
    [[nodiscard]] virtual int getClickLevel() const = 0;
    /// The player's current (highest open) level.
    [[nodiscard]] virtual int getCurrentLevel() const = 0;
    [[nodiscard]] virtual bool isStopBack() const = 0;
    virtual void setStopBack(bool stop) = 0;
    /// Set by the level scene for dig levels and after certain won levels; memory only.
    [[nodiscard]] virtual bool getShowNextlevel() const = 0;
};

/// The in-memory stand-in, with setters for tests.
class LocalPlayerRecord : public PlayerRecordLink {
public:
    void setCurrentScene(const std::string& name) override { currentScene = name; }
    [[nodiscard]] std::string getCurrentScene() const override { return currentScene; }
    void setLastScene(const std::string& name) override { lastScene = name; }
    [[nodiscard]] std::string getLastScene() const override { return lastScene; }
    [[nodiscard]] int getClickLevel() const override { return clickLevel; }
    [[nodiscard]] int getCurrentLevel() const override { return currentLevel; }
    [[nodiscard]] bool isStopBack() const override { return stopBack; }
    void setStopBack(bool stop) override { stopBack = stop; }
    [[nodiscard]] bool getShowNextlevel() const override { return showNextlevel; }

    std::string currentScene;
    std::string lastScene;
    int clickLevel = 1;
    int currentLevel = 1;
    bool stopBack = false;
    bool showNextlevel = false;
};

/// The record in use (a LocalPlayerRecord until one is set).
[[nodiscard]] PlayerRecordLink& playerRecord();
/// Plugs in the real record; nullptr goes back to a fresh local one (tests).
void setPlayerRecord(std::shared_ptr<PlayerRecordLink> record);

}  // namespace app
