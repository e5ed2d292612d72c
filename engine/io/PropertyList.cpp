/*
 * Turns property-list XML into a JSON value, or an error text. loadPropertyList reads the text and
 * passes it to parsePropertyList, which checks the size, parses the XML and hands the first
 * element in plist to readElement; readElement and readDict then call each other down the tree.
 * One error string travels by reference through them: the place that fails fills it, and the
 * callers pass nullopt up at once.
 */
#include "engine/io/PropertyList.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

#include <tinyxml2.h>

#include "engine/io/FileUtils.h"
#include "engine/Utf8.h"

#include <cmath>

namespace engine {
namespace {

using tinyxml2::XMLElement;

std::optional<nlohmann::json> readElement(const XMLElement* element, std::string& error, size_t depth);

std::optional<nlohmann::json> readDict(const XMLElement* dict, std::string& error, size_t depth) {
    nlohmann::json object = nlohmann::json::object();
    // Each round takes two siblings, a key and its value; the last line of the body moves child
    // onto the value, so that the loop's own step lands on the next key.
    for (const XMLElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "key") != 0) {
            error = std::string("expected <key> in <dict>, found <") + child->Name() + ">";
            return std::nullopt;
        }
        // GetText gives null for an empty element, and a std::string must not be built from null.
        const std::string key = utf8::repaired(child->GetText() ? child->GetText() : "");
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) {
            error = std::string("key '") + key + "' has no value";
            return std::nullopt;
        }
        auto value = readElement(valueElement, error, depth + 1);
        if (!value) return std::nullopt;
        // A repeated key overwrites the earlier value.
        object[key] = std::move(*value);
        child = valueElement;
    }
    return object;
}

std::optional<nlohmann::json> readElement(const XMLElement* element, std::string& error, size_t depth) {
    std::string name = element->Name();
    // Only containers are tested, as leaf elements go no deeper; the top element counts as 1. The
    // check bounds the recursion and so the stack used.
    if ((name == "dict" || name == "array") && depth >= MAX_PROPERTY_LIST_DEPTH) {
        error = "nested deeper than " + std::to_string(MAX_PROPERTY_LIST_DEPTH);
        return std::nullopt;
    }
    const char* text = element->GetText();
    // Texts become JSON strings, which must be valid UTF-8 when they are written again.
    std::string content = utf8::repaired(text ? text : "");
    if (name == "dict") return readDict(element, error, depth);
    if (name == "array") {
        nlohmann::json array = nlohmann::json::array();
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto value = readElement(child, error, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return array;
    }
    if (name == "string" || name == "date") return nlohmann::json(content);
    if (name == "data") {
        // Only whitespace, such as line wrapping, is dropped; the rest is kept as text and not
        // decoded.
        std::string compact;
        for (char c : content)
            if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
        return nlohmann::json(compact);
    }
    if (name == "true") return nlohmann::json(true);
    if (name == "false") return nlohmann::json(false);
    if (name == "integer" || name == "real") {
        try {
            size_t used = 0;
            // stod throws on empty text or a number out of range; infinity and NaN join them in
            // the catch below, since JSON has neither. Integers become doubles too: 3 is stored as
            // 3.0.
            double number = std::stod(content, &used);
            if (used == 0 || !std::isfinite(number)) throw std::invalid_argument(content);
            return nlohmann::json(number);
        } catch (const std::exception&) {
            error = "bad <" + name + "> value '" + content + "'";
            return std::nullopt;
        }
    }
    error = "unknown element <" + utf8::repaired(name) + ">";
    return std::nullopt;
}

}  // namespace

PropertyListResult parsePropertyList(const std::string& xmlText) {
    if (xmlText.size() > MAX_PROPERTY_LIST_BYTES)
        return {std::nullopt, "larger than " + std::to_string(MAX_PROPERTY_LIST_BYTES) + " bytes"};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xmlText.c_str(), xmlText.size()) != tinyxml2::XML_SUCCESS)
        return {std::nullopt, std::string("not well-formed XML: ") + doc.ErrorStr()};
    const XMLElement* root = doc.FirstChildElement("plist");
    if (!root) return {std::nullopt, "no <plist> element"};
    const XMLElement* top = root->FirstChildElement();
    if (!top) return {std::nullopt, "empty <plist>"};
    std::string error;
    auto value = readElement(top, error, 1);
    // On failure value is nullopt and error holds the reason; on success error is still empty.
    return {std::move(value), error};
}

PropertyListResult loadPropertyList(const std::string& name) {
    auto text = FileUtils::getInstance()->getStringFromFile(name);
    if (!text) return {std::nullopt, "file not found"};
    return parsePropertyList(*text);
}

}  // namespace engine
