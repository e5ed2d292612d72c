// Numeric result codes of the game server and the text keys of the messages
// that explain them. Keys are numbers: a code given as text is not found.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Value.h"

namespace app {

// Codes the client acts on by itself
inline constexpr int REG_ALREADY_EXITS = 31002;     // registration: already registered
inline constexpr int GETSERVER_NOT_EXITS = 31004;   // zone lookup: no zone server
inline constexpr int CREATE_ALREADY_EXITS = 31005;  // user creation: already exists
inline constexpr int INIT_NOT_EXITS = 31010;        // user initialisation: no such user
inline constexpr int REG_LIMIT = 31506;             // known, but not in the message table

struct ExceptionCode {
    std::string tip;                   // text key of the message
    std::optional<int> size;           // label font size
    std::optional<std::string> title;  // text key of the box title

    static constexpr int DEFAULT_SIZE = 32;
    static constexpr const char* DEFAULT_TITLE = "common_Fail";
    [[nodiscard]] int sizeOrDefault() const { return size.value_or(DEFAULT_SIZE); }
    [[nodiscard]] std::string titleOrDefault() const { return title.value_or(DEFAULT_TITLE); }
    bool operator==(const ExceptionCode&) const = default;
};

struct CodeLookup {
    ExceptionCode record;
    bool unknown = false;  // the code is not in the table (the record is the generic one)
};

class ExceptionCodeUtils {
public:
    static constexpr const char* UNKNOWN_TIP = "common_Bad";

    /// The table: code -> record ("RS_CODE_" + code for every tip).
    [[nodiscard]] static const std::map<int, ExceptionCode>& codes();

    /// Nothing for no code; the record of a known code; the generic record
    /// {tip "common_Bad"} marked unknown for any other.
    [[nodiscard]] static std::optional<CodeLookup> getCodeById(std::optional<int> code);
    /// A code as it comes in a server reply: a number is looked up, nil gives
    /// nothing, and anything else (a text "31002" too) is an unknown code.
    [[nodiscard]] static std::optional<CodeLookup> getCodeByValue(const engine::Value& code);
};

}  // namespace app
