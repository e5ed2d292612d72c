/*
 * Parses a story script in one pass from left to right, without a separate token list. The
 * parser's methods share one cursor, and each goes on from the character where the one before it
 * stopped. Calls are checked against the command table while they are read, for their form and for
 * their number options. The first fault is thrown up to parse(), which returns no calls and one
 * message with the place.
 */
#include "app/garden/story/StoryScriptReader.h"

#include <algorithm>
#include <optional>

#include "app/garden/story/StoryLanguage.h"

namespace app {

namespace {

// Counts from 1. Columns count bytes, so a character of several UTF-8 bytes moves the column by
// more than one.
struct Position {
    int line = 1;
    int column = 1;
};

// Thrown by fail() and turned into the error text by parse(), which adds the file name.
struct ScriptFault {
    Position at;
    std::string reason;
};

// Plain ASCII ranges do not depend on the locale, and bytes above 0x7F, which may be negative in a
// char, simply fail them.
bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps a view and no copy, so the text must outlive the parser. The cursor never goes back, so
// one parser reads one script.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::vector<StoryCall> script() {
        skipByteOrderMark();
        skipSpace();
        expectWord("function", "a script starts with \"function RunScript()\"");
        skipSpace();
        expectWord("RunScript", "the script's function must be named RunScript");
        skipSpace();
        expectChar('(', "expected \"(\" after RunScript");
        skipSpace();
        expectChar(')', "RunScript takes no parameters");
        std::vector<StoryCall> calls;
        // Starts as the line of RunScript's closing bracket, so the first call has to stand on a
        // later line as well.
        int lastCallLine = m_pos.line;
        while (true) {
            skipSpace();
            if (atEnd()) fail(m_pos, "the script ends before the \"end\" of RunScript");
            Position start = m_pos;
            if (!isNameStart(peek())) fail(start, describeUnexpected("a command call"));
            std::string name = readName();
            // Tested before the line rule below, so "end" may share a line with the last call.
            if (name == "end") break;
            if (start.line == lastCallLine) fail(start, "one command call a line");
            std::optional<StoryCall> call = commandCall(name, start);
            lastCallLine = m_pos.line;
            if (call) calls.push_back(std::move(*call));
        }
        skipSpace();
        if (!atEnd()) fail(m_pos, "nothing may follow the end of RunScript");
        return calls;
    }

private:
    // ---- calls ----

    std::optional<StoryCall> commandCall(const std::string& name, Position start) {
        const StoryCommandRule* rule = findStoryCommand(name);
        if (!rule) fail(start, "unknown command \"" + name + "\"");
        skipSpace();
        expectChar('(', "expected \"(\" after " + name);
        StoryCall call;
        call.command = name;
        call.line = start.line;
        // The arguments are read for their syntax and dropped. The call still goes into the list,
        // with hasBird false and nil options.
        if (rule->form == StoryCallForm::Anything) {
            anyArguments(name);
            return call;
        }
        skipSpace();
        if (peek() != '"') fail(m_pos, name + " needs the character id as a text in double quotes");
        call.bird = text().asString();
        call.hasBird = true;
        skipSpace();
        // For an IdOnly command the comma is left unread, so the check for the closing bracket
        // below reports that only the character id is taken.
        if (peek() == ',' && rule->form == StoryCallForm::IdAndOptions) {
            advance();
            skipSpace();
            if (peek() != '{') fail(m_pos, name + " takes its options as a record in braces");
            // This outermost record alone gets the rule. Tables inside it are read with nullptr,
            // so a nested "x" may be any value.
            call.options = table(1, rule);
            skipSpace();
        }
        if (peek() != ')') {
            fail(m_pos, rule->form == StoryCallForm::IdOnly ? name + " takes only the character id"
                                                            : describeUnexpected("\")\" closing the call"));
        }
        advance();
        return call;
    }

    /// AddLastAction and its kind take any values as arguments, and queue nothing.
    void anyArguments(const std::string& name) {
        skipSpace();
        if (peek() == ')') {
            advance();
            return;
        }
        // A comma must be followed by another value here, unlike in braces: after ("a",) the next
        // round fails in value() on the bracket.
        while (true) {
            skipSpace();
            value(1, true, name);
            skipSpace();
            if (peek() == ')') break;
            expectChar(',', describeUnexpected("\",\" or \")\""));
        }
        advance();
    }

    // ---- values ----

