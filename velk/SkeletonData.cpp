/*
 * Turns skeleton JSON text into one SkeletonData, and answers name lookups on the result.
 * parseSkeletonJson checks that the text parses to an object, then runs the section readers one
 * after another on the same root and the same data. Their order matters: slots are checked against
 * the bones already read, and animation keys copy their defaults from the event table. A reader
 * reports a fault by throwing, and the parser turns that into an error text and drops the
 * half-filled data, so a caller gets either a complete skeleton or none.
 */
#include "velk/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/io/JsonLimits.h"

#include "engine/Log.h"

namespace velk {

// Ordered, so that skins and events keep the file's order.
using json = nlohmann::ordered_json;

// The pointer leads into the animations map, so it is good only while this SkeletonData lives and
// the entry stays in it.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

bool SkeletonData::hasSkin(const std::string& name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

const SkeletonAttachmentData* SkeletonData::findAttachment(const std::string& skin, const std::string& slot,
                                                           const std::string& name) const {
    // The fallback works per attachment, not per skin: a skin that has the slot but lacks this
    // name still gets the default skin's entry. Asking for the default skin itself just looks in
    // the same place twice.
    for (const std::string* s : {&skin, &DEFAULT_SKIN}) {
        auto k = attachments.find(*s);
        if (k == attachments.end()) continue;
        auto sl = k->second.find(slot);
        if (sl == k->second.end()) continue;
        auto a = sl->second.find(name);
        if (a != sl->second.end()) return &a->second;
    }
    return nullptr;
}

std::string skeletonShortName(const std::string& file) {
    // Folders go first, so a dot in a folder name cannot be taken for the extension: "a.b/run"
    // gives "run".
    auto slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    auto dot = base.find_last_of('.');
    // Only the last extension is cut, so "run.v2.json" gives "run.v2". A leading dot does not
    // count as one: ".json" stays ".json" rather than becoming empty.
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

namespace {

// Thrown by the readers with only the fault in its text; parseSkeletonJson catches it and puts the
// file's name in front.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent key and an explicit null both give the fallback; a value of another type throws and so
// rejects the whole file.
float numberOr(const json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw FormatError(std::string("'") + key + "' is not a number");
    // Within what an int holds, so that the callers' conversions are defined too.
    double n = it->get<double>();
    // The limit is the largest float below 2^31. Floats are 128 apart there, so 2147483600 would
    // round up to 2147483648, which an int cannot hold. The negated comparison also rejects NaN,
    // for which every ordered comparison is false.
    if (!(std::fabs(n) <= 2147483520.0)) throw FormatError(std::string("'") + key + "' is out of range");
    return static_cast<float>(n);
}

std::string textOr(const json& obj, const char* key, const std::string& fallback) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw FormatError(std::string("'") + key + "' is not a text");
    return it->get<std::string>();
}

// Hands its argument back so that a check and a binding fit in one expression. The result refers
// to the caller's value and must not outlive it.
const json& requireObject(const json& value, const std::string& what) {
    if (!value.is_object()) throw FormatError(what + " is not an object");
    return value;
}

// Every timeline kind keeps its keys as objects with a "time" (absent means 0),
// however deeply the format nests them; the latest one is the animation's length.
float latestKeyTime(const json& value) {
    // Starting from 0 means that negative times never count and that a body without keys gets
    // length 0.
    float latest = 0.f;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The type test matters, because a bone or slot may itself be called "time": its value
            // is then an object, and the branch below searches it like any other.
            if (it.key() == "time" && it->is_number()) {
                double time = it->get<double>();
                if (std::isfinite(time) && time <= std::numeric_limits<float>::max())
                    latest = std::max(latest, static_cast<float>(time));
            }
            else if (it->is_structured()) latest = std::max(latest, latestKeyTime(*it));
        }
    } else if (value.is_array()) {
        for (const auto& item : value)
            if (item.is_structured()) latest = std::max(latest, latestKeyTime(item));
    }
    return latest;
}

void readSkeleton(const json& root, SkeletonData& data) {
    auto it = root.find("skeleton");
    if (it == root.end()) return;
    const json& sk = requireObject(*it, "'skeleton'");
    // Either size is enough to read the section, but both must be positive for hasBounds.
    // SkeletonNode divides by them, so hasBounds is what keeps a zero out of that division.
    if (sk.contains("width") || sk.contains("height")) {
        data.width = numberOr(sk, "width", 0.f);
        data.height = numberOr(sk, "height", 0.f);
        // Without an "x" the box is centred on the origin: a width of 200 gives x = -100, so it
        // spans -100 to 100. Without a "y" it stands on the origin.
        data.x = numberOr(sk, "x", -data.width / 2);
        data.y = numberOr(sk, "y", 0.f);
        data.hasBounds = data.width > 0.f && data.height > 0.f;
    }
}

void readBonesAndSlots(const json& root, SkeletonData& data) {
    if (auto it = root.find("bones"); it != root.end()) {
        if (!it->is_array()) throw FormatError("'bones' is not an array");
        for (const auto& b : *it) {
            requireObject(b, "a bone");
            SkeletonBoneData bone{textOr(b, "name", ""), textOr(b, "parent", "")};
            bone.x = numberOr(b, "x", 0.f);
            bone.y = numberOr(b, "y", 0.f);
            bone.rotation = numberOr(b, "rotation", 0.f);
            bone.scaleX = numberOr(b, "scaleX", 1.f);
            bone.scaleY = numberOr(b, "scaleY", 1.f);
            if (bone.name.empty()) throw FormatError("a bone has no name");
            // Only bones already stored are searched, so a parent must come earlier in the file,
            // and a bone cannot name itself. That also rules out cycles and lets drawing pose the
            // bones in a single pass.
            if (!bone.parent.empty() &&
                std::none_of(data.bones.begin(), data.bones.end(), [&](auto& p) { return p.name == bone.parent; }))
                throw FormatError("bone '" + bone.name + "' names an unknown parent '" + bone.parent + "'");
            data.bones.push_back(std::move(bone));
        }
    }
    if (auto it = root.find("slots"); it != root.end()) {
        if (!it->is_array()) throw FormatError("'slots' is not an array");
        for (const auto& s : *it) {
            requireObject(s, "a slot");
            SkeletonSlotData slot{textOr(s, "name", ""), textOr(s, "bone", ""), textOr(s, "attachment", "")};
            if (slot.name.empty()) throw FormatError("a slot has no name");
            // Unlike a bone's parent, a slot's bone may not be left out: the empty name matches
            // nothing, because unnamed bones were rejected above.
            if (std::none_of(data.bones.begin(), data.bones.end(), [&](auto& b) { return b.name == slot.bone; }))
                throw FormatError("slot '" + slot.name + "' names an unknown bone '" + slot.bone + "'");
            data.slots.push_back(std::move(slot));
        }
    }
}

// Older files keep skins as an object of skin name to attachments, newer ones
// as an array of {name, attachments}.
// A skin's slots: slot -> attachment name -> attachment; only region attachments are kept.
void readSkinAttachments(const json& slots, const std::string& skin, SkeletonData& data) {
    if (!slots.is_object()) return;
    for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
        if (!slot->is_object()) continue;
        for (auto a = slot->begin(); a != slot->end(); ++a) {
            // A missing type counts as a region. Other kinds are left out quietly, so
            // findAttachment finds nothing for them in this skin and looks in the default one.
            if (!a->is_object() || textOr(*a, "type", "region") != "region") continue;
            SkeletonAttachmentData att;
            // The entry's own name may differ from its key. Lookups go by the key, while the name
            // serves as the picture's name when there is no path.
            att.name = textOr(*a, "name", a.key());
            att.path = textOr(*a, "path", "");
            att.x = numberOr(*a, "x", 0.f);
            att.y = numberOr(*a, "y", 0.f);
            att.rotation = numberOr(*a, "rotation", 0.f);
            att.scaleX = numberOr(*a, "scaleX", 1.f);
            att.scaleY = numberOr(*a, "scaleY", 1.f);
            att.width = numberOr(*a, "width", 0.f);
            att.height = numberOr(*a, "height", 0.f);
            data.attachments[skin][slot.key()][a.key()] = std::move(att);
        }
    }
}

