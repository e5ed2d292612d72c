// The bird album's data: five album birds, each locked or unlocked with a
// friendship experience, four friendship levels per bird, the top levels at
// which the first three unlock, the local file "GardenManualData.json" and the
// two server commands. Only the local load runs in this build (the album has
// no screen that opens it).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/utils/AliveToken.h"

namespace app {

struct ManualLevel {
    int exp = 0;           // experience of the level
    int invitationCD = 0;  // seconds between invitations
    int rewardNum = 0;
    double rewardPrice = 0;
};

struct ManualBird {
    int id = 0;  // row 1..5, also the bird's id on the server
    std::string birdId;
    std::string name;  // string-table key of the bird's name
    std::string birdPic, birdGray, birdFrame;
    std::string reward;  // sprite frame of the invitation reward
    int rewardId = 0;
    double exp = 0;
    int isLock = 0;  // 0 locked, 1 unlocked
    std::array<ManualLevel, 4> levels;
};

/// A bird's friendship at some experience: its full hearts (0 to 3), the experience above the
/// last heart, and the bar's share of the next level (1 at most).
struct ManualStanding {
    int level = 0;
    double remainder = 0;
    double fill = 0;
};

class GardenManualData {
public:
    static constexpr const char* FILE_NAME = "GardenManualData.json";
    static constexpr int INVITATION_EXP = 200;
    /// The epoch second the invitation cooldown ends; one for all birds, 0 or absent for none.
    static constexpr const char* COOLDOWN_KEY = "manualTime";

    /// Level rows 1 to 3 are taken while the experience covers them; row level + 1 measures the rest.
    [[nodiscard]] static ManualStanding standing(const ManualBird& bird, double exp);
    [[nodiscard]] static ManualStanding standing(const ManualBird& bird) { return standing(bird, bird.exp); }
    /// The row of the bird's level: its cooldown and the items an invitation gives now.
    [[nodiscard]] static const ManualLevel& currentLevel(const ManualBird& bird);
    /// The stored end of the cooldown; a value that is no whole number of seconds counts as none.
    [[nodiscard]] static int64_t cooldownEnd();
    /// True while the cooldown ends after `nowSec`.
    [[nodiscard]] static bool cooling(int64_t nowSec) { return cooldownEnd() - nowSec > 0; }
    /// The cooldown of an invitation of `bird` at its present level, from `nowSec`.
    static void startCooldown(const ManualBird& bird, int64_t nowSec);

    GardenManualData();

    [[nodiscard]] const std::array<ManualBird, 5>& config() const { return m_rows; }
    /// The row numbered `row` (1..5), or nullptr.
    [[nodiscard]] ManualBird* row(int row);

    /// Copies each stored element's isLock and exp onto the row of its position; a missing or
    /// unreadable file changes nothing.
    void loadData();
    void saveData() const;
    /// Writes the file as an empty object.
    void cleanData() const;
    /// "hatchling/updatebird" with {birdId = row, exp, isLock}; an absent value is left out.
    void saveDataFromServer(int row, std::optional<double> exp, std::optional<int> isLock);
    /// "hatchling/getbirds": the returned rows take their exp and isLock, the file is written and
    /// `done` called; a failure is only logged.
    void loadDataFromServer(std::function<void()> done);
    /// The first unlock level (30, 47, 67) not above `topLevel` whose row is still locked: that row.
    [[nodiscard]] std::optional<int> checkBirdSign(int topLevel) const;
    /// The album's unlock at a garden entry: the rows from the server, then the unlock check.
    void unlockAtGardenEntry(int topLevel);
    /// An invitation: 200 more experience, saved and sent.
    void invite(int row);

private:
    std::array<ManualBird, 5> m_rows;
    AliveToken m_alive;
};

}  // namespace app
