/*
 * Turns property-list sprite sheets into shared SpriteFrame objects that are looked up by name.
 * The text is parsed into a PlistValue tree, the tree into SheetFrame records, and these become
 * frames in addSheet once the sheet's texture is there. Two maps share the result: m_frames keeps
 * frames alive under their names, while m_sheetFrames holds, for a loaded plist's key, weak
 * references to the frames it added. A key in m_sheetFrames makes later loads return early, so
 * code that removes frames must keep both maps in step or the frames would not come back.
 */
#include "engine/render/SpriteFrameCache.h"

#include <vector>

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// A property-list value, kept as text where the sheet's readers convert it themselves.
struct PlistValue {
    // Dates and data are kept as Text. A Number also stays as characters in `text`, so the reader
    // that knows the key converts it and words the error.
    enum class Kind { Text, Number, Bool, Dict, Array };
    Kind kind = Kind::Text;
    std::string text;
    bool flag = false;
    // A dict's keys and values side by side (a pair over this still incomplete type
    // is not portable: clang's library refuses it).
    std::vector<std::string> keys;
    // values[i] belongs to keys[i], so the two must grow together.
    std::vector<PlistValue> values;
    std::vector<PlistValue> array;

    // Searches in file order, so the first of two equal keys wins. The pointer leads into this
    // value and lasts only while `values` is unchanged. A value that is not a dict has no keys and
    // gives nullptr.
    [[nodiscard]] const PlistValue* get(const std::string& key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// Converts an element and, by recursion, all that lies beneath it. The call that meets the problem
// writes `error` and its callers just pass nullopt up, so one bad element rejects the whole tree.
std::optional<PlistValue> readValue(const tinyxml2::XMLElement* element, std::string& error) {
    PlistValue value;
    std::string tag = element->Name();
    // Null for an empty element, hence the replacement by an empty string before it is stored.
    const char* text = element->GetText();
    if (tag == "dict") {
        value.kind = PlistValue::Kind::Dict;
        for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (std::string(child->Name()) != "key") {
                error = std::string("<") + child->Name() + "> where a <key> was expected (line " +
                        std::to_string(child->GetLineNum()) + ")";
                return std::nullopt;
            }
            std::string key = child->GetText() ? child->GetText() : "";
            // Keys and values are siblings in a dict, so the element after a key is taken as its
            // value, whatever its tag.
            const auto* valueElement = child->NextSiblingElement();
            if (!valueElement) {
                error = "key '" + key + "' has no value";
                return std::nullopt;
            }
            auto inner = readValue(valueElement, error);
            if (!inner) return std::nullopt;
            // Stored only once the value has been read, which keeps both vectors the same length.
            value.keys.push_back(std::move(key));
            value.values.push_back(std::move(*inner));
            // Moves the loop on to the value, so that its own step lands on the next key: of
            // children 1 to 4, 1 and 3 are read as keys.
            child = valueElement;
        }
    } else if (tag == "array") {
        value.kind = PlistValue::Kind::Array;
        for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto inner = readValue(child, error);
            if (!inner) return std::nullopt;
            value.array.push_back(std::move(*inner));
        }
    } else if (tag == "true" || tag == "false") {
        value.kind = PlistValue::Kind::Bool;
        // The tag itself carries the value; the element's text is not looked at.
        value.flag = tag == "true";
    } else if (tag == "integer" || tag == "real") {
        value.kind = PlistValue::Kind::Number;
        value.text = text ? text : "";
    } else if (tag == "string" || tag == "date" || tag == "data") {
        value.text = text ? text : "";
    } else {
        error = "unknown element <" + tag + "> (line " + std::to_string(element->GetLineNum()) + ")";
        return std::nullopt;
    }
    return value;
}

