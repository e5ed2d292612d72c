// Finishing a timed quest at once for diamonds: the price of the time left and
// the purchase itself, shared by the timed-quest timers and the quest book.
#pragma once

#include <string>

namespace app {

class GardenWorld;

class QuestSpeedUp {
public:
    static constexpr int DIAMONDS_ITEM = 1279;
    static constexpr const char* REASON = "quick_build";
    static constexpr double DIAMONDS_PER_HOUR = 20;

    /// Twenty diamonds for each hour left, rounded to the nearest whole number, plus one.
    [[nodiscard]] static int price(double remainingSec);

    /// Spends `price` diamonds on finishing `questId` of `world` now. Under the running scene's
    /// wait overlay "shop/changeItem" goes out at once; whatever its answer, the quest is
    /// completed as sped up, the diamonds are taken and the top bar follows, and a change the
    /// server did not take waits in the command queue.
    static void buy(GardenWorld& world, int price, const std::string& questId);
};

}  // namespace app
