// Shared ids of the economy, the match-3 board's element types and event
// names, the top-bar slots, the daily-quest ids and two key prefixes.
//
// Item and element ids are the numbers that level files, JSON data, the game
// server and the native board use: their values must not change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Item ids (each also a key of the player's item table)
inline constexpr int USER_COIN_GOLD = 1279;    // diamonds, the premium currency (gold on the wire)
inline constexpr int USER_COIN_SILVER = 1280;  // gold coins, the soft currency (silver on the wire)
inline constexpr int USER_PROP_SINGLE = 1281;  // in-level prop: remove one piece
inline constexpr int USER_PROP_ROW = 1282;
inline constexpr int USER_PROP_COLUMN = 1283;  // water cannon; also a pre-level booster
inline constexpr int USER_PROP_COLOR = 1284;   // sunshine
inline constexpr int USER_PROP_REFRESH = 1285; // reshuffle
inline constexpr int USER_PROP_SWAP = 1286;
inline constexpr int USER_PROP_DAILY_MISSION_TICKET = 1536;
inline constexpr int USER_PROP_HP_JAR_SMALL = 1537;  // +1 life
inline constexpr int USER_PROP_HP_JAR_BIG = 1538;    // +3 lives
inline constexpr int USER_PROP_ADDSTEP = 1539;       // pre-level booster: 3 more moves
inline constexpr int USER_PROP_ADDFIVESTEP = 1540;   // 5 more moves bought when moves run out
inline constexpr int USER_PROP_ADDBOMB = 1541;       // pre-level booster: sunshine bomb
inline constexpr int USER_PROP_ADDLIVES = 1013;      // the shop's lives offer: a shop id, not an item
inline constexpr int VISIT_FLOWER_PRE = 13000;       // customers' flowers are 13000 + k, k = 1..VISIT_FLOWER_NUM
inline constexpr int VISIT_FLOWER_NUM = 6;
inline constexpr int ZERO_FOR_JSON = 0;

// Board events: names of the custom events the native board dispatches.
inline constexpr const char* GAME_EVENT_ON_TOUCH = "ON_TOUCH";
inline constexpr const char* GAME_EVENT_UPDATE_SCORE = "UPDATE_SCORE";
inline constexpr const char* GAME_EVENT_UPDATE_STEP = "UPDATE_STEP";
inline constexpr const char* GAME_EVENT_UPDATE_TARGET = "UPDATE_TARGET";
inline constexpr const char* GAME_EVENT_WIN_SHOW = "WIN_SHOW";
inline constexpr const char* GAME_EVENT_WIN = "WIN";
inline constexpr const char* GAME_EVENT_FAIL = "FAIL";
inline constexpr const char* GAME_EVENT_STEP_EMPTY = "STEP_EMPTY";
inline constexpr const char* GAME_EVENT_STEP_EMPTY_PROMOTION = "STEP_EMPTY_PROMOTION";
inline constexpr const char* GAME_EVENT_STEP_COLOR_KEEP = "STEP_COLOR_KEEP";
inline constexpr const char* GAME_EVENT_GUIDE_ACTION = "GUIDE_ACTION";
inline constexpr const char* GAME_EVENT_POWER_BOMB_PERCENT = "POWER_BOMB_PERCENT";
inline constexpr const char* GAME_EVENT_SHOW_WIN_BOMB_GOLDICON_PANEL = "SHOW_WIN_BOMB_GOLDICON_PANEL";
inline constexpr const char* GAME_EVENT_UPDATE_WIN_BOMB_GOLDICON = "UPDATE_WIN_BOMB_GOLDICON";
inline constexpr const char* GAME_EVENT_REFRESH_WIN_BOMB_GOLDICON_UI = "REFRESH_WIN_BOMB_GOLDICON_UI";
inline constexpr const char* GAME_EVENT_WIN_SKIP = "WIN_SKIP";
inline constexpr const char* GAME_EVENT_WIN_SLOGAN = "WIN_SLOGAN";
inline constexpr const char* GAME_EVENT_GEN_MAGIC_ITEM = "GEN_MAGIC_ITEM";  // data: id of the special piece made
inline constexpr const char* GAME_EVENT_PROP_CONSUME_SUCCESS = "PROP_CONSUME_SUCCESS";
inline constexpr const char* GAME_EVENT_PROP_CONSUME_CANCEL = "PROP_CONSUME_CANCEL";
inline constexpr const char* GAME_EVENT_TARGET_ANIM_PAUSE = "TARGET_ANIM_PAUSE";
inline constexpr const char* GAME_EVENT_TARGET_ANIM_RESUME = "TARGET_ANIM_RESUME";