    /// A value at brace depth `depth`; `positional` marks a list item, where single quotes may stand.
    engine::Value value(int depth, bool positional, const std::string& key) {
        char c = peek();
        if (c == '"' || (c == '\'' && positional)) return text();
        if (c == '\'') fail(m_pos, "texts of an options record stand in double quotes");
        // One level deeper, and without a rule, so number options are not checked inside.
        if (c == '{') return table(depth + 1, nullptr);
        if (isDigit(c) || c == '-' || c == '.') return number();
        if (isNameStart(c)) {
            Position at = m_pos;
            std::string word = readName();
            skipSpace();
            if (peek() == '(') fail(at, "a call cannot stand inside another call (\"" + word + "\")");
            if (word == "true" || word == "false" || word == "nil")
                fail(at, "flags and empty values are written as text (\"" + word + "\")");
            fail(at, "a value is a text, a number or a list; \"" + word + "\" is none");
        }
        fail(m_pos, describeUnexpected("a value for \"" + key + "\""));
    }

    /// A braced table: either named members (key = value) or a list of texts or records.
    engine::Value table(int depth, const StoryCommandRule* rule) {
        // Kept so that a missing closing brace is reported where the table opened instead of at
        // the end of the file.
        Position open = m_pos;
        // The options record is depth 1, so a fifth brace inside one another is refused. This also
        // bounds the recursion between table() and value().
        if (depth > StoryScriptReader::MAX_BRACE_DEPTH) fail(open, "braces nested too deep");
        advance();  // '{'
        engine::Value result = engine::Value::table();
        // The first member settles the kind and later ones must match it. An empty table stays
        // Unknown and is accepted.
        enum class Kind { Unknown, Named, Texts, Records } kind = Kind::Unknown;
        while (true) {
            skipSpace();
            if (atEnd()) fail(open, "the braces opened here are not closed");
            // Reached for an empty table and after a trailing comma, which is why {"a", "b",} is
            // accepted.
            if (peek() == '}') break;
            Position at = m_pos;
            if (isNameStart(peek())) {
                if (kind != Kind::Unknown && kind != Kind::Named) fail(at, "a list cannot also hold named members");
                kind = Kind::Named;
                std::string key = readName();
                skipSpace();
                if (peek() == '(') fail(at, "a call cannot stand inside another call (\"" + key + "\")");
                expectChar('=', "expected \"=\" after \"" + key + "\"");
                skipSpace();
                if (result.has(key)) fail(at, "\"" + key + "\" is given twice");
                // Taken after the "=", so a bad number option is reported at its value and not at
                // its key.
                Position valueAt = m_pos;
                engine::Value member = value(depth, false, key);
                checkNumberOption(rule, key, member, valueAt);
                result.set(key, std::move(member));
            } else {
                // Numbers are no list items: {1, 2} is refused at the 1, although value() could
                // read it.
                Kind itemKind = peek() == '{' ? Kind::Records : Kind::Texts;
                if (peek() != '{' && peek() != '"' && peek() != '\'')
                    fail(at, "a list holds texts or records; " + describeUnexpected("an item"));
                if (kind == Kind::Named) fail(at, "named members and list items cannot be mixed");
                if (kind != Kind::Unknown && kind != itemKind) fail(at, "a list holds texts or records, not both");
                kind = itemKind;
                result.push(value(depth, true, "list item"));
            }
            skipSpace();
            if (peek() == '}') break;
            if (peek() != ',') {
                if (isNameStart(peek()) || peek() == '"' || peek() == '{' || peek() == '\'')
                    fail(m_pos, "a comma is missing between two members");
                if (atEnd()) fail(open, "the braces opened here are not closed");
                fail(m_pos, describeUnexpected("\",\" or \"}\""));
            }
            advance();
        }
        advance();  // '}'
        return result;
    }

    void checkNumberOption(const StoryCommandRule* rule, const std::string& key, const engine::Value& member,
                           Position at) {
        if (!rule) return;
        if (std::find(rule->numberKeys.begin(), rule->numberKeys.end(), key) == rule->numberKeys.end()) return;
        if (isNumberOption(member)) return;
        // value() yields texts, numbers or tables, and its numbers are finite and have passed by
        // now, so what is not a text here is a table.
        fail(at, std::string(rule->name) + " reads \"" + key + "\" as a number, and " +
                     (member.isString() ? "\"" + member.asString() + "\"" : std::string("a list")) + " is none");
    }

