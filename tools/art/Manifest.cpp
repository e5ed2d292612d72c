#include "tools/art/Manifest.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/art/Looks.h"
#include "tools/art/Sheet.h"
#include "tools/art/Skeleton.h"
#include "tools/common/OutputFiles.h"

namespace art {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json readJson(const fs::path& file) {
    try {
        return Json::parse(generated::readFile(file));
    } catch (const Json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

/// A picture from its manifest entry: the look's default size unless the entry gives one.
Picture pictureFrom(const std::string& name, const Json& recipe) {
    Picture p;
    p.name = name;
    p.recipe = recipe.is_object() ? recipe : Json::object();
    defaultSize(lookFor(p), p.width, p.height);
    if (auto it = p.recipe.find("size"); it != p.recipe.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            throw std::runtime_error("picture '" + name + "': size is not [width, height]");
        p.width = std::max(1, static_cast<int>(std::lround((*it)[0].get<double>())));
        p.height = std::max(1, static_cast<int>(std::lround((*it)[1].get<double>())));
    }
    return p;
}

Json describe(const Picture& p) { return {{"name", p.name}, {"w", p.width}, {"h", p.height}, {"recipe", p.recipe}}; }

/// Every animation name a character may be asked for: the manifest's list, the eight
/// directions' walks and stands, and what the story and behaviour scripts and the garden
/// tables play (a walk with a carried thing in all eight directions and as a straight walk).
std::vector<std::string> characterAnimations(const Json& manifest, const fs::path& root) {
    std::set<std::string> names;
    const Json& a = manifest.at("animations");
    for (const auto& n : a.value("person", Json::array())) names.insert(n.get<std::string>());
    static const char* directions[] = {"DL", "L", "UL", "U", "UR", "R", "DR", "D"};
    for (const char* d : directions)
        for (const auto& action : a.value("everyDirection", Json::array()))
            names.insert(std::string(d) + "_" + action.get<std::string>());
    const std::regex animation(R"re(animation = "([^"]+)")re");
    for (const auto& folder : a.value("scripts", Json::array())) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder.get<std::string>()))
            if (entry.is_regular_file() && entry.path().extension() == ".story") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::istringstream lines(generated::readFile(file));
            for (std::string line; std::getline(lines, line);) {
                std::smatch m;
                if (!std::regex_search(line, m, animation)) continue;
                const std::string name = m[1];
                if (line.find("WalkToPoint") != std::string::npos) {
                    for (const char* d : directions) names.insert(std::string(d) + "_walk_" + name);
                    names.insert("role_straight_" + name);
                } else if (line.find("PlayAnimation") != std::string::npos) {
                    names.insert(name);
                }
            }
        }
    }
    // Tables: every text under a key that names an animation.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                if ((k == "animation" || k == "standName" || k == "enterAnimation" || k == "exitAnimation") &&
                    it->is_string() && !it->get<std::string>().empty())
                    names.insert(it->get<std::string>());
                walk(*it);
            }
        } else if (j.is_array()) {
            for (const auto& e : j) walk(e);
        }
    };
    // A table named with "{c}" stands for that file of every chapter that has one.
    for (const auto& table : a.value("tables", Json::array())) {
        std::string name = table.get<std::string>();
        const auto mark = name.find("{c}");
        if (mark == std::string::npos) {
            walk(readJson(root / name));
            continue;
        }
        for (int c = 1; c <= 99; ++c) {
            std::string file = name;
            file.replace(mark, 3, std::to_string(c));
            if (fs::exists(root / file)) walk(readJson(root / file));
        }
    }
    return {names.begin(), names.end()};
}

/// The chapter folders under `garden` ("chapter1", "chapter2", ...) by their number.
std::map<int, fs::path> chapterFolders(const fs::path& garden) {
    std::map<int, fs::path> out;
    if (!fs::is_directory(garden)) return out;
    for (const auto& entry : fs::directory_iterator(garden)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name.rfind("chapter", 0) != 0 || name.size() == 7) continue;
        if (name.find_first_not_of("0123456789", 7) != std::string::npos) continue;
        out[std::stoi(name.substr(7))] = entry.path();
    }
    return out;
}

/// When a garden element can stand on the map, in build parts, from its chapter's repairs: an
/// initial step's additions stand from the start (every open chapter's quests are set up at the
/// garden's entry); a completion's additions, and an opening's, from the repair's part on; a
/// completion's removal ends it, unless a repair of that part or a later one adds it again.
struct Presence {
    bool fromStart = false;
    int firstAdded = 0;    // lowest part that adds it, 0 for none
    int lastAdded = 0;     // highest part that adds it
    int lastRemoved = 0;   // highest part whose completion removes it, 0 for none
};