void readSkins(const json& root, SkeletonData& data) {
    auto it = root.find("skins");
    if (it == root.end()) return;
    if (it->is_object()) {
        for (auto s = it->begin(); s != it->end(); ++s) {
            // The name is listed even if no region attachment follows, so hasSkin accepts such a
            // skin and its slots fall back to the default one.
            data.skins.push_back(s.key());
            readSkinAttachments(*s, s.key(), data);
        }
    } else if (it->is_array()) {
        for (const auto& s : *it) {
            requireObject(s, "a skin");
            std::string name = textOr(s, "name", "");
            if (name.empty()) throw FormatError("a skin has no name");
            // Two array entries with the same name are listed twice, but their attachments end up
            // in one map, where the later entry wins for the same slot and key.
            data.skins.push_back(name);
            if (auto a = s.find("attachments"); a != s.end()) readSkinAttachments(*a, name, data);
        }
    } else {
        throw FormatError("'skins' is neither an object nor an array");
    }
}

void readEvents(const json& root, SkeletonData& data) {
    auto it = root.find("events");
    if (it == root.end()) return;
    requireObject(*it, "'events'");
    for (auto e = it->begin(); e != it->end(); ++e) {
        requireObject(*e, "event '" + e.key() + "'");
        // The cast drops the fraction, so 2.9 becomes 2; the range check in numberOr keeps it
        // defined.
        data.events[e.key()] = SkeletonEventData{e.key(), static_cast<int>(numberOr(*e, "int", 0.f)),
                                                 numberOr(*e, "float", 0.f), textOr(*e, "string", "")};
    }
}

