/*
 * Builds one fixed table of eight chapter records when gardenBuildResources() is first called and
 * hands out the same read-only table on later calls. Within a record the sprite sheets go under
 * gfx and the garden characters under effect, with separate lists for what to keep and what to
 * remove. The entries are plain descriptions that load nothing by themselves. They compare element
 * by element, so a path or alias changed here no longer equals an entry spelled the old way
 * elsewhere.
 */
#include "app/config/gardenBuildResources.h"

#include <string>

namespace app {

namespace {

// A character of a group folder: its skeleton there, with the folder's atlas and texture.
ResourceEntry bird(const std::string& folder, const std::string& skeleton, const std::string& alias = "") {
    // The order skeleton, atlas, texture matters because ResourceEntry::arg() and operator== work
    // by position. For example "garden/bird/2/remove/1/" with "bear.skel" gives
    // "garden/bird/2/remove/1/bear.skel", followed by final.atlas and final.pvr.ccz of that
    // folder. The parts are simply joined, so the folder must end in a slash.
    ResourceEntry entry{4, {folder + skeleton, folder + "final.atlas", folder + "final.pvr.ccz"}};
    // An empty alias adds no element: the entry then has three args instead of four and does not
    // equal one that carries an alias.
    if (!alias.empty()) entry.args.push_back(alias);
    return entry;
}

std::vector<GardenChapterResources> build() {
    // All eight records exist from the start, so the references c1 to c5 stay valid while the
    // lists are filled; growing the vector further down could invalidate them. Indices 5 to 7
    // (chapters 6 to 8) are left with empty lists.
    std::vector<GardenChapterResources> chapters(8);
    auto& c1 = chapters[0];
    c1.gfx.keep = {ResourceEntry::sheet("garden/storyPlay"), ResourceEntry::sheet("garden/talkBg_image")};
    c1.gfx.remove = {ResourceEntry::sheet("garden/questIcon/chapter1"), ResourceEntry::sheet("garden/repairIcon/chapter1")};
    const std::string k11 = "garden/bird/1/keep/1/", k12 = "garden/bird/1/keep/2/", k13 = "garden/bird/1/keep/3/";
    c1.effect.keep = {bird(k11, "reza.skel", "garden/bird/1/keep/1/reza.json"), bird(k11, "reza1.skel", "reza1.json"),
                      bird(k11, "reza_apron2_talk.json"), bird(k11, "reza_apron3_talk.json"),
                      bird(k12, "kiko.skel", "kiko.json"), bird(k12, "kiko_talk.json"), bird(k12, "special_talk.json"),
                      bird(k13, "reza_apron_talk.json")};
    const std::string r11 = "garden/bird/1/remove/1/", r12 = "garden/bird/1/remove/2/";
    c1.effect.remove = {bird(r11, "bus.skel", "bus.json"), bird(r11, "olivia.skel", "olivia.json"),
                        bird(r11, "lucas_car.skel", "lucas_car.json"), bird(r11, "lucas_talk.json"),
                        bird(r11, "reza_talk2.json"), bird(r11, "lucas.skel", "lucas.json"),
                        bird(r12, "olivia_talk.json"), bird(r12, "kiko_2_talk.json"), bird(r12, "reza_talk.json")};

    auto& c2 = chapters[1];
    c2.gfx.remove = {ResourceEntry::sheet("garden/questIcon/chapter2"), ResourceEntry::sheet("garden/repairIcon/chapter2")};
    const std::string r21 = "garden/bird/2/remove/1/";
    c2.effect.remove = {bird(r21, "bear.skel", "bear.json"), bird(r21, "lily.skel", "garden/bird/2/remove/1/lily.json"),
                        bird(r21, "lily_talk.json")};

    auto& c3 = chapters[2];
    c3.gfx.remove = {ResourceEntry::sheet("garden/questIcon/chapter3"), ResourceEntry::sheet("garden/repairIcon/chapter3"),
                     ResourceEntry::sheet("garden/main")};
    const std::string k31 = "garden/bird/3/keep/1/", k32 = "garden/bird/3/keep/2/";
    c3.effect.keep = {bird(k31, "george_2_talk.json"), bird(k31, "george_talk.json"), bird(k31, "george.skel", "george.json"),
                      bird(k31, "jasmine_2_talk.json"), bird(k31, "customer.skel", "garden/bird/3/keep/1/customer.json"),
                      bird(k32, "jasmine_car.json"), bird(k32, "jasmine_talk.json"),
                      bird(k32, "jasmine.skel", "garden/bird/3/keep/2/jasmine.json"), bird(k32, "lily_talk2.json"),
                      bird(k32, "pig.skel", "garden/bird/3/keep/2/pig.json"),
                      bird(k32, "customer2.skel", "garden/bird/3/keep/2/customer2.json")};

    auto& c4 = chapters[3];
    c4.gfx.remove = {ResourceEntry::sheet("garden/questIcon/chapter4"), ResourceEntry::sheet("garden/repairIcon/chapter4")};
    c4.effect.remove = {bird("garden/bird/4/remove/1/", "kahuna_talk.json", "garden/bird/4/remove/1/kahuna_talk.json")};

    auto& c5 = chapters[4];
    c5.gfx.remove = {ResourceEntry::sheet("garden/questIcon/chapter5"), ResourceEntry::sheet("garden/repairIcon/chapter5"),
                     ResourceEntry::sheet("garden/main")};
    return chapters;
}

}  // namespace

const std::vector<GardenChapterResources>& gardenBuildResources() {
    // Initialised once, on the first call, so references given to callers stay valid until the
    // program ends.
    static const std::vector<GardenChapterResources> chapters = build();
    return chapters;
}

}  // namespace app
