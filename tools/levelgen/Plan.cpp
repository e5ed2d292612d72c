/*
 * Turns the plan's JSON into a Plan and checks it on the way, adding the faults it finds as text
 * to a shared error list instead of stopping at the first. Levels are read and checked one by one;
 * the boosters follow, and the rules that compare levels with each other run last, over the
 * finished list. The Plan comes back even with faults in it, so a caller looks at the error list
 * before using it.
 */
#include "tools/levelgen/Plan.h"

#include <algorithm>
#include <set>

#include "tools/levelgen/Families.h"

namespace levelgen {

namespace {

using json = nlohmann::ordered_json;

// A kind counts only if its own target flag is set; a name that is neither piece, colour nor kind
// gets a null from the lookup and is refused.
bool knownTarget(const std::string& name) {
    if (name == "piece") return true;
    const auto& colours = colourNames();
    if (std::find(colours.begin(), colours.end(), name) != colours.end()) return true;
    const Kind* k = kindNamed(name);
    return k && k->target;
}

// An absent key gives an empty list and no error. Faulty pairs are reported but stay in the list,
// a non-integer count as 0, so reading goes on to the next pair. Pairs keep the order of the JSON
// text.
std::vector<std::pair<std::string, int>> counts(const json& entry, const char* key, const std::string& where,
                                                std::vector<std::string>& errors) {
    std::vector<std::pair<std::string, int>> out;
    const auto it = entry.find(key);
    if (it == entry.end()) return out;
    if (!it->is_object()) {
        errors.push_back(where + ": " + key + " is not an object of kind counts");
        return out;
    }
    for (const auto& [name, n] : it->items()) {
        if (!kindNamed(name)) errors.push_back(where + ": unknown kind \"" + name + "\" in " + key);
        if (!n.is_number_integer() || n.get<int>() < 0) errors.push_back(where + ": " + key + "." + name + " is no count");
        out.emplace_back(name, n.is_number_integer() ? n.get<int>() : 0);
    }
    return out;
}

}  // namespace

Plan readPlan(const json& root, std::vector<std::string>& errors) {
    Plan plan;
    if (!root.is_object()) {
        errors.push_back("the plan is not a JSON object");
        return plan;
    }
    const json album = root.value("album", json::array());
    for (const auto& photo : album) plan.album.push_back(photo.get<std::vector<int>>());
    std::set<std::string> seen;
    const json levels = root.value("levels", json::array());
    for (const auto& entry : levels) {
        LevelPlan p;
        p.mode = entry.value("mode", "common");
        p.level = entry.value("level", 0);
        // Taken once mode and level are set, since the id is built from both; an entry with
        // neither shows as common:0 in the messages.
        const std::string where = p.id();
        if (p.mode != "common" && p.mode != "dig" && p.mode != "tower" && p.mode != "album")
            errors.push_back(where + ": unknown mode");
        if (p.level < 1) errors.push_back(where + ": no level number");
        if (!seen.insert(where).second) errors.push_back(where + ": planned twice");
        if (entry.contains("size")) {
            p.cols = entry["size"].at(0).get<int>();
            p.rows = entry["size"].at(1).get<int>();
        }
        p.colours = entry.value("colours", 4);
        p.difficulty = entry.value("difficulty", 1);
        if (entry.contains("band")) p.band = {entry["band"].at(0).get<int>(), entry["band"].at(1).get<int>()};
        // The default is the middle of the band, rounded down, so the band has to be read first:
        // 40 to 55 gives 47.
        p.aim = entry.value("aim", (p.band.lo + p.band.hi) / 2);
        p.spare = entry.value("spare", 0);
        if (entry.contains("steps")) {
            p.minStep = entry["steps"].at(0).get<int>();
            p.maxStep = entry["steps"].at(1).get<int>();
        }
        if (p.minStep < MIN_MOVES || p.maxStep < p.minStep) errors.push_back(where + ": a bad step range");
        p.shape = entry.value("shape", "full");
        p.place = counts(entry, "place", where, errors);
        p.spawn = counts(entry, "spawn", where, errors);
        p.digModel = counts(entry, "digModel", where, errors);
        p.banBoom = entry.value("banBoom", false);
        p.skeleton = entry.value("skeleton", "");
        p.intro = entry.value("intro", "");
        const json targets = entry.value("targets", json::array());
        for (const auto& t : targets) {
            TargetPlan target;
            target.name = t.at(0).get<std::string>();
            if (t.size() > 1) target.count = t.at(1).get<int>();
            if (!knownTarget(target.name)) errors.push_back(where + ": \"" + target.name + "\" is no target");
            p.targets.push_back(target);
        }
        // Levels built from a skeleton may leave out size and targets, which then stay 0 and
        // empty; the colour and band checks below still hold for them.
        if (p.skeleton.empty()) {
            if (p.cols < 1 || p.rows < 1) errors.push_back(where + ": no board size");
            if (p.mode != "dig" && (p.cols > MAX_NORMAL_COLS || p.rows > MAX_NORMAL_ROWS))
                errors.push_back(where + ": larger than " + std::to_string(MAX_NORMAL_COLS) + " x " +
                                 std::to_string(MAX_NORMAL_ROWS));
            if (p.targets.empty() || p.targets.size() > static_cast<size_t>(MAX_TARGETS))
                errors.push_back(where + ": 1 to " + std::to_string(MAX_TARGETS) + " targets");
        }
        if (p.colours < 2 || p.colours > 6) errors.push_back(where + ": 2 to 6 colours");
        if (p.band.lo < 0 || p.band.hi > 100 || p.band.lo > p.band.hi) errors.push_back(where + ": a bad band");
        if (p.mode != "dig") {
            // The plan's band must match the computed one at both ends; a narrower band inside it
            // is an error too.
            const Band rule = bandOf(p.mode, p.level, p.difficulty);
            if (p.band.lo != rule.lo || p.band.hi != rule.hi)
                errors.push_back(where + ": band " + p.band.text() + ", but the rules give " + rule.text());
        }
        plan.levels.push_back(std::move(p));
    }
    // The copy needs a name: items() only refers to the object it is called on, which must outlive
    // the loop.
    const json boosters = root.value("boosters", json::object());
    for (const auto& [id, level] : boosters.items()) plan.boosters[std::stoi(id)] = level.get<int>();

    // A planned level places only kinds an earlier tutorial level brought in.
    std::map<std::string, int> introduced;
    // A pass of its own, so a kind counts as introduced wherever its level stands in the plan. If
    // two levels bring in the same kind, emplace keeps the one listed first.
    for (const LevelPlan& p : plan.levels)
        if (p.mode == "common" && !p.intro.empty()) {
            if (!kindNamed(p.intro)) errors.push_back(p.id() + ": it brings in an unknown kind " + p.intro);
            if (!isTutorialLevel(p.level)) errors.push_back(p.id() + ": it brings in " + p.intro + " without a tutorial");
            introduced.emplace(p.intro, p.level);
        }
    for (const LevelPlan& p : plan.levels) {
        if (p.mode != "common") continue;
        for (const auto& [kind, count] : p.place) {
            const auto it = introduced.find(kind);
            // Levels compare by number, and the introducing level itself is too early: a kind
            // brought in at 12 may be placed from 13 on. A count of 0 places nothing and passes.
            if (count > 0 && (it == introduced.end() || it->second >= p.level))
                errors.push_back(p.id() + ": " + kind + " before the tutorial level that brings it in");
        }
    }
    // The bomb's tip stands on its level's start panel, which must offer the bomb.
    if (const auto bomb = plan.boosters.find(1541); bomb != plan.boosters.end())
        for (const LevelPlan& p : plan.levels)
            if (p.mode == "common" && p.level == bomb->second && p.banBoom)
                errors.push_back(p.id() + ": the bomb comes in here, but the level bans it");
    return plan;
}

}  // namespace levelgen