// Accepts a number only when nothing but white space surrounds it: " 1.5 " gives 1.5, "1.5px"
// gives nullopt.
std::optional<float> parseFloat(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    // Needed because strtof converts nothing here and returns 0 with `end` on the terminator, so
    // blank text would pass the check below as 0.
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    float f = std::strtof(begin, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // The finite test turns away "inf" and "nan", which strtof reads, and numbers too large for a
    // float, such as 1e99.
    if (*end != '\0' || !std::isfinite(f)) return std::nullopt;
    return f;
}

// "{{1,2},{3,4}}" -> 1 2 3 4; nullopt unless exactly `count` numbers.
std::optional<std::vector<float>> parseNumberList(const std::string& text, size_t count) {
    // Braces become spaces, which parseFloat skips, so only the commas split the list.
    // "{{1,2},{3,4}}" is cut into "  1", "2 ", " 3" and "4  ".
    std::string flat = text;
    for (char& c : flat)
        if (c == '{' || c == '}') c = ' ';
    std::vector<float> numbers;
    size_t start = 0;
    // `<=` lets the empty part after a trailing comma be looked at: for "1," the second round
    // starts at 2, the text's length, and parseFloat rejects the empty part.
    while (start <= flat.size()) {
        size_t comma = flat.find(',', start);
        std::string part = flat.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto number = parseFloat(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

// Reads one field of a frame; `error` names the frame and key when it is malformed.
class FieldReader {
public:
    // Keeps references only, so the name, the dict and the error string must outlive the reader.
    // `error` must be empty at the start, since fail writes only to an empty one.
    FieldReader(const std::string& frameName, const PlistValue& dict, std::string& error)
        : m_name(frameName), m_dict(dict), m_error(error) {}

    // The fallback stands in for an absent key only; a value that is present but malformed is an
    // error even when a fallback was given. A number written as a string element is accepted.
    std::optional<float> number(const std::string& key, std::optional<float> fallback = std::nullopt) {
        const PlistValue* v = m_dict.get(key);
        if (!v) return missing(key, fallback);
        if (v->kind == PlistValue::Kind::Number || v->kind == PlistValue::Kind::Text) {
            if (auto f = parseFloat(v->text)) return f;
        }
        return fail(key, "is not a number"), std::nullopt;
    }
    // Follows the same rule for fallbacks as number(). The list must be Text with exactly `count`
    // entries, so a pair where a rectangle is wanted fails.
    std::optional<std::vector<float>> numbers(const std::string& key, size_t count,
                                              std::optional<std::vector<float>> fallback = std::nullopt) {
        const PlistValue* v = m_dict.get(key);
        if (!v) return missing(key, std::move(fallback));
        if (v->kind == PlistValue::Kind::Text) {
            if (auto list = parseNumberList(v->text, count)) return list;
        }
        return fail(key, count == 4 ? "is not a rectangle {{x,y},{w,h}}" : "is not a pair {a,b}"), std::nullopt;
    }
    // An absent key means false and is no error. Numbers and strings are compared by their
    // characters, so "1" is true but "1.0" is an error, as is a dict or an array, whose text is
    // empty.
    bool flag(const std::string& key) {
        const PlistValue* v = m_dict.get(key);
        if (!v) return false;
        if (v->kind == PlistValue::Kind::Bool) return v->flag;
        if (v->text == "true" || v->text == "1") return true;
        if (v->text == "false" || v->text == "0") return false;
        fail(key, "is not a boolean");
        return false;
    }

private:
    // Without a fallback the result is empty and the error is set, which is what lets readFrame
    // test the error alone.
    template <typename T>
    std::optional<T> missing(const std::string& key, std::optional<T> fallback) {
        if (!fallback) fail(key, "is missing");
        return fallback;
    }
    // Keeps the first message. Reading may therefore go on after a failure, and a single check
    // after a group of fields is enough.
    void fail(const std::string& key, const std::string& why) {
        if (m_error.empty()) m_error = "frame '" + m_name + "': " + key + " " + why;
    }

    const std::string& m_name;
    const PlistValue& m_dict;
    std::string& m_error;
};

// Brings the three key layouts (format 0, formats 1 and 2, format 3) to one SheetFrame, in which
// rect.size is the upright size.
std::optional<SheetFrame> readFrame(const std::string& name, const PlistValue& dict, int format, std::string& error) {
    SheetFrame frame;
    frame.name = name;
    FieldReader field(name, dict, error);
    if (format == 0) {
        auto x = field.number("x"), y = field.number("y");
        auto w = field.number("width"), h = field.number("height");
        auto ox = field.number("offsetX", 0.f), oy = field.number("offsetY", 0.f);
        auto ow = field.number("originalWidth", 0.f), oh = field.number("originalHeight", 0.f);
        // Must come before the values are used: an empty error means that each of the optionals
        // above holds a value.
        if (!error.empty()) return std::nullopt;
        frame.rect = Rect(*x, *y, *w, *h);
        frame.offset = {*ox, *oy};
        // Older sheets left the original size out or wrote it negative.
        frame.originalSize = {std::fabs(*ow), std::fabs(*oh)};
    } else if (format == 1 || format == 2) {
        auto r = field.numbers("frame", 4);
        auto offset = field.numbers("offset", 2, std::vector<float>{0.f, 0.f});
        auto source = field.numbers("sourceSize", 2, std::vector<float>{0.f, 0.f});
        // The format is tested first, so in format 1 a "rotated" key is not even read and cannot
        // cause an error.
        frame.rotated = format == 2 && field.flag("rotated");
        if (!error.empty()) return std::nullopt;
        frame.rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
        frame.offset = {(*offset)[0], (*offset)[1]};
        frame.originalSize = {(*source)[0], (*source)[1]};
    } else {
        auto r = field.numbers("textureRect", 4);
        // Checked early because the default for spriteSize on the next line already takes the
        // width and height out of `r`.
        if (!error.empty()) return std::nullopt;
        auto size = field.numbers("spriteSize", 2, std::vector<float>{(*r)[2], (*r)[3]});
        auto offset = field.numbers("spriteOffset", 2, std::vector<float>{0.f, 0.f});
        auto source = field.numbers("spriteSourceSize", 2, std::vector<float>{0.f, 0.f});
        frame.rotated = field.flag("textureRotated");
        if (!error.empty()) return std::nullopt;
        // The position comes from textureRect but the size from spriteSize: {{2,4},{30,40}} with a
        // spriteSize of {28,40} gives a 28 x 40 rect at (2, 4).
        frame.rect = Rect((*r)[0], (*r)[1], (*size)[0], (*size)[1]);
        frame.offset = {(*offset)[0], (*offset)[1]};
        frame.originalSize = {(*source)[0], (*source)[1]};
        // Aliases are optional extras: a value that is not an array, and entries that are empty or
        // not text, are passed over without an error.
        if (const PlistValue* aliases = dict.get("aliases"); aliases && aliases->kind == PlistValue::Kind::Array) {
            for (const auto& alias : aliases->array)
                if (alias.kind == PlistValue::Kind::Text && !alias.text.empty()) frame.aliases.push_back(alias.text);
        }
    }
    // A zero size is let through; only a negative side rejects the frame.
    if (frame.rect.size.width < 0 || frame.rect.size.height < 0) {
        error = "frame '" + name + "': negative size";
        return std::nullopt;
    }
    // Picks up the 0 x 0 fallback of the readers above. One side that is not positive is enough to
    // replace both.
    if (frame.originalSize.width <= 0 || frame.originalSize.height <= 0) frame.originalSize = frame.rect.size;
    return frame;
}

}  // namespace

// Works on text alone, without touching files or textures, and reports problems in sheet.error.
// Callers must check that before they use the frames.
SpriteSheet parseSpriteSheet(const std::string& plistText) {
    SpriteSheet sheet;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(plistText.c_str(), plistText.size()) != tinyxml2::XML_SUCCESS) {
        sheet.error = std::string("not well-formed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "?");
        return sheet;
    }
    const auto* root = doc.RootElement();
    // The plist wrapper is optional: a document whose root is the dict itself is read as well.
    if (root && std::string(root->Name()) == "plist") root = root->FirstChildElement();
    if (!root || std::string(root->Name()) != "dict") {
        sheet.error = "no top-level <dict>";
        return sheet;
    }
    std::string error;
    auto top = readValue(root, error);
    if (!top) {
        sheet.error = error;
        return sheet;
    }
    if (const PlistValue* meta = top->get("metadata"); meta && meta->kind == PlistValue::Kind::Dict) {
        if (const PlistValue* format = meta->get("format")) {
            // Works for number and string elements alike. A bool, dict or array has empty text and
            // so ends in the error below.
            auto number = parseFloat(format->text);
            if (!number) {
                sheet.error = "metadata format is not a number";
                return sheet;
            }
            // Checked on the number as written: a value outside an int must never be converted.
            if (!(*number > -1 && *number < 4)) {
                sheet.error = "unsupported format " + format->text.substr(0, 32) + " (0 to 3 are read)";
                return sheet;
            }
            // The cast drops the fraction, so 2.5 is read as format 2 and -0.5 as 0; the range
            // check above keeps the result within 0 to 3.
            sheet.format = static_cast<int>(*number);
        }
        if (const PlistValue* name = meta->get("textureFileName"); name && name->kind == PlistValue::Kind::Text)
            sheet.textureFileName = name->text;
    }
    if (sheet.format < 0 || sheet.format > 3) {
        sheet.error = "unsupported format " + std::to_string(sheet.format) + " (0 to 3 are read)";
        return sheet;
    }
    // An empty dictionary is accepted and gives a sheet without frames.
    const PlistValue* frames = top->get("frames");
    if (!frames || frames->kind != PlistValue::Kind::Dict) {
        sheet.error = "no 'frames' dictionary";
        return sheet;
    }
    for (size_t i = 0; i < frames->keys.size(); ++i) {
        const std::string& name = frames->keys[i];
        const PlistValue& dict = frames->values[i];
        if (dict.kind != PlistValue::Kind::Dict) {
            sheet.error = "frame '" + name + "' is not a dictionary";
            return sheet;
        }
        // `error` is still empty here in each round, as FieldReader needs, because a failure
        // leaves the function.
        auto frame = readFrame(name, dict, sheet.format, error);
        if (!frame) {
            sheet.error = error;
            sheet.frames.clear();
            return sheet;
        }
        sheet.frames.push_back(std::move(*frame));
    }
    return sheet;
}

namespace {
// The slot is a pointer that can be emptied, so resetInstance can destroy the cache and the next
// getInstance build a new one.
std::unique_ptr<SpriteFrameCache>& instanceSlot() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}
}  // namespace

// The slot owns the cache. A pointer kept across resetInstance dangles, so fetch it anew at each
// use.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new SpriteFrameCache());
    return slot.get();
}

// Ends the cache's own hold on its frames; those that sprites still share live on.
void SpriteFrameCache::resetInstance() { instanceSlot().reset(); }

// Loading, the loaded check and removal by file must all use this key, or they would disagree on
// which sheet a path means.
std::string SpriteFrameCache::plistKey(const std::string& plist) { return TextureCache::keyForPath(plist); }

SpriteSheetLoad SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, nullptr, nullptr);
}