// Bone keys: "rotate" keys hold "angle", "translate" and "scale" keys "x" and "y"
// (scale defaults to 1). Keys are sorted by time; curves are read as straight lines.
std::vector<SkeletonBoneKey> readBoneKeys(const json& keys, const char* kind) {
    std::vector<SkeletonBoneKey> out;
    if (!keys.is_array()) return out;
    const bool rotate = std::string(kind) == "rotate";
    // The value that changes nothing: 1 for scale, which is multiplied, and 0 for translation,
    // which is added. A scale key with only "x": 2 therefore leaves the height alone.
    const float rest = std::string(kind) == "scale" ? 1.f : 0.f;
    for (const auto& k : keys) {
        // Entries that are not objects are skipped, but a wrong type inside a key still throws and
        // rejects the file.
        if (!k.is_object()) continue;
        SkeletonBoneKey key;
        key.time = numberOr(k, "time", 0.f);
        key.a = rotate ? numberOr(k, "angle", 0.f) : numberOr(k, "x", rest);
        key.b = rotate ? 0.f : numberOr(k, "y", rest);
        out.push_back(key);
    }
    // Stable, so keys with equal times stay in file order. sample relies on the sorting, and two
    // keys at one time make a jump from the first value to the second.
    std::stable_sort(out.begin(), out.end(), [](const auto& l, const auto& r) { return l.time < r.time; });
    return out;
}