// Board element types. Coloured families are their base plus a colour offset.
inline constexpr int BLOCK_TYPE_NONE = 10000;
inline constexpr int BLOCK_TYPE_NORMAL_RANDOM = 10001;
// offsets 0 red, 1 yellow, 2 blue, 3 white, 4 black, 5 pink, 6 green
inline constexpr int BLOCK_TYPE_NORMAL_RED = 10010;
inline constexpr int BLOCK_TYPE_NORMAL_YELLOW = 10011;
inline constexpr int BLOCK_TYPE_NORMAL_BLUE = 10012;
inline constexpr int BLOCK_TYPE_NORMAL_WHITE = 10013;
inline constexpr int BLOCK_TYPE_NORMAL_BLACK = 10014;
inline constexpr int BLOCK_TYPE_NORMAL_PINK = 10015;
inline constexpr int BLOCK_TYPE_NORMAL_GREEN = 10016;
inline constexpr int BLOCK_TYPE_BOX = 10020;
inline constexpr int BLOCK_TYPE_BRICK_RED = 10030;
inline constexpr int BLOCK_TYPE_BRICK_YELLOW = 10031;
inline constexpr int BLOCK_TYPE_BRICK_BLUE = 10032;
inline constexpr int BLOCK_TYPE_BRICK_WHITE = 10033;
inline constexpr int BLOCK_TYPE_BRICK_BLACK = 10034;
inline constexpr int BLOCK_TYPE_BRICK_PINK = 10035;
inline constexpr int BLOCK_TYPE_BRICK_GREEN = 10036;
inline constexpr int BLOCK_TYPE_COLORBUCKET_RED = 10040;
inline constexpr int BLOCK_TYPE_COLORBUCKET_YELLOW = 10041;
inline constexpr int BLOCK_TYPE_COLORBUCKET_BLUE = 10042;
inline constexpr int BLOCK_TYPE_COLORBUCKET_WHITE = 10043;
inline constexpr int BLOCK_TYPE_COLORBUCKET_BLACK = 10044;
inline constexpr int BLOCK_TYPE_COLORBUCKET_PINK = 10045;
inline constexpr int BLOCK_TYPE_COLORBUCKET_GREEN = 10046;
inline constexpr int BLOCK_TYPE_PIG = 10050;
inline constexpr int BLOCK_TYPE_LOCK = 10060;
inline constexpr int BLOCK_TYPE_LOCK2 = 10070;
inline constexpr int BLOCK_TYPE_CLOUD = 10090;
inline constexpr int BLOCK_BLACK_CLOUD = 10091;
inline constexpr int BLOCK_TYPE_BALL = 10100;
inline constexpr int BLOCK_TYPE_BELT_LEFT = 10110;
inline constexpr int BLOCK_TYPE_BELT_RIGHT = 10111;
inline constexpr int BLOCK_TYPE_BELT_UP = 10112;
inline constexpr int BLOCK_TYPE_BELT_DOWN = 10113;
// offsets 0 red, 1 yellow, 2 blue, 3 white, 4 black, 5 orange, 6 green
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_RED = 10120;
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_YELLOW = 10121;
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_BLUE = 10122;
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_WHITE = 10123;
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_BLACK = 10124;
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_ORANGE = 10125;
inline constexpr int BLOCK_TYPE_AUTOCLEAR_BIRD_GREEN = 10126;
inline constexpr int BLOCK_TYPE_TERRAIN_BLOCK = 10130;
inline constexpr int BLOCK_TYPE_TERRAIN = 10140;
inline constexpr int BLOCK_TYPE_FLIP = 10150;
inline constexpr int BLOCK_TYPE_BUBBLE = 10160;
inline constexpr int BLOCK_TYPE_SEPARATOR = 10170;
inline constexpr int BLOCK_TYPE_SEPARATOR2 = 10180;
inline constexpr int BLOCK_TYPE_BIGPIG = 10190;
inline constexpr int BLOCK_TYPE_FRUIT = 10200;
inline constexpr int BLOCK_TYPE_FRUIT_2 = 10201;
inline constexpr int BLOCK_TYPE_FRUIT_3 = 10202;
inline constexpr int BLOCK_TYPE_FRUIT_4 = 10203;
inline constexpr int BLOCK_TYPE_BRICK = 10210;
inline constexpr int BLOCK_TYPE_BRICK2 = 10220;
inline constexpr int BLOCK_TYPE_BRICK3 = 10230;
inline constexpr int BLOCK_TYPE_HAIR_BALL = 10240;
inline constexpr int BLOCK_TYPE_HAIR_BALL_2BLOOD = 10241;
inline constexpr int BLOCK_TYPE_TELEPORTER_A = 10250;
inline constexpr int BLOCK_TYPE_TELEPORTER_B = 10251;
// offsets 0 red, 1 yellow, 2 blue, 3 white, 4 black, 5 pink, 6 green
inline constexpr int BLOCK_TYPE_BISCUITMOULD_RED = 10270;
inline constexpr int BLOCK_TYPE_BISCUITMOULD_YELLOW = 10271;
inline constexpr int BLOCK_TYPE_BISCUITMOULD_BLUE = 10272;
inline constexpr int BLOCK_TYPE_BISCUITMOULD_WHITE = 10273;
inline constexpr int BLOCK_TYPE_BISCUITMOULD_BLACK = 10274;
inline constexpr int BLOCK_TYPE_BISCUITMOULD_PINK = 10275;
inline constexpr int BLOCK_TYPE_BISCUITMOULD_GREEN = 10276;
inline constexpr int BLOCK_TYPE_WINDMILL = 10280;
inline constexpr int BLOCK_TYPE_MAGIC_PIG = 10290;
inline constexpr int BLOCK_TYPE_BOMBBUCKET = 10300;
// offsets 0 red, 1 yellow, 2 blue, 3 white, 4 black, 5 orange, 6 green
inline constexpr int BLOCK_TYPE_PIMBREL_RED = 10310;
inline constexpr int BLOCK_TYPE_PIMBREL_YELLOW = 10311;
inline constexpr int BLOCK_TYPE_PIMBREL_BLUE = 10312;
inline constexpr int BLOCK_TYPE_PIMBREL_WHITE = 10313;
inline constexpr int BLOCK_TYPE_PIMBREL_BLACK = 10314;
inline constexpr int BLOCK_TYPE_PIMBREL_ORANGE = 10315;
inline constexpr int BLOCK_TYPE_PIMBREL_GREEN = 10316;
inline constexpr int BLOCK_TYPE_ADDFIVE = 10320;
inline constexpr int BLOCK_TYPE_BUBBLE_PIG = 10330;
inline constexpr int BLOCK_TYPE_LADDER = 10340;
inline constexpr int BLOCK_TYPE_LADDER_PIG = 10341;
inline constexpr int BLOCK_TYPE_SOLID_STONE_PIPE_H_1 = 10350;
inline constexpr int BLOCK_TYPE_SOLID_STONE_PIPE_H_2 = 10351;
inline constexpr int BLOCK_TYPE_SOLID_STONE_PIPE_H_3 = 10352;
inline constexpr int BLOCK_TYPE_SOLID_STONE_PIPE_V_1 = 10353;
inline constexpr int BLOCK_TYPE_SOLID_STONE_PIPE_V_2 = 10354;
inline constexpr int BLOCK_TYPE_SOLID_STONE_PIPE_V_3 = 10355;
inline constexpr int BLOCK_TYPE_ICE_PIG = 10360;
inline constexpr int BLOCK_TYPE_MAGNET = 10370;
inline constexpr int BLOCK_TYPE_MAGIC_ROCKET_H = 19000;
inline constexpr int BLOCK_TYPE_MAGIC_ROCKET_V = 19010;
inline constexpr int BLOCK_TYPE_MAGIC_BOMB = 19020;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER = 19030;
// offsets 1 red, 2 yellow, 3 blue, 4 white, 5 black, 6 orange, 7 green
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_RED = 19031;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_YELLOW = 19032;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_BLUE = 19033;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_WHITE = 19034;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_BLACK = 19035;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_ORANGE = 19036;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_GREEN = 19037;
inline constexpr int BLOCK_TYPE_BOMB_BOX = 19410;
inline constexpr int BLOCK_TYPE_MAGIC_ROCKET_X = 19500;
inline constexpr int BLOCK_TYPE_MAGIC_ROCKET_SUPER_V = 19510;
inline constexpr int BLOCK_TYPE_MAGIC_ROCKET_SUPER_H = 19520;
inline constexpr int BLOCK_TYPE_MAGIC_BOMB_SUPER = 19530;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_ROCKET = 19540;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_BOMB = 19550;
inline constexpr int BLOCK_TYPE_MAGIC_CONVERTER_SUPER = 19560;
inline constexpr int BLOCK_TYPE_MAGIC_COMBINE = 20561;