    // The quote that opened the text has to close it, so the other kind may stand inside without a
    // backslash. A line break must be written as an escape. Other bytes, UTF-8 included, are
    // copied unchanged.
    engine::Value text() {
        Position open = m_pos;
        char quote = peek();
        advance();
        std::string out;
        while (true) {
            if (atEnd() || peek() == '\n' || peek() == '\r') fail(open, "unterminated text");
            char c = peek();
            if (c == quote) {
                advance();
                return out;
            }
            if (c == '\\') {
                Position escape = m_pos;
                advance();
                if (atEnd()) fail(open, "unterminated text");
                // The cursor is on the character after the backslash and moves past it below. A
                // backslash at the end of a line falls to the default case.
                switch (peek()) {
                    case '\\': out += '\\'; break;
                    case '"': out += '"'; break;
                    case '\'': out += '\''; break;
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    default: fail(escape, "unknown escape in a text");
                }
                advance();
                continue;
            }
            out += c;
            advance();
        }
    }

    // Gathers one optional minus and the whole run of digits and points, and leaves the judging to
    // readPlainNumber(): "1.2.3" is taken in full and refused there.
    engine::Value number() {
        Position at = m_pos;
        size_t begin = m_index;
        if (peek() == '-') advance();
        while (!atEnd() && (isDigit(peek()) || peek() == '.')) advance();
        // Without this test 1e5 would end at the 1, and the fault would be reported as a missing
        // comma before the "e".
        if (!atEnd() && isNameChar(peek())) fail(at, "a malformed number");
        auto parsed = readPlainNumber(m_text.substr(begin, m_index - begin));
        if (!parsed) fail(at, "a malformed number");
        return *parsed;
    }

    // ---- characters ----

    [[nodiscard]] bool atEnd() const { return m_index >= m_text.size(); }
    // The zero at the end lets callers compare a character without asking atEnd() first. A zero
    // byte inside the text looks the same, so code that must know the end asks atEnd().
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : m_text[m_index]; }

    // Moves index and position together. Only "\n" starts a new line, so "\r\n" counts as one line
    // break.
    void advance() {
        if (atEnd()) return;
        if (m_text[m_index] == '\n') {
            ++m_pos.line;
            m_pos.column = 1;
        } else {
            ++m_pos.column;
        }
        ++m_index;
    }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) advance();
    }

    void skipByteOrderMark() {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_index = 3;
    }

    std::string readName() {
        size_t begin = m_index;
        while (!atEnd() && isNameChar(peek())) advance();
        return std::string(m_text.substr(begin, m_index - begin));
    }

    void expectWord(std::string_view word, const std::string& reason) {
        Position at = m_pos;
        // Reads the whole name before comparing, so "functions" does not pass for "function". The
        // fault points at the start of the name.
        if (!isNameStart(peek()) || readName() != word) fail(at, reason);
    }

    void expectChar(char c, const std::string& reason) {
        if (peek() != c) fail(m_pos, reason);
        advance();
    }

    [[nodiscard]] std::string describeUnexpected(const std::string& wanted) const {
        if (atEnd()) return "expected " + wanted + ", found the end of the file";
        char c = peek();
        // Two dashes get a message of their own; a single "-" is shown as the character it is.
        if (c == '-' && m_index + 1 < m_text.size() && m_text[m_index + 1] == '-')
            return "expected " + wanted + ", found a comment (scripts hold none)";
        // The cast makes high bytes compare as 128 to 255. One byte of a longer UTF-8 character
        // would break the message text, so it is described instead of shown.
        std::string shown = (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                                ? "a byte outside plain text"
                                : "\"" + std::string(1, c) + "\"";
        return "expected " + wanted + ", found " + shown;
    }

    // Being noreturn, it may end a function that returns a value, as in value(), and lets
    // commandCall() use its rule after the null check.
    [[noreturn]] static void fail(Position at, std::string reason) { throw ScriptFault{at, std::move(reason)}; }

    std::string_view m_text;
    size_t m_index = 0;
    Position m_pos;
};

}  // namespace

StoryScriptResult StoryScriptReader::parse(std::string_view text, const std::string& fileName) {
    StoryScriptResult result;
    auto describe = [&](Position at, const std::string& reason) {
        return fileName + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + reason;
    };
    if (text.size() > MAX_SCRIPT_BYTES) {
        result.error = describe({}, "the script is larger than " + std::to_string(MAX_SCRIPT_BYTES / 1024) + " KiB");
        return result;
    }
    try {
        result.calls = Parser(text).script();
    } catch (const ScriptFault& fault) {
        // Keeps the rule that a result with an error holds no calls, so a script is never played
        // in part.
        result.calls.clear();
        result.error = describe(fault.at, fault.reason);
    } catch (const std::exception& e) {
        // Only allocation can fail here; the file is refused all the same.
        result.calls.clear();
        result.error = describe({}, std::string("the script could not be read: ") + e.what());
    }
    return result;
}

}  // namespace app
