// Files, JSON, number and duration formats and UTF-8 text helpers of app::utils.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/Utf8.h"
#include "engine/io/JsonLimits.h"

namespace app::utils {

namespace {

// The buffer holds 63 characters and the terminator; snprintf cuts anything longer without an
// error, so patterns used with it must stay short.
std::string format(const char* pattern, auto... args) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// A number as a script would print it: whole values without decimals.
std::string plainNumber(double v) {
    // Below 1e15 a whole double converts to long long exactly, so 12.0 prints as "12"; 12.5 falls
    // through to %.14g and prints as "12.5".
    if (std::floor(v) == v && std::fabs(v) < 1e15) return format("%lld", static_cast<long long>(v));
    return format("%.14g", v);
}

}  // namespace

std::optional<nlohmann::json> json2lua(const std::string& path) {
    auto text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!text) return std::nullopt;
    return engine::parseJsonWithin(*text);
}

bool createDirectory(const std::string& path) {
    // The error_code overloads report failure through the result instead of throwing. Only the
    // last folder of the path is made, so its parent must exist already.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    return std::filesystem::create_directory(path, error) && !error;
}

std::string formatNumT(double n) {
    // Infinity and NaN become 0 first, because converting them to long long below is undefined.
    if (!std::isfinite(n)) n = 0;
    if (n >= 1000000) return format("%lldM", static_cast<long long>(std::floor(n / 1000000)));
    // Rounds down, never up: 12345 gives "12k" and 1999999 gives "1M", while 9999 is still printed
    // in full.
    if (n >= 10000) return format("%lldk", static_cast<long long>(std::floor(n / 1000)));
    return format("%lld", static_cast<long long>(std::floor(n)));
}

std::string formatNumT(const std::string& n) {
    char* end = nullptr;
    const double value = std::strtod(n.c_str(), &end);
    // The whole text must be a number: "12x" stops strtod at the x and counts as 0, and so does
    // empty text, where nothing is read.
    const bool whole = end != n.c_str() && *end == '\0';
    return formatNumT(whole ? value : 0.0);
}

std::string GenNum2String(double n) {
    // The sign is dropped here, so -1500 and 1500 give the same text.
    const double v = std::fabs(n);
    if (v >= 1000000) return format("%.1fM", v / 1000000);
    // Exact thousands lose their decimals: 2000 gives "2K", 1500 gives "1.50K".
    if (v >= 1000) return std::fmod(v, 1000) == 0 ? format("%.0fK", v / 1000) : format("%.2fK", v / 1000);
    return plainNumber(v);
}

namespace {

// The three forms of a countdown; only the unit texts differ between languages.
struct DurationUnits {
    const char* minutes;      // after the minutes of the minute form
    const char* seconds;
    const char* hours;        // after the hours of the hour form
    const char* hourMinutes;  // after the minutes of the hour form
    const char* dayHours;     // after the hours of the day form
};

std::string formatDuration(int64_t t, const DurationUnits& units) {
    // Splits t into its largest units, and the first non-zero one picks the form. With the units
    // of conversionTime, 125 gives "02m 05s", 3725 gives "01h 02m" and 90000 gives " 1d 01h", with
    // a leading space. The hour form drops the seconds, the day form the minutes too.
    const long long days = t / 86400, hours = (t % 86400) / 3600, minutes = (t % 3600) / 60, seconds = t % 60;
    if (days == 0 && hours == 0) return format("%02lld%s%02lld%s", minutes, units.minutes, seconds, units.seconds);
    if (days == 0) return format("%02lld%s%02lld%s", hours, units.hours, minutes, units.hourMinutes);
    return format(" %lldd %02lld%s", days, hours, units.dayHours);
}

}  // namespace

std::string conversionTime(int64_t t) { return formatDuration(t, {"m ", "s", "h ", "m", "h"}); }

std::string conversionTime2(int64_t t) {
    // The hours don't wrap into days: 90000 gives "25:00:00".
    return format("%02lld:%02lld:%02lld", static_cast<long long>(t / 3600), static_cast<long long>((t % 3600) / 60),
                  static_cast<long long>(t % 60));
}

std::string conversionTimeZ(int64_t t) { return formatDuration(t, {"分", "秒", "时", "分", "时"}); }

