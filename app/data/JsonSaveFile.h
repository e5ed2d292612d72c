// A save file holding one JSON document (the garden's saves and queue, the
// album's file, the story record), kept as a DurableFile: a damaged or cut
// file is kept aside as "<name>.unreadable.N" and the previous generation is
// read in its place.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/data/DurableFile.h"

namespace app {

class JsonSaveFile {
public:
    using Json = nlohmann::ordered_json;
    /// What the document must be for its text to count as readable.
    enum class Shape {
        Object,  // a JSON object
        List,    // a JSON array, or {} (what a reset writes for "nothing")
    };

    JsonSaveFile(std::string fileName, Shape shape);

    /// The newest readable generation; nullopt when none exists or none is readable.
    [[nodiscard]] std::optional<Json> read();
    /// Writes the document durably; false (logged) when it could not be written.
    bool write(const Json& document);
    [[nodiscard]] std::string path() const { return m_file.path(); }

private:
    [[nodiscard]] std::optional<Json> parse(std::string_view text) const;

    DurableFile m_file;
    Shape m_shape;
};

}  // namespace app