// Other board constants
inline constexpr int GAME_ITEM_SCORE = 30001;
inline constexpr int GAME_ITEM_XXXXX = 30002;
inline constexpr int GEN_ROCKET_NEEDED = 5;
inline constexpr int GEN_BOMB_NEEDED = 7;
inline constexpr int GEN_CONVERTER_NEEDED = 9;
inline constexpr int GEN_MAGIC_MIN_NEEDED = GEN_ROCKET_NEEDED;
inline constexpr int GAME_NORMAL_MODE_ROWS = 9;  // a level with more than this + 2 rows loads no hatchlings

// Top-bar slots
inline constexpr int TOP_BAR_ITEM_BV = 1;
inline constexpr int TOP_BAR_ITEM_HP = 2;
inline constexpr int TOP_BAR_ITEM_DIAMOND = 3;
inline constexpr int TOP_BAR_ITEM_GOLD = 4;
inline constexpr int TOP_BAR_ITEM_STAR = 5;

// Daily-quest ids
inline constexpr int DAILY_QUEST_ID_LOGIN = 100001;
inline constexpr int DAILY_QUEST_ID_PASS_LEVEL_TWICE = 100002;
inline constexpr int DAILY_QUEST_ID_ENTER_LEVEL_5_TIMES = 100003;
inline constexpr int DAILY_QUEST_ID_PLAY_DAILY_MISSION_TWICE = 100004;
inline constexpr int DAILY_QUEST_ID_USE_PRE_PROP_TWICE = 100005;
inline constexpr int DAILY_QUEST_ID_USE_BATTLE_PROP = 100006;
inline constexpr int DAILY_QUEST_ID_USE_PRE_PROP_PASS_LEVEL = 100007;
inline constexpr int DAILY_QUEST_ID_BIG_BOMB_IN_GAME_5_TIMES = 100008;
inline constexpr int DAILY_QUEST_ID_MISSION = 100009;
inline constexpr int DAILY_QUEST_ID_BUY_FURNITURE = 100010;
inline constexpr int DAILY_QUEST_ID_FB_SHARE = 100011;
inline constexpr int DAILY_QUEST_ID_FLOWER_RAFFLE = 100012;
inline constexpr int DAILY_QUEST_ID_CUSTOMER_ORDER_3_TIMES = 100013;
inline constexpr int DAILY_QUEST_ID_COLLECT_ROCKET_20 = 200001;
inline constexpr int DAILY_QUEST_ID_COLLECT_SUN_BOMB_20 = 200002;
inline constexpr int DAILY_QUEST_ID_COLLECT_DIAMOND_10 = 200003;
inline constexpr int DAILY_QUEST_ID_PASS_LEVEL_5_TIMES = 200004;
inline constexpr int DAILY_QUEST_ID_MISSION_5_TIMES = 200005;

