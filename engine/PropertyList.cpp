/*
 * Turns XML property list text into a JSON tree. A file's text goes to the parser, which finds the
 * <plist> root and hands its first child to two functions that call each other: one reads any
 * single element, the other the key and value pairs of a dict. The first failure writes its
 * message into the shared error string and returns nullopt, which each caller passes straight up,
 * so a partly read tree is never returned.
 */
#include "engine/PropertyList.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

#include <tinyxml2.h>

#include "engine/FileUtils.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

std::optional<nlohmann::json> readElement(const XMLElement* element, std::string& error);

// Walks the children two at a time: a <key>, then the element after it as its value. A repeated
// key overwrites the earlier value, so the last one wins.
std::optional<nlohmann::json> readDict(const XMLElement* dict, std::string& error) {
    nlohmann::json object = nlohmann::json::object();
    for (const XMLElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "key") != 0) {
            error = std::string("expected <key> in <dict>, found <") + child->Name() + ">";
            return std::nullopt;
        }
        // GetText gives null for an element without text, so <key/> becomes the empty key.
        const char* key = child->GetText() ? child->GetText() : "";
        const XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) {
            error = std::string("key '") + key + "' has no value";
            return std::nullopt;
        }
        auto value = readElement(valueElement, error);
        if (!value) return std::nullopt;
        object[key] = std::move(*value);
        // Moves onto the value, so that the loop's own step lands on the next <key>. Without this
        // the value would be checked as a key and rejected.
        child = valueElement;
    }
    return object;
}

std::optional<nlohmann::json> readElement(const XMLElement* element, std::string& error) {
    std::string name = element->Name();
    const char* text = element->GetText();
    std::string content = text ? text : "";
    if (name == "dict") return readDict(element, error);
    if (name == "array") {
        nlohmann::json array = nlohmann::json::array();
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto value = readElement(child, error);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return array;
    }
    if (name == "string" || name == "date") return nlohmann::json(content);
    // Base64 is often wrapped and indented, so whitespace is dropped: "QUJD\n  REVG" becomes
    // "QUJDREVG".
    if (name == "data") {
        std::string compact;
        for (char c : content)
            if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
        return nlohmann::json(compact);
    }
    if (name == "true") return nlohmann::json(true);
    if (name == "false") return nlohmann::json(false);
    // Both kinds are stored as double, so <integer>3</integer> yields 3.0 and whole numbers are
    // exact up to 2^53. Empty or out-of-range text makes stod throw, which the catch turns into an
    // error.
    if (name == "integer" || name == "real") {
        try {
            size_t used = 0;
            double number = std::stod(content, &used);
            if (used == 0) throw std::invalid_argument(content);
            return nlohmann::json(number);
        } catch (const std::exception&) {
            error = "bad <" + name + "> value '" + content + "'";
            return std::nullopt;
        }
    }
    error = "unknown element <" + name + ">";
    return std::nullopt;
}

}  // namespace

PropertyListResult parsePropertyList(const std::string& xmlText) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xmlText.c_str(), xmlText.size()) != tinyxml2::XML_SUCCESS)
        return {std::nullopt, std::string("not well-formed XML: ") + doc.ErrorStr()};
    const XMLElement* root = doc.FirstChildElement("plist");
    if (!root) return {std::nullopt, "no <plist> element"};
    // Just the first element under <plist> is read; later siblings are ignored.
    const XMLElement* top = root->FirstChildElement();
    if (!top) return {std::nullopt, "empty <plist>"};
    std::string error;
    auto value = readElement(top, error);
    return {std::move(value), error};
}

PropertyListResult loadPropertyList(const std::string& name) {
    auto text = FileUtils::getInstance()->getStringFromFile(name);
    if (!text) return {std::nullopt, "file not found"};
    return parsePropertyList(*text);
}

}  // namespace engine
