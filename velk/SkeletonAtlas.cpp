/*
 * Reads atlas text line by line into a page and a map of regions. A line without a colon is a name
 * and decides where the key lines after it go: the first name is the page, later ones are regions.
 * The first bad line stops the parse with a null atlas and an error, and unknown keys are passed
 * over.
 */
#include "velk/SkeletonAtlas.h"

#include <sstream>
#include <vector>

namespace velk {
namespace {

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    // A blank string has no first character to cut from, and npos as a start would make substr
    // throw.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

/// "12, 34" -> {12, 34}; false when the value is not two whole numbers.
bool readPair(const std::string& value, int& first, int& second) {
    std::istringstream in(value);
    char comma = 0;
    return static_cast<bool>(in >> first >> comma >> second) && comma == ',';
}

}  // namespace

const SkeletonAtlasRegion* SkeletonAtlas::find(const std::string& name) const {
    auto it = regions.find(name);
    return it == regions.end() ? nullptr : &it->second;
}

SkeletonAtlasResult parseSkeletonAtlas(const std::string& text, const std::string& file) {
    auto atlas = std::make_shared<SkeletonAtlas>();
    atlas->file = file;
    std::istringstream lines(text);
    std::string line, region;
    int number = 0;
    // number is captured by reference, so the message names the line being read at the time of
    // failure.
    auto fail = [&](const std::string& why) {
        return SkeletonAtlasResult{nullptr, "atlas " + file + ": line " + std::to_string(number) + ": " + why};
    };
    while (std::getline(lines, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty()) continue;
        const auto colon = t.find(':');
        if (colon == std::string::npos) {
            // A name: the page first, then the regions.
            if (atlas->page.empty())
                atlas->page = t;
            else if (atlas->regions.count(t))
                return fail("region '" + t + "' is listed twice");
            else
                atlas->regions[t] = {};
            // An empty region means key lines belong to the page. The second test lets a region
            // share the page's name, since it is in the map by now.
            region = atlas->page == t && atlas->regions.empty() ? "" : t;
            continue;
        }
        const std::string key = trim(t.substr(0, colon)), value = trim(t.substr(colon + 1));
        int a = 0, b = 0;
        if (region.empty()) {
            if (key == "size") {
                if (!readPair(value, a, b) || a <= 0 || b <= 0) return fail("page size is not two positive numbers");
                atlas->width = a;
                atlas->height = b;
            }
            continue;
        }
        SkeletonAtlasRegion& r = atlas->regions[region];
        if (key == "xy" || key == "size") {
            // Zero is allowed here, unlike in the page size.
            if (!readPair(value, a, b) || a < 0 || b < 0) return fail(key + " of '" + region + "' is not two numbers");
            if (key == "xy")
                r.x = a, r.y = b;
            else
                r.width = a, r.height = b;
        } else if (key == "rotate") {
            r.rotated = value == "true" || value == "90";
        }
    }
    // Known only after the last line, so these errors carry its number.
    if (atlas->page.empty()) return fail("no page");
    if (atlas->width <= 0 || atlas->height <= 0) return fail("the page has no size");
    return {std::move(atlas), ""};
}

}  // namespace velk
