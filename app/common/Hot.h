// The module list of the older hot-reload tool (HotUpdateNode): the game's own
// copy shows its form; the tool reads the development host's copy, a JSON
// array of [folder, package, module] ("app/config", "app.config", "resources").
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

class Hot {
public:
    struct Row {
        std::string folder;   // parts joined by "/"
        std::string package;  // the same parts joined by "."; "" for a module at the top
        std::string module;   // "" ends nothing: the tool logs it and skips it
    };

    /// The game's copy (nothing loads it).
    [[nodiscard]] static const std::vector<Row>& rows();
    /// The host's copy read: rows, or nullopt with `why` (not JSON, not three texts a row, a name
    /// that is not plain, a package that is not the folder).
    [[nodiscard]] static std::optional<std::vector<Row>> parse(const std::string& text, std::string& why);

    /// A development host's list: a JSON array (at most `maxBytes`) of rows of three texts, or
    /// nullopt with `why`. The garden's update list has the same form.
    [[nodiscard]] static std::optional<std::vector<std::array<std::string, 3>>> readTriples(const std::string& text,
                                                                                        size_t maxBytes,
                                                                                        std::string& why);
};

}  // namespace app