std::string formatNumberThousands(int64_t n) {
    // Negating as unsigned keeps the smallest int64_t valid; its magnitude doesn't fit the signed
    // type.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    // The first group takes the one or two digits left over by groups of three, or a full three
    // when none are left over. 1234567 has seven digits, so lead is 1 and the result is
    // "1,234,567".
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) out.append(",").append(digits, i, 3);
    return n < 0 ? "-" + out : out;
}

int chsize(std::optional<unsigned char> byte) {
    if (!byte) {
        engine::logWarning("not char");
        return 0;
    }
    return static_cast<int>(engine::utf8::charLength(*byte));
}

namespace {

// Steps through the text by chsize, as every helper here counts characters; a cut lead
// byte at the end still counts as one character.
size_t nextCharAt(const std::string& text, size_t at) {
    return at + engine::utf8::charLength(static_cast<unsigned char>(text[at]));
}

}  // namespace

std::string utf8sub(const std::string& text, int start, int count) {
    size_t at = 0;
    // start counts characters from 1, and anything lower acts like 1. utf8sub("abcdef", 3, 2)
    // skips two characters and returns "cd".
    for (int index = 1; index < start && at < text.size(); ++index) at = nextCharAt(text, at);
    if (at >= text.size()) return "";
    size_t end = at;
    for (int taken = 0; taken < count && end < text.size(); ++taken) end = nextCharAt(text, end);
    // A cut character at the end can carry the position past the text, so the end is clamped to
    // its size.
    return text.substr(at, std::min(end, text.size()) - at);
}

std::string setString(const std::string& text, int n) {
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); at = nextCharAt(text, at)) ++characters;
    // The limit is raised to 0 before the cast, since a negative n would turn into a huge size_t
    // and never cut. The dots come on top of the n characters kept.
    if (characters > static_cast<size_t>(std::max(n, 0))) return utf8sub(text, 1, n) + "...";
    return text;
}

std::vector<std::string> stringToTable(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (!(lead <= 127 || (lead >= 194 && lead <= 244))) {
            ++at;  // neither a lead byte nor part of a character that started one
            continue;
        }
        size_t end = at + 1;
        // The length comes from the continuation bytes actually present, not from the lead byte,
        // so a cut character doesn't swallow the one after it.
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 128 &&
               static_cast<unsigned char>(text[end]) <= 191)
            ++end;
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

std::optional<std::string> setAnyCodeString(const std::string& text, int n) {
    if (text.empty()) return std::nullopt;
    const auto characters = stringToTable(text);
    // Text that fits is returned as it came, including stray bytes stringToTable leaves out; a cut
    // text is rebuilt from the listed characters only. Past this check n is below the list's size,
    // which keeps the index in the loop in range.
    if (characters.size() <= static_cast<size_t>(std::max(n, 0))) return text;
    std::string out;
    for (int i = 0; i < n; ++i) out += characters[static_cast<size_t>(i)];
    return out + "...";
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop would not end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so replacing "a" with "aa" doesn't match its
    // own output.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

int64_t strToNumByAskii(const std::string& text) {
    int64_t sum = 0;
    // Adds up bytes, not characters, and their order doesn't matter: "ab" and "ba" both give 195.
    // Reading them as unsigned keeps bytes above 127 positive.
    for (unsigned char byte : text) sum += byte;
    return sum;
}

std::string getCloudLevelName(int level) { return "lv_" + std::to_string(10000 + level); }

std::string filterEmoji(const std::string& text) {
    std::string out;
    for (size_t at = 0, next = 0; at < text.size(); at = next) {
        next = nextCharAt(text, at);
        // Characters of four bytes, those from U+10000 on, are dropped. That takes rare Chinese
        // characters along with emoji, while symbols of three bytes stay.
        if (next - at <= 3) out.append(text, at, next - at);
    }
    return out;
}

bool hasCurrencySign(const std::string& text) {
    return text.find('$') != std::string::npos || text.find("€") != std::string::npos ||
           text.find("£") != std::string::npos;
}

std::shared_ptr<engine::SpriteFrame> getSpriteFrameByName(const std::string& name) {
    auto sprite = engine::Sprite::create(name);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

}  // namespace app::utils