/// The sheet that is loaded whenever the element can stand on the map: the common sheet is always
/// loaded; part N's "before" sheet from the start until part N lies behind; its "after" sheet
/// from the time part N is current on.
std::string sheetFor(const Presence& p, const std::function<std::string(const char*, int)>& sheetOf,
                     const std::string& common) {
    if (!p.fromStart && p.firstAdded > 0) {
        const std::string after = sheetOf("after", p.firstAdded);
        return after.empty() ? common : after;
    }
    const bool forever = p.lastRemoved == 0 || p.lastAdded >= p.lastRemoved;
    if (!p.fromStart || forever) return common;
    const std::string before = sheetOf("before", p.lastRemoved);
    return before.empty() ? common : before;
}

/// The garden elements of the building lists, each in the sheet `sheetFor` gives, so a chapter's
/// new and repaired pieces load with its build parts and only what stands from the start, or
/// stays for good, lies in the common sheet.
void addGardenElements(const Json& rule, const fs::path& root, std::map<std::string, std::vector<Picture>>& sheets) {
    const Json parts = readJson(root / rule.at("parts").get<std::string>());
    const Json resources = readJson(root / rule.at("resources").get<std::string>());
    // "before" and "after" list each part's entries, as an array from part 1 or by part number.
    auto entriesOf = [&](const char* list, int part) -> const Json* {
        const Json& all = resources.at(list);
        if (all.is_array()) return part >= 1 && part <= static_cast<int>(all.size()) ? &all[part - 1] : nullptr;
        auto it = all.find(std::to_string(part));
        return it == all.end() ? nullptr : &*it;
    };
    auto sheetOf = [&](const char* list, int part) -> std::string {
        const Json* entries = entriesOf(list, part);
        if (!entries) return "";
        for (const auto& e : *entries)
            if (e.is_array() && e.size() >= 2 && e[0] == 1) {
                std::string plist = e[1].get<std::string>();
                return plist.substr(0, plist.size() - 6);
            }
        return "";
    };
    std::string common;
    for (const auto& e : resources.at("common"))
        if (e.is_array() && e.size() >= 2 && e[0] == 1)
            common = e[1].get<std::string>().substr(0, e[1].get<std::string>().size() - 6);
    std::map<std::string, int> partOfQuest;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        for (const auto& q : *it) partOfQuest[q.get<std::string>()] = std::stoi(it.key().substr(4));
    const Json& overrides = rule.value("overrides", Json::object());
    for (const auto& [number, folder] : chapterFolders(root / rule.at("chapters").get<std::string>())) {
        if (!fs::exists(folder / "buildingList.json")) continue;
        const Json buildings = readJson(folder / "buildingList.json");
        const Json repairs = fs::exists(folder / "repair.json") ? readJson(folder / "repair.json") : Json::object();
        const std::string chapter = std::to_string(number);
        auto chapterSheet = [&](const char* key) {
            std::string name = rule.at(key).get<std::string>();
            return name.replace(name.find("{c}"), 3, chapter);
        };
        // The quest page's icons, and the design strip's icon of each element that has one.
        if (fs::exists(folder / "quest.json")) {
            const Json quests = readJson(folder / "quest.json");
            for (auto q = quests.begin(); q != quests.end(); ++q)
                if (q->contains("icon") && q->at("icon").is_string())
                    sheets[chapterSheet("questIcons")].push_back(pictureFrom(
                        q->at("icon").get<std::string>() + ".png",
                        Json{{"look", "icon"}, {"disc", true}, {"hue", "cream"}, {"size", {110, 110}}}));
        }
        for (auto b = buildings.begin(); b != buildings.end(); ++b)
            if (b->contains("iconImg") && b->at("iconImg").is_string())
                sheets[chapterSheet("designIcons")].push_back(
                    pictureFrom(b->at("iconImg").get<std::string>() + ".png",
                                Json{{"look", "icon"}, {"disc", true}, {"hue", "paper"}, {"size", {120, 120}}}));
        std::map<std::string, Presence> presence;
        for (auto it = repairs.begin(); it != repairs.end(); ++it) {
            std::string quest = it.key();
            if (quest.size() > 7 && quest.compare(quest.size() - 7, 7, "_repair") == 0) quest.resize(quest.size() - 7);
            const int part = partOfQuest.count(quest) ? partOfQuest[quest] : 0;
            for (auto step = it->begin(); step != it->end(); ++step) {
                const bool initial = step.key().rfind("step_init", 0) == 0;
                auto added = [&](const std::string& id) {
                    Presence& p = presence[id];
                    if (part == 0) {
                        p.fromStart = true;  // a repair of no part: taken to stand always
                        return;
                    }
                    p.firstAdded = p.firstAdded == 0 ? part : std::min(p.firstAdded, part);
                    p.lastAdded = std::max(p.lastAdded, part);
                };
                for (const auto& id : step->value("add", Json::array())) {
                    if (initial) presence[id.get<std::string>()].fromStart = true;
                    else added(id.get<std::string>());
                }
                for (const auto& id : step->value("init_add", Json::array())) added(id.get<std::string>());
                if (!initial)
                    for (const auto& id : step->value("remove", Json::array())) {
                        Presence& p = presence[id.get<std::string>()];
                        p.lastRemoved = std::max(p.lastRemoved, part == 0 ? 1 << 20 : part);
                    }
            }
        }
        std::vector<std::string> ids;
        for (auto it = buildings.begin(); it != buildings.end(); ++it) ids.push_back(it.key());
        std::sort(ids.begin(), ids.end());
        for (const auto& id : ids) {
            const Json& b = buildings.at(id);
            const Json& rect = b.at("rectArr").at(0);
            Json recipe = overrides.value(id, Json::object());
            // An element no repair adds stands from the start, as the story scripts or the roof
            // make it; one a completion takes away is drawn worn, the rest as new.
            auto found = presence.find(id);
            Presence p = found == presence.end() ? Presence{true, 0, 0, 0} : found->second;
            if (!p.fromStart && p.firstAdded == 0) p.fromStart = true;
            const std::string sheet = sheetFor(p, sheetOf, common);
            if (!recipe.contains("state")) recipe["state"] = p.lastRemoved > 0 && p.fromStart ? "broken" : "repaired";
            if (!recipe.contains("look")) recipe["look"] = "element";
            recipe["size"] = Json::array({rect.at("width"), rect.at("height")});
            sheets[sheet].push_back(pictureFrom(b.at("imageName").get<std::string>() + ".png", recipe));
        }
    }
    // Every sheet the build-part file names is loaded, so each must exist, even one whose part
    // has no elements yet: it then holds one transparent frame.
    std::vector<std::string> named = {common};
    for (const char* list : {"before", "after"}) {
        const Json& all = resources.at(list);
        if (all.is_array()) {
            for (size_t part = 1; part <= all.size(); ++part) named.push_back(sheetOf(list, static_cast<int>(part)));
        } else {
            for (auto it = all.begin(); it != all.end(); ++it) named.push_back(sheetOf(list, std::stoi(it.key())));
        }
    }
    for (const auto& name : named)
        if (!name.empty() && sheets[name].empty())
            sheets[name].push_back(pictureFrom(name.substr(name.find_last_of('/') + 1) + "_empty.png",
                                               Json{{"look", "transparent"}, {"size", {4, 4}}}));
}

}  // namespace

