// The stand-in zone's feature commands: the shop, the dig mission, the flower
// shop's business value, the raffle, the lives mailbox, the daily quests and album, the names,
// the garden rewards, the bird manual and the world chest (the pig tower: TowerCommands.h).
// Their state lives in the store's feature state (one JSON value per player
// and feature); days are UTC days of the request's time.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "devserver/GameCommands.h"

namespace devserver {

using CommandHandler = std::function<CommandResult(const engine::Value& action, CommandContext& context)>;

/// The dig mission's task tables {daily, weekly}: task key -> [counter id, goal, reward kind
/// ("gold" diamonds, "silver" gold coins, or an item id), amount].
[[nodiscard]] const engine::Value& digTasks();
/// The login's sign-in record {signedDays, isSigned}: the days signed in the current round,
/// and 1 when today's is taken (0 when not).
[[nodiscard]] engine::Value signInfo(CommandContext& context, const std::string& uid);
/// Command name to handler.
[[nodiscard]] const std::map<std::string, CommandHandler>& featureCommands();
/// Gives every reward of {item id text: amount} (1279 diamonds, 1280 gold) and answers it as
/// {rewardDetail = rewards}.
[[nodiscard]] engine::Value giveAll(CommandContext& context, const std::string& uid, const engine::Value& rewards);

// The stand-in's refusals the game reads (the others are for the log).
inline constexpr double CODE_NOT_ENOUGH_DIAMONDS = 32102;
inline constexpr double CODE_FREE_ROLL_USED = 32103;
inline constexpr double CODE_NO_DIG_PLAYS = 33001;       // no dig-mission play left today
inline constexpr double CODE_TASK_NOT_REACHED = 33003;  // a dig task whose goal is not reached
inline constexpr double CODE_TOWER_RANK_REWARD_TAKEN = 34001;
inline constexpr double CODE_TOWER_BOX_TAKEN = 34007;
inline constexpr double CODE_TOWER_SEASON = 34010;       // another season, or none open
inline constexpr double CODE_SHOP_NOT_OPEN = 35001;
inline constexpr double CODE_ALREADY_TAKEN = 36001;      // a reward given once (per day where it says)
inline constexpr double CODE_UNKNOWN_ID = 36002;
inline constexpr double CODE_BOX_LOCKED = 36003;         // a chest above the day's activity
inline constexpr double CODE_NO_SUCH_ACCOUNT = 31020;
inline constexpr double CODE_LIFE_ANSWERED = 31102;    // the mail message is gone (answered before)
inline constexpr double CODE_LIVES_DAY_LIMIT = 31103;  // no more lives given or taken today

// Stand-in prices and amounts.
inline constexpr double GOLD_TRADE_PRICE = 10;    // diamonds per "shop/buyGold" trade
inline constexpr double GOLD_PER_TRADE = 1000;
inline constexpr double LIFE_REFILL_PRICE = 25;   // "FlowerShopReward/BuyLifes"
inline constexpr double MAX_LIVES = 5;            // without a stage table
inline constexpr double DIG_PLAYS_PER_DAY = 3;
inline constexpr double SIGN_ROUND_DAYS = 7;  // the sign-in panel's days
inline constexpr double DIG_PLAY_PRICE = 50;   // the client's own default price
inline constexpr double QUEST_ACTIVITY = 20;  // the day's activity each claimed daily quest adds
inline constexpr size_t RANDOM_QUESTS_PER_DAY = 2;
inline constexpr double RAFFLE_PRICE = 200;          // gold coins ("silver_coin") of a bought roll
inline constexpr double RAFFLE_FREE_PER_DAY = 3;
inline constexpr double RAFFLE_FREE_COOLDOWN_SEC = 300;
inline constexpr double FREEZING_SEC = 2 * 3600;  // the bird invitation cooldown

// The lives mailbox: the feature state LIVES_INBOX holds {messages = [{id, fuuid, type}]}
// (type LIFE_REQUEST: a friend asks for a life; LIFE_GIFT: a friend sent one); tests and
// development fill it. LIVES_ANSWERS counts the day's lives given and taken.
inline constexpr const char* LIVES_INBOX = "livesInbox";
inline constexpr const char* LIVES_ANSWERS = "livesAnswers";
inline constexpr double LIFE_REQUEST = 1;
inline constexpr double LIFE_GIFT = 2;
inline constexpr double LIVES_PER_DAY = 5;

}  // namespace devserver