// The path goes to the texture cache as given; unlike a name from the sheet, it is not placed
// beside the plist.
SpriteSheetLoad SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath) {
    return load(plist, &texturePath, nullptr);
}

// Passing the texture's address lets load tell a null texture, which is a failure, from no texture
// given, where it looks for the image itself.
SpriteSheetLoad SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                                          const std::shared_ptr<Texture2D>& texture) {
    return load(plist, nullptr, &texture);
}

SpriteSheetLoad SpriteFrameCache::failure(const std::string& plist, const std::string& why) {
    SpriteSheetLoad result;
    result.error = "sprite sheet '" + plist + "': " + why;
    // A missing sheet is asked for at every use: it is reported once.
    logOnce(LogLevel::Error, "SpriteFrameCache: " + result.error);
    return result;
}

// `failed` is written only on failure, so callers pass a fresh one and test it before they use the
// returned sheet.
SpriteSheet SpriteFrameCache::readSheet(const std::string& plist, SpriteSheetLoad& failed) {
    auto text = plist.empty() ? std::nullopt : FileUtils::getInstance()->getStringFromFile(plist);
    if (!text) {
        failed = failure(plist, "not found");
        return {};
    }
    SpriteSheet sheet = parseSpriteSheet(*text);
    if (!sheet.ok()) failed = failure(plist, sheet.error);
    return sheet;
}

