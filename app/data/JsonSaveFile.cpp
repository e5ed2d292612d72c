/*
 * Passes one JSON document to and from a DurableFile, with parse() deciding both ways whether a
 * text is readable and has the expected shape.
 */
#include "app/data/JsonSaveFile.h"

#include "engine/io/JsonLimits.h"
#include "engine/Log.h"

namespace app {

JsonSaveFile::JsonSaveFile(std::string fileName, Shape shape)
    : m_file(fileName, fileName), m_shape(shape) {}

std::optional<JsonSaveFile::Json> JsonSaveFile::parse(std::string_view text) const {
    std::string error;
    auto json = engine::parseJsonWithin<Json>(text, &error);
    if (!json) {
        engine::logError(m_file.path(), " is not readable JSON: ", error);
        return std::nullopt;
    }
    // A List store accepts [] and {} but refuses {"a":1}; an Object store accepts {} and refuses
    // [].
    const bool fits = m_shape == Shape::Object ? json->is_object()
                                                : json->is_array() || (json->is_object() && json->empty());
    if (!fits) {
        engine::logError(m_file.path(), " does not hold what it should");
        return std::nullopt;
    }
    return json;
}

std::optional<JsonSaveFile::Json> JsonSaveFile::read() {
    std::optional<Json> document;
    // The answer tells the store whether this generation is usable; a refused text also resets
    // document, so read() cannot return a rejected value.
    m_file.load([&](std::string_view text) {
        document = parse(text);
        return document.has_value();
    });
    return document;
}

bool JsonSaveFile::write(const Json& document) {
    return m_file.write(engine::dumpJson(document), [this](std::string_view text) { return parse(text).has_value(); });
}

}  // namespace app
