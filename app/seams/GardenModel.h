// What the shared helpers, the top bars and the scene switcher use of the
// garden model (GardenManager, built later). Plugged in by the game
// (Game::plugSeams); none until then.
#pragma once

#include <optional>
#include <vector>

namespace app {

class GardenModel {
public:
    virtual ~GardenModel() = default;
    /// The current build parts (never empty once the model is loaded).
    [[nodiscard]] virtual std::vector<int> getCurResBuildingPart() const = 0;
    virtual void init() = 0;
    /// Reads the local garden save and applies it (getMyGardenData, then loadGardenData(data, true)).
    virtual void loadLocalSave() = 0;
    [[nodiscard]] virtual int getCurChapterId() const = 0;
    [[nodiscard]] virtual int getOpenChapterId() const = 0;
    /// Spendable stars (earned minus used; the callers clamp at 0).
    [[nodiscard]] virtual int getStarNum() const = 0;
    /// The garden's building selector is open.
    [[nodiscard]] virtual bool isOpenBuilSelectLayer() const = 0;

    /// The parts remembered at the last resource sync (nullopt until set).
    std::optional<int> minCurPart;
    std::optional<int> maxCurPart;
};

}  // namespace app