// For key "ui/icons.plist", a sheet that names "a.png" gives "ui/a.png", and one that names no
// image gives "ui/icons.png".
std::string SpriteFrameCache::imageNameFor(const std::string& key, const SpriteSheet& sheet) {
    if (!sheet.textureFileName.empty()) {
        // The image lies beside the plist, wherever the search path found that.
        size_t slash = key.find_last_of('/');
        return (slash == std::string::npos ? std::string() : key.substr(0, slash + 1)) + sheet.textureFileName;
    }
    size_t dot = key.find_last_of('.');
    size_t slash = key.find_last_of('/');
    // The dot must come after the last slash: "v1.2/icons" has no extension and becomes
    // "v1.2/icons.png", not "v1.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? key.substr(0, dot) : key) + ".png";
}

SpriteSheetLoad SpriteFrameCache::load(const std::string& plist, const std::string* texturePath,
                                       const std::shared_ptr<Texture2D>* givenTexture) {
    std::string key = plistKey(plist);
    // A loaded sheet is answered from the map without reading the file, so a different texture or
    // image path passed this time has no effect.
    if (auto it = m_sheetFrames.find(key); it != m_sheetFrames.end()) return {it->second.size(), ""};

    SpriteSheetLoad failed;
    SpriteSheet sheet = readSheet(plist, failed);
    if (!failed) return failed;

    std::shared_ptr<Texture2D> texture;
    std::string imageName;
    if (givenTexture) {
        texture = *givenTexture;
        imageName = texture ? texture->getKey() : "";
    } else {
        imageName = texturePath ? *texturePath : imageNameFor(key, sheet);
        texture = Director::getInstance()->getTextureCache()->addImage(imageName);
    }
    // Nothing has been recorded up to here, so a later call tries the load again from the start.
    if (!texture) return failure(plist, "its image '" + imageName + "' is absent; no frames added");
    return addSheet(key, sheet, texture);
}

