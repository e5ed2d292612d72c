// The shared helpers every part of the game calls: the one clock and the day
// key, the offline test, file and JSON helpers, number, duration and UTF-8
// text formats, the label factory, the language choice, the back key and a
// few node effects.
//
// Time: game code reads "now" only through now() / getTimeStamp() / getToday().
// It follows the wall clock and never runs backwards within a run (GameClock);
// setClockForTests() replaces it outright.
//
// Lengths of texts are counted in UTF-8 characters unless bytes are named.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Label.h"
#include "engine/Types.h"

namespace engine {
class Action;
class Event;
class EventListenerTouchOneByOne;
class Node;
class ClippingRectangleNode;
class RichText;
class Scene;
class Sprite;
class SpriteFrame;
class Touch;
}  // namespace engine

namespace app {
class VelkLabelTTF;
}

namespace app::utils {

// ---- Clock and days (all UTC unless local is named) ----

/// Epoch seconds with a fraction.
using EpochClock = std::function<double()>;
/// Replaces the clock (tests); an empty function goes back to the game clock's time sources.
void setClockForTests(EpochClock epochSeconds);
/// Forgets the last time stamp, as at program start (tests).
void resetTimeStampForTests();
/// Now, in epoch seconds with a fraction.
[[nodiscard]] double now();

/// Now in units of 0.1 ms since the epoch, rounded up to a whole number, and always above
/// the last one returned in this run (the last + 1 when the clock has not passed it).
int64_t getTimeStamp();
/// The day key of now: UTC date as "MM/DD/YY".
[[nodiscard]] std::string getToday();
/// The day key of an epoch time (UTC).
[[nodiscard]] std::string dayKeyOf(double epochSeconds);
/// Epoch seconds of today's local midnight.
[[nodiscard]] int64_t getTimeOfDay();
/// Seconds since the epoch time held as text in the preference "commentTime" (default "0").
[[nodiscard]] double getCommentTime();
/// True when at least `minSeconds` passed since the preference "firstPlayGame" (epoch
/// seconds as text) and the preference "winNum" (default 0) is below `maxWins`.
[[nodiscard]] bool getWinNumForDay(double minSeconds, int maxWins);

// ---- Offline test and files ----

/// True when the device is OFFLINE: engine::HttpClient finds no reachable network (tests
/// set its reachability override).
[[nodiscard]] bool getInternetConnectionStatus();
/// The file found through the search paths, decoded as JSON; nothing when it is missing or
/// not JSON (never throws, never logs as an error).
[[nodiscard]] std::optional<nlohmann::json> json2lua(const std::string& path);
/// True when the folder exists or was made now (one level, not recursive).
bool createDirectory(const std::string& path);
/// Leading entries above 0, counting up to the first that is not.
template <typename List>
[[nodiscard]] size_t getLevelConfigLen(const List& list) {
    size_t count = 0;
    for (const auto& value : list) {
        if (!(value > 0)) break;
        ++count;
    }
    return count;
}

// ---- Numbers and durations (t in whole seconds) ----

/// "2M" from 1,000,000, "12k" from 10,000, else the number rounded down.
[[nodiscard]] std::string formatNumT(double n);
/// As above for a number held as text; a text that is not a number gives "0".
[[nodiscard]] std::string formatNumT(const std::string& n);
/// Sign dropped; "1.0M" from 1,000,000; "3K" / "1.25K" from 1000; else the value itself.
[[nodiscard]] std::string GenNum2String(double n);
/// "04m 09s", "03h 00m" or " 2d 05h".
[[nodiscard]] std::string conversionTime(int64_t t);
/// "HH:MM:SS" with hours not wrapped at 24.
[[nodiscard]] std::string conversionTime2(int64_t t);
/// conversionTime with Chinese unit characters.
[[nodiscard]] std::string conversionTimeZ(int64_t t);
/// Digits grouped by three with commas, sign kept ("-1,234,567").
[[nodiscard]] std::string formatNumberThousands(int64_t n);

// ---- Text ----

/// Bytes of the UTF-8 character led by `byte`: 4 from 240, 3 from 224, 2 from 192, else 1;
/// 0 (and "not char" printed) for no byte.
int chsize(std::optional<unsigned char> byte);
/// Up to `count` characters from character `start` (1 = first); stops at the end.
[[nodiscard]] std::string utf8sub(const std::string& text, int start, int count);
/// The first n characters and "..." when the text is longer, else the text.
[[nodiscard]] std::string setString(const std::string& text, int n = 5);
/// The characters of the text; bytes that lead no character are skipped.
[[nodiscard]] std::vector<std::string> stringToTable(const std::string& text);
/// As setString, by stringToTable's characters; nothing for an empty text.
[[nodiscard]] std::optional<std::string> setAnyCodeString(const std::string& text, int n = 5);
/// The text with every `from` replaced by `to`, left to right (replacements are not searched again).
[[nodiscard]] std::string replaceAll(std::string text, const std::string& from, const std::string& to);
/// Sum of the text's byte values.
[[nodiscard]] int64_t strToNumByAskii(const std::string& text);
/// "lv_" + (10000 + level): the id of a level's leaderboard on the cloud backend.
[[nodiscard]] std::string getCloudLevelName(int level);
/// Only the characters of at most three bytes (drops most emoji).
[[nodiscard]] std::string filterEmoji(const std::string& text);
/// Whether the text holds "$", "€" or "£".
[[nodiscard]] bool hasCurrencySign(const std::string& text);
/// The values of both lists; a missing list gives the other.
template <typename T>
[[nodiscard]] std::vector<T> tableConnect(const std::vector<T>* a, const std::vector<T>* b) {
    std::vector<T> out;
    if (a) out.insert(out.end(), a->begin(), a->end());
    if (b) out.insert(out.end(), b->begin(), b->end());
    return out;
}
/// The frame of a new sprite of that name ("#frame" or a file).
[[nodiscard]] std::shared_ptr<engine::SpriteFrame> getSpriteFrameByName(const std::string& name);

// ---- Labels ----

/// The parameters of createLabel; `x` and `y` are required, everything else optional.
struct LabelParams {
    std::string text;                              // "" shows the text of "CommonEmptyString"
    std::optional<float> size;                     // 20 when missing
    std::string font;                              // "" picks the font of the language
    bool isAllLan = false;                         // the Chinese font whatever the language
    float x = 0.f;
    float y = 0.f;
    std::shared_ptr<engine::Node> self;            // the parent
    int z = 0;                                     // depth on the parent when above 0
    std::optional<engine::Color4B> color;          // give alpha 255 for an opaque colour
    std::optional<engine::TextHAlignment> align;
    std::optional<engine::TextVAlignment> align_y; // read only with `align`
    std::optional<engine::Color4B> shadow_color;
    engine::Size shadow_size{2, -2};
    int shadow_radius = 0;
    std::optional<engine::Vec2> anchor;
    std::optional<engine::Color4B> outline_color;
    int outline_size = 1;
    std::optional<float> additionalKerning;
    std::optional<float> maxLineWidth;
    std::optional<float> lineHeight;               // wins over the Chinese long-text line height
};
/// The parameters most labels start from: the text and its size and colour, at `position` on
/// `parent`; the caller sets the rest.
[[nodiscard]] LabelParams labelParams(std::string text, std::optional<float> size,
                                      std::optional<engine::Color4B> color, engine::Vec2 position = {},
                                      std::shared_ptr<engine::Node> parent = nullptr);
/// A label in the language's font with the offset row of the latest looked-up key.
/// Look the text up first, then make the label: the row follows the latest lookup.
std::shared_ptr<VelkLabelTTF> createLabel(const LabelParams& params);
/// The font of labels made later without one: false the CJK font, true the language's own.
void forceM_isUseTTFLanguage(bool useLanguageFont);

struct RichLabelParams {
    std::string text;                              // the engine's XML rich-text markup
    std::shared_ptr<engine::Node> pNode;           // the parent
    std::optional<float> x;
    std::optional<float> y;
    std::optional<engine::Size> contenSize;
    std::optional<float> verticalSpace;
};
/// The engine's rich text from markup, keeping its given size; nullptr (logged) when the
/// markup is not well formed.
std::shared_ptr<engine::RichText> createLabelRich(const RichLabelParams& params);

// ---- Language ----

inline constexpr const char* LATIN_FONT = "fonts/Latinotype-Boldlt.ttf";
inline constexpr const char* CHINESE_FONT = "fonts/Microsoft_Yahei.ttf";

/// Start-up: the device language ("en" unless the device-language switch is on), any code
/// without a font of its own made "zh", then loadLanguage().
void LanguageInit();
/// Loads the string table and the label offset table of the current language: "zh" the
/// simplified table on a simplified-Chinese device, else the traditional one.
void loadLanguage();
/// The current language code: "zh" until LanguageInit, then "en" or "zh".
[[nodiscard]] std::string getLanguage();
/// Sets the current language code (start-up and tests).
void setLanguage(const std::string& code);
/// The Chinese font with `isAllLan`, else the language's; a language without a font of its
/// own becomes "zh" first.
std::string getLanFont(bool isAllLan = false);

// ---- Back key, screen, effects ----

/// On Android: the running scene's GameScreen::onKeyback on the back key, unless the back
/// is locked (UserData::isStopBack). Adds a "keybackLayer" at depth -1 to the scene once.
void registerKeyBack(const std::shared_ptr<engine::Scene>& scene);
/// True when the visible canvas is taller than 1334 x 700 (height below 700).
[[nodiscard]] bool isFullScreen();
/// An endless attention wiggle every 5 s.
void shake(const std::shared_ptr<engine::Node>& node);
/// Calls `fn` at the node's next action step and then every `intervalSec`, while the node
/// runs actions; without a node prints "without target" and returns nullptr.
engine::Action* scheduleSelf(const std::shared_ptr<engine::Node>& node, std::function<void()> fn,
                             float intervalSec = 1.f);
using TouchFunc = std::function<void(engine::Touch*, engine::Event*)>;
/// A single-touch listener on the node: `fn` on touch begin; the touch is claimed when
/// `claim`, and a claimed touch is withheld from nodes below when `swallow`.
std::shared_ptr<engine::EventListenerTouchOneByOne> registerTouchFunc(const std::shared_ptr<engine::Node>& node,
                                                                     TouchFunc fn, bool swallow, bool claim);
/// The animation to queue after `finishedAnimation` ends on a character skeleton.
[[nodiscard]] std::string specialAn(const std::string& finishedAnimation, const std::string& next);
/// Scatters the dotConfig dots over the node: a clipping view 50 points smaller than the node
/// in each direction, at depth `z`, that neither scrolls nor takes touches. Returns the view
/// (nullptr without a node or without rows).
std::shared_ptr<engine::ClippingRectangleNode> addBgDotImg(const std::shared_ptr<engine::Node>& node, int z = 0);

// ---- Screen captures ----

inline constexpr const char* SCREENSHOT_NO_NAME = "name 必须有";
/// Draws the node where it stands into an image of `width` x `height` points (0: the display
/// size) and saves it as a PNG with alpha (a relative name inside the writable folder);
/// `done` gets the saved path once written. Returns SCREENSHOT_NO_NAME (and does nothing)
/// without a file name; nothing otherwise, also when saving failed (logged, `done` not called).
std::optional<std::string> ScreenShot(const std::shared_ptr<engine::Node>& node, const std::string& fileName,
                                      int width = 0, int height = 0,
                                      std::function<void(const std::string& path)> done = nullptr);
/// The node, drawn where it stands into a display-size image and blurred (radius in pixels,
/// taps per axis): an upright sprite of the display size at the display centre. The node
/// need not be on screen.
std::shared_ptr<engine::Sprite> ScreenShotBlur(const std::shared_ptr<engine::Node>& node, float radius, int samples);
/// As ScreenShotBlur over an image of `size`, the sprite centred at half of it.
std::shared_ptr<engine::Sprite> ScreenShotBlurWithSize(const std::shared_ptr<engine::Node>& node,
                                                       const engine::Size& size, float radius, int samples);

}  // namespace app::utils