std::vector<Job> readManifest(const fs::path& manifestFile, const fs::path& root) {
    const Json manifest = readJson(manifestFile);
    std::vector<Job> jobs;

    auto addImage = [&](const std::string& name, const Picture& p) {
        jobs.push_back({"image:" + name, describe(p), [name, p] {
                            return std::map<std::string, std::string>{{name, renderPicture(p)}};
                        }});
    };
    for (auto it = manifest.at("images").begin(); it != manifest.at("images").end(); ++it)
        addImage(it.key(), pictureFrom(it.key(), *it));

    // Sheets: the manifest's frames, then the garden elements laid out by rule.
    std::map<std::string, std::vector<Picture>> sheets;
    std::map<std::string, std::string> textures;
    for (auto it = manifest.at("sheets").begin(); it != manifest.at("sheets").end(); ++it) {
        auto& frames = sheets[it.key()];
        textures[it.key()] = it->value("texture", it.key() + ".pvr.ccz");
        const Json& list = it->value("frames", Json::object());
        for (auto f = list.begin(); f != list.end(); ++f) frames.push_back(pictureFrom(f.key(), *f));
    }
    if (manifest.contains("gardenElements")) addGardenElements(manifest.at("gardenElements"), root, sheets);
    // The frame cache is one for the game: a name in two sheets (a quest icon two chapters share)
    // must be the same picture in both.
    std::map<std::string, Json> frameNames;
    for (auto& [name, frames] : sheets) {
        if (frames.empty()) throw std::runtime_error("sheet '" + name + "' has no frames");
        for (const auto& f : frames) {
            auto [it, fresh] = frameNames.emplace(f.name, describe(f));
            if (!fresh && it->second != describe(f))
                throw std::runtime_error("frame '" + f.name + "' is two different pictures in two sheets");
        }
        std::set<std::string> inSheet;
        std::erase_if(frames, [&](const Picture& f) { return !inSheet.insert(f.name).second; });
        const std::string plist = name + ".plist";
        const std::string texture = textures.count(name) ? textures[name] : name + ".pvr.ccz";
        Json d = Json::array();
        for (const auto& f : frames) d.push_back(describe(f));
        jobs.push_back({"sheet:" + name,
                        {{"plist", plist}, {"texture", texture}, {"frames", d}},
                        [plist, texture, frames] { return buildSheet(plist, texture, frames); }});
    }

    // The map's background pieces, numbered as the garden map lays them out.
    if (manifest.contains("mapBackground")) {
        const Json& bg = manifest.at("mapBackground");
        const int cols = bg.at("columns"), rows = bg.at("rows"), pixels = bg.at("pixels");
        const double span = bg.at("span"), left = bg.at("left");
        const std::string pattern = bg.at("file");
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
                const int index = c + (r - 1) * cols - 1;
                std::string file = pattern;
                file.replace(file.find("{n}"), 3, std::to_string(index));
                Json recipe = bg.value("island", Json::object());
                recipe["look"] = "ground";
                recipe["x0"] = (c - 1) * span + left;
                recipe["y0"] = (r - 1) * span + bg.value("top", 0.0);
                recipe["span"] = span;
                // Open sea has no detail to keep: those pieces are drawn small and stretched.
                const double ix = recipe.value("islandX", 0.0), iy = recipe.value("islandY", 0.0);
                const double rx = recipe.value("islandRx", 0.0) + span, ry = recipe.value("islandRy", 0.0) + span;
                const double cx = recipe["x0"].get<double>() + span / 2 - ix,
                             cy = recipe["y0"].get<double>() + span / 2 - iy;
                const bool sea = (cx * cx) / (rx * rx) + (cy * cy) / (ry * ry) > 1.0;
                const int side = sea ? bg.value("seaPixels", pixels) : pixels;
                recipe["size"] = Json::array({side, side});
                addImage(file, pictureFrom(file, recipe));
            }
    }

    // Particle textures: each particle file names one of these.
    if (manifest.contains("particleTextures"))
        for (auto it = manifest.at("particleTextures").begin(); it != manifest.at("particleTextures").end(); ++it) {
            Json recipe = *it;
            recipe["look"] = "particle";
            addImage(it.key(), pictureFrom(it.key(), recipe));
        }

    // Skeletons, a group per shared atlas.
    const std::vector<std::string> people = characterAnimations(manifest, root);
    const Json& anims = manifest.at("animations");
    const Json& looks = manifest.value("characterLooks", Json::object());
    for (const auto& g : manifest.at("skeletonGroups")) {
        SkeletonGroup group{g.at("atlas"), g.at("texture"), {}};
        for (auto it = g.at("skeletons").begin(); it != g.at("skeletons").end(); ++it) {
            SkeletonRecipe s;
            s.json = it.key();
            s.kind = it->value("kind", "effect");
            s.look = it->contains("look") && it->at("look").is_string()
                         ? looks.value(it->at("look").get<std::string>(), Json::object())
                         : it->value("look", Json::object());
            std::set<std::string> names;
            if (s.kind == "effect") {
                for (const auto& n : anims.value("effect", Json::array())) names.insert(n.get<std::string>());
            } else {
                names.insert(people.begin(), people.end());
                for (const auto& n : anims.value(s.kind, Json::array())) names.insert(n.get<std::string>());
            }
            for (const auto& n : it->value("animations", Json::array())) names.insert(n.get<std::string>());
            s.animations.assign(names.begin(), names.end());
            for (const auto& n : it->value("skins", manifest.value("skins", Json::array())))
                s.skins.push_back(n.get<std::string>());
            s.events = it->value("events", Json::object());
            group.skeletons.push_back(std::move(s));
        }
        Json d = {{"atlas", group.atlas}, {"texture", group.texture}, {"skeletons", Json::array()}};
        for (const auto& s : group.skeletons) {
            d["skeletons"].push_back({{"json", s.json},
                                      {"kind", s.kind},
                                      {"look", s.look},
                                      {"animations", s.animations},
                                      {"skins", s.skins}});
            if (!s.events.empty()) d["skeletons"].back()["events"] = s.events;
        }
        jobs.push_back({"skeletons:" + group.atlas, d, [group] { return buildSkeletonGroup(group); }});
    }
    return jobs;
}

}  // namespace art