SpriteSheetLoad SpriteFrameCache::addSheet(const std::string& key, const SpriteSheet& sheet,
                                           const std::shared_ptr<Texture2D>& texture) {
    // Creates the entry even when the sheet has no frames, and that entry is what marks the sheet
    // as loaded.
    auto& added = m_sheetFrames[key];
    for (const SheetFrame& entry : sheet.frames) {
        auto frame = SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        // Takes the name over from any frame that had it. An earlier sheet's weak reference still
        // points to the old frame, which lives on only if something else holds it.
        m_frames[entry.name] = frame;
        added[entry.name] = frame;
        // An alias is another name for the same object, so a change made through one name shows
        // under the other.
        for (const std::string& alias : entry.aliases) {
            m_frames[alias] = frame;
            added[alias] = frame;
        }
    }
    // Counts distinct names, aliases included: one frame with two aliases gives 3.
    return {added.size(), ""};
}

// The plist is read and parsed before this returns; only the image is loaded asynchronously.
void SpriteFrameCache::addSpriteFramesWithFileAsync(const std::string& plist, AsyncCallback callback) {
    Director* director = Director::getInstance();
    // Captures copies, since it runs after this call has returned and its arguments may be gone.
    auto report = [plist, callback](const SpriteSheetLoad& result) {
        if (callback) guardedCall("sprite sheet load '" + plist + "'", [&] { callback(result); });
    };
    std::string key = plistKey(plist);
    SpriteSheetLoad known;
    // Stays true for a loaded sheet and for a plist that could not be read; both leave their
    // result in `known` for the last line to report.
    bool answered = true;
    if (auto it = m_sheetFrames.find(key); it != m_sheetFrames.end()) {
        known = {it->second.size(), ""};
    } else {
        SpriteSheet sheet = readSheet(plist, known);
        if (known) {
            answered = false;
            // Worked out before the sheet is moved into the callback, which also needs the name
            // for its error message.
            std::string imageName = imageNameFor(key, sheet);
            director->getTextureCache()->addImageAsync(
                imageName, [plist, key, sheet = std::move(sheet), imageName, report](std::shared_ptr<Texture2D> texture) {
                    // The cache the request was made on went with its director; this one is the current.
                    auto* cache = getInstance();
                    // The key is looked up again because another load may have added the sheet
                    // while the image was on its way. Adding it twice would put new frame objects
                    // in place of those already in use.
                    SpriteSheetLoad result;
                    if (auto it = cache->m_sheetFrames.find(key); it != cache->m_sheetFrames.end())
                        result = {it->second.size(), ""};  // loaded meanwhile
                    else if (!texture)
                        result = failure(plist, "its image '" + imageName + "' is absent; no frames added");
                    else
                        result = cache->addSheet(key, sheet, texture);
                    report(result);
                });
        }
    }
    // A known answer still comes in a later step: callers count on reports after the request.
    if (answered) director->runOnMainThread([report, known] { report(known); });
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheetFrames.count(plistKey(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(const std::shared_ptr<SpriteFrame>& frame, const std::string& name) {
    if (!frame || name.empty()) {
        logWarning("SpriteFrameCache::addSpriteFrame: a frame and a name are needed");
        return;
    }
    // Replaces any frame of that name. m_sheetFrames is left alone, so a sheet that owned the name
    // counts as loaded until forgetIncompleteSheets next runs.
    m_frames[name] = frame;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

// Drops the loaded mark of a sheet as soon as one of its names is gone or belongs to another
// frame, so that its next load reads it again. Its remaining frames stay in m_frames. Call it
// after erasing from m_frames.
void SpriteFrameCache::forgetIncompleteSheets() {
    std::erase_if(m_sheetFrames, [this](const auto& sheet) {
        for (const auto& [name, weak] : sheet.second) {
            auto it = m_frames.find(name);
            // An expired reference locks to null, which differs from any stored frame, as null
            // frames are not put into m_frames.
            if (it == m_frames.end() || it->second != weak.lock()) return true;
        }
        return false;
    });
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (m_frames.erase(name) > 0) forgetIncompleteSheets();
}

// Removes only names that still lead to this sheet's own frames; one since taken over by another
// sheet or by addSpriteFrame stays.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = m_sheetFrames.find(plistKey(plist));
    if (sheet == m_sheetFrames.end()) return;
    std::vector<std::string> dropped;
    for (const auto& [name, weak] : sheet->second) {
        auto it = m_frames.find(name);
        if (it != m_frames.end() && it->second == weak.lock()) {
            m_frames.erase(it);
            dropped.push_back(name);
        }
    }
    // Must happen before the search below: the sheet would otherwise find its own entry there and
    // could put back a frame just removed.
    m_sheetFrames.erase(sheet);
    // A name another loaded sheet holds too stays: that sheet's own frame comes back, or, when no
    // one kept it, that sheet counts as not loaded so its next use reads it again.
    for (const auto& name : dropped)
        for (auto other = m_sheetFrames.begin(); other != m_sheetFrames.end();) {
            // Say sheets A and B both hold "icon" and B, loaded last, is removed. If a sprite
            // still uses A's frame, "icon" leads to it again; if not, A loses its loaded mark.
            auto held = other->second.find(name);
            if (held == other->second.end()) {
                ++other;
            } else if (auto frame = held->second.lock()) {
                m_frames[name] = frame;
                break;
            } else {
                // erase returns the next entry, so the search goes on and a further sheet can
                // still supply the name.
                other = m_sheetFrames.erase(other);
            }
        }
}

// Compares texture pointers, not contents, so passing null removes the frames that have no
// texture.
void SpriteFrameCache::removeSpriteFramesFromTexture(const std::shared_ptr<Texture2D>& texture) {
    std::erase_if(m_frames, [&](const auto& entry) { return entry.second->getTexture() == texture; });
    forgetIncompleteSheets();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // The references in m_sheetFrames are weak and do not count, so a count of 1 means that this
    // map entry is the only holder.
    std::erase_if(m_frames, [](const auto& entry) { return entry.second.use_count() == 1; });
    forgetIncompleteSheets();
}

// Both maps are cleared together, so every sheet can be loaded afresh afterwards.
void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_sheetFrames.clear();
}

}  // namespace engine