// Key prefixes
inline constexpr const char* VIP_LEVEL_PRE = "80000";        // Bv stage key = prefix + stage number
inline constexpr const char* ALBUM_QUEST_ID_PRE = "900000";  // prefix of album quest ids

/// The Bv stage's key in "json/vip_level.json" and on the wire: the prefix
/// followed by the stage number as text (stage 12 is "8000012", not 80012).
[[nodiscard]] inline std::string vipLevelKey(int stage) { return std::string(VIP_LEVEL_PRE) + std::to_string(stage); }

/// The collect daily quest that making the special piece `pieceId` counts (the
/// data of GAME_EVENT_GEN_MAGIC_ITEM): rockets, the bomb, the coloured
/// converters; nothing for any other piece.
[[nodiscard]] inline std::optional<int> collectQuestForMagicItem(int pieceId) {
    if (pieceId == BLOCK_TYPE_MAGIC_ROCKET_H || pieceId == BLOCK_TYPE_MAGIC_ROCKET_V)
        return DAILY_QUEST_ID_COLLECT_ROCKET_20;
    if (pieceId == BLOCK_TYPE_MAGIC_BOMB) return DAILY_QUEST_ID_COLLECT_SUN_BOMB_20;
    if (pieceId >= BLOCK_TYPE_MAGIC_CONVERTER_RED && pieceId <= BLOCK_TYPE_MAGIC_CONVERTER_GREEN)
        return DAILY_QUEST_ID_COLLECT_DIAMOND_10;
    return std::nullopt;
}

}  // namespace app