void readPoseTimelines(const json& body, SkeletonAnimationData& anim) {
    if (auto bones = body.find("bones"); bones != body.end() && bones->is_object()) {
        for (auto b = bones->begin(); b != bones->end(); ++b) {
            if (!b->is_object()) continue;
            // The entry is made even if none of the three lists follows; sample leaves its outputs
            // alone for an empty list, so such a bone keeps its setup pose.
            SkeletonBoneTimeline& t = anim.bones[b.key()];
            if (auto k = b->find("rotate"); k != b->end()) t.rotate = readBoneKeys(*k, "rotate");
            if (auto k = b->find("translate"); k != b->end()) t.translate = readBoneKeys(*k, "translate");
            if (auto k = b->find("scale"); k != b->end()) t.scale = readBoneKeys(*k, "scale");
        }
    }
    if (auto slots = body.find("slots"); slots != body.end() && slots->is_object()) {
        for (auto s = slots->begin(); s != slots->end(); ++s) {
            if (!s->is_object()) continue;
            auto keys = s->find("attachment");
            if (keys == s->end() || !keys->is_array()) continue;
            auto& out = anim.attachments[s.key()];
            for (const auto& k : *keys) {
                if (!k.is_object()) continue;
                auto name = k.find("name");
                // A null or missing name becomes the empty text, which hides the slot from that
                // time on.
                out.push_back({numberOr(k, "time", 0.f), name != k.end() && name->is_string() ? name->get<std::string>() : ""});
            }
            // drawSkeleton takes the last key not later than the current time, so the order
            // decides what is shown; on equal times the later one in the file wins.
            std::stable_sort(out.begin(), out.end(), [](const auto& l, const auto& r) { return l.time < r.time; });
        }
    }
}

void readAnimations(const json& root, SkeletonData& data) {
    auto it = root.find("animations");
    if (it == root.end()) return;
    requireObject(*it, "'animations'");
    for (auto a = it->begin(); a != it->end(); ++a) {
        const json& body = requireObject(*a, "animation '" + a.key() + "'");
        SkeletonAnimationData anim;
        anim.name = a.key();
        // Taken from the whole body, so timelines that are not read here, and event keys skipped
        // below, still count towards the length.
        anim.duration = latestKeyTime(body);
        if (auto ev = body.find("events"); ev != body.end()) {
            if (!ev->is_array()) throw FormatError("events of animation '" + anim.name + "' are not an array");
            for (const auto& key : *ev) {
                requireObject(key, "an event key of '" + anim.name + "'");
                std::string name = textOr(key, "name", "");
                auto def = data.events.find(name);
                if (def == data.events.end()) {
                    engine::logWarning("skeleton ", data.file, ": animation '", anim.name,
                                       "' keys an unknown event '", name, "'; skipped");
                    continue;
                }
                SkeletonEventKey k;
                k.time = numberOr(key, "time", 0.f);
                // The table's values are copied first and then overridden one by one. With a table
                // entry of int 3 and a key that gives only "float": 0.5, the event carries int 3
                // and float 0.5.
                k.data = def->second;
                k.data.intValue = static_cast<int>(numberOr(key, "int", static_cast<float>(k.data.intValue)));
                k.data.floatValue = numberOr(key, "float", k.data.floatValue);
                k.data.stringValue = textOr(key, "string", k.data.stringValue);
                anim.events.push_back(std::move(k));
            }
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const auto& l, const auto& r) { return l.time < r.time; });
        }
        readPoseTimelines(body, anim);
        // std::move is only a cast here; the name is read as the map key before the assignment
        // empties the animation.
        data.animations[anim.name] = std::move(anim);
    }
}

}  // namespace

SkeletonLoadResult parseSkeletonJson(const std::string& text, const std::string& file) {
    // The readers below recurse through the timelines: the depth limit bounds them.
    std::string error;
    auto parsed = engine::parseJsonWithin<json>(text, &error);
    if (!parsed) return {nullptr, "skeleton " + file + ": not valid JSON (" + error + ")"};
    const json& root = *parsed;
    if (!root.is_object()) return {nullptr, "skeleton " + file + ": the top level is not an object"};
    auto data = std::make_shared<SkeletonData>();
    // Set before the readers run, because readAnimations names the file in its warnings.
    data->file = file;
    data->shortName = skeletonShortName(file);
    try {
        readSkeleton(root, *data);
        readBonesAndSlots(root, *data);
        readSkins(root, *data);
        readEvents(root, *data);
        readAnimations(root, *data);
    } catch (const std::exception& e) {  // FormatError, or a number out of range for its type
        // The shared data is released on this return, so nothing half-read gets out.
        return {nullptr, "skeleton " + file + ": " + e.what()};
    }
    return {std::move(data), ""};
}

}  // namespace velk
