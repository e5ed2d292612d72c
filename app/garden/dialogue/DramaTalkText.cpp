/*
 * Turns dialogue text into font markup, whole or bit by bit. handleTalkText() rewrites a text at
 * once by replacing its tags and marks. typeText() reveals plain characters on a label, while
 * typeRichText() has splitTypedText() cut the markup into characters that carry their font tags,
 * and typedMarkup() build closed markup for those shown so far. A typing run keeps its state in a
 * shared struct that the next delayed action holds, and it refers to its node weakly, so it ends
 * when the node is gone.
 */
#include "app/garden/dialogue/DramaTalkText.h"

#include <algorithm>
#include <regex>
#include <string_view>

#include "app/data/UserData.h"
#include "app/utils/RichTextEx.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/Label.h"
#include "engine/actions/Sequence.h"
#include "engine/Utf8.h"

namespace app {

namespace {

// Also the bottom entry of the font stack in splitTypedText().
constexpr const char* TEXT_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#4F1207'>";
constexpr const char* NAME_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#1a7dba'> ";
constexpr const char* TYPED_NAME_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#1a7dba'>";
// Both marks begin with "%s", which insertNames() searches for before it tells them apart.
constexpr std::string_view SHOP_MARK = "%sshopname";
constexpr std::string_view PIG_MARK = "%spigname";
constexpr float SHORT_PAUSE_SEC = 0.1f;  // at each "$"
constexpr float LONG_PAUSE_SEC = 1.f;    // at each "&"

// Expects a font to be open: closes it, writes the name in its own font and opens the base font,
// so the tags stay balanced. Text after a name is therefore in the base colour, even where the
// name stood inside a speaker's colour.
std::string nameMarkup(const std::string& name) {
    return std::string("</font>") + NAME_FONT + RichTextEx::htmlEncode(name) + "</font>" + TEXT_FONT;
}

// One pass, so that a name is never searched for the other name's mark.
std::string insertNames(const std::string& text, const std::string& shopName, const std::string& pigName) {
    static constexpr std::string_view SHOP = SHOP_MARK;
    static constexpr std::string_view PIG = PIG_MARK;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t mark = text.find("%s", at);
        if (mark == std::string::npos) break;
        out.append(text, at, mark - at);
        const std::string_view rest = std::string_view(text).substr(mark);
        if (rest.starts_with(SHOP)) {
            out += nameMarkup(shopName);
            at = mark + SHOP.size();
        } else if (rest.starts_with(PIG)) {
            out += nameMarkup(pigName);
            at = mark + PIG.size();
        } else {
            // A "%s" that begins neither mark is plain text: it is kept and the search goes on
            // behind it, so in "%s%sshopname" the shop's mark is still found.
            out += "%s";
            at = mark + 2;
        }
    }
    if (at < text.size()) out.append(text, at, std::string::npos);
    return out;
}

/// Runs `next` on `runner` after `delaySec`; nothing once the runner is gone.
void after(const std::shared_ptr<engine::Node>& runner, float delaySec, std::function<void()> next) {
    // A negative delay counts as none.
    runner->runAction(engine::Sequence::create(engine::DelayTime::create(std::max(0.f, delaySec)),
                                               engine::CallFunc::create(std::move(next))));
}

// The label's waiting action holds this struct, so a strong pointer back to the label would let
// the two keep each other alive.
struct PlainTyping {
    std::weak_ptr<engine::Label> label;
    std::vector<std::string> chars;
    size_t shown = 0;
    float intervalSec = 0;
    std::function<void()> done;
};

// Needs at least one character left, as the count goes up before the text is built from it. "abc"
// at 0.1 s shows "a", "ab" and "abc" after about 0.1, 0.2 and 0.3 s, and `done` runs in the same
// call as the last one.
void typeNextChar(const std::shared_ptr<PlainTyping>& typing) {
    auto label = typing->label.lock();
    if (!label) return;
    ++typing->shown;
    std::string text;
    for (size_t i = 0; i < typing->shown; ++i) text += typing->chars[i];
    label->setString(text);
    if (typing->shown >= typing->chars.size()) {
        if (typing->done) typing->done();
        return;
    }
    after(label, typing->intervalSec, [typing] { typeNextChar(typing); });
}

struct RichTyping {
    std::weak_ptr<engine::Node> runner;
    std::vector<TypedPiece> pieces;
    size_t next = 0;   // the next piece to reveal
    size_t shown = 0;  // characters shown
    float intervalSec = 0;
    std::function<void(const std::string&)> show;
    std::function<void()> done;
};

// One step reveals up to TYPED_CHARS_PER_STEP characters and is cut short by a pause. "ab$cdef"
// shows "ab" and waits 0.1 s, shows "abcde" and waits intervalSec, then shows everything and calls
// `done`.
void typeNextChars(const std::shared_ptr<RichTyping>& typing) {
    auto runner = typing->runner.lock();
    if (!runner) return;
    float wait = typing->intervalSec;
    // A pause right after the characters shown holds them that long.
    for (int revealed = 0; typing->next < typing->pieces.size();) {
        const TypedPiece& piece = typing->pieces[typing->next];
        // Tested before the character limit, so a pause behind exactly three characters still
        // belongs to this step: "abc$d" waits 0.1 s in place of intervalSec, not on top of it.
        if (piece.text.empty()) {
            wait = piece.pauseSec;
            ++typing->next;
            break;
        }
        if (revealed == TYPED_CHARS_PER_STEP) break;
        ++typing->next;
        ++typing->shown;
        ++revealed;
    }
    // `show` gets the markup from the first character on, not just the new part, so it has to
    // replace what it drew before.
    if (typing->show) typing->show(typedMarkup(typing->pieces, typing->shown));
    if (typing->next >= typing->pieces.size()) {
        if (typing->done) typing->done();
        return;
    }
    after(runner, wait, [typing] { typeNextChars(typing); });
}

// The whole string has to match: "#436802" passes, "#fff" and an empty string do not.
bool isColour(const std::string& text) {
    static const std::regex colour("#[0-9a-fA-F]{6}");
    return std::regex_match(text, colour);
}

}  // namespace

std::string handleTalkText(const std::string& text, const GardenJson& birds, const std::string& shopName,
                           const std::string& pigName) {
    std::string out = text;
    // A text that brings its own font face is not wrapped a second time.
    if (out.find("<font face=") == std::string::npos) out = TEXT_FONT + out + "</font>";
    // Runs before the speakers' tags, so a record whose font_tag is "C1" finds nothing left to
    // replace.
    out = utils::replaceAll(out, "<C1>", "<font color='#436802'> ");
    out = utils::replaceAll(out, "<#C1>", "</font>");
    out = utils::replaceAll(out, "<C#1>", "</font>");
    if (birds.is_object()) {
        for (const auto& bird : birds) {
            if (!bird.is_object()) continue;
            // With font_tag "B2" and font_color "#112233", "<B2>" becomes "<font color='#112233'>
            // " and "<#B2>" becomes "</font> ". A record lacking either key is skipped.
            const std::string tag = bird.value("font_tag", std::string());
            const std::string colour = bird.value("font_color", std::string());
            // The colour goes into an attribute: quoted, and only a colour.
            if (tag.empty() || !isColour(colour)) continue;
            out = utils::replaceAll(out, "<" + tag + ">", "<font color='" + colour + "'> ");
            out = utils::replaceAll(out, "<#" + tag + ">", "</font> ");
        }
    }
    // Done last, so the tag replacements above work on the story's text and not on what the player
    // typed.
    return insertNames(out, shopName, pigName);
}

std::string handleTalkText(const std::string& text) {
    // Without a garden the speakers' tags stay in the text; the C1 tags and the names are still
    // handled.
    const GardenManager* garden = GardenManager::getInstance();
    const UserData& user = UserData::getInstance();
    return handleTalkText(text, garden ? garden->birds() : GardenJson::object(), user.getShopName(),
                          user.getPigName());
}

// The first character comes after one interval, not at once. Without a label `done` is not called;
// for an empty text it is called before this returns.
void typeText(const std::shared_ptr<engine::Label>& label, const std::string& text, float intervalSec,
              std::function<void()> done) {
    if (!label) return;
    label->setString("");
    auto typing = std::make_shared<PlainTyping>();
    typing->label = label;
    // Split by UTF-8 character, so that no step shows part of one.
    typing->chars = engine::utf8::split(text);
    typing->intervalSec = intervalSec;
    typing->done = std::move(done);
    if (typing->chars.empty()) {
        if (typing->done) typing->done();
        return;
    }
    after(label, intervalSec, [typing] { typeNextChar(typing); });
}

std::vector<TypedPiece> splitTypedText(const std::string& markup, const std::string& shopName,
                                       const std::string& pigName) {
    std::vector<TypedPiece> pieces;
    // The stack of open fonts. Its first entry is not popped, so each character has at least one
    // tag and a surplus "</font>" has no effect.
    std::vector<std::string> fonts{TEXT_FONT};
    auto inForce = [&fonts] {
        std::string tags;
        for (const auto& font : fonts) tags += font;
        return tags;
    };
    // Names do not pass the tag and pause checks below: a "$" or "<" in a name is shown as a
    // character.
    auto addName = [&](const std::string& name) {
        for (const auto& ch : engine::utf8::split(name))
            pieces.push_back({TYPED_NAME_FONT, RichTextEx::htmlEncode(ch), 1, 0.f});
        fonts = {TEXT_FONT};  // the text goes on in its own colour
    };
    size_t at = 0;
    while (at < markup.size()) {
        const std::string_view rest = std::string_view(markup).substr(at);
        if (rest.front() == '<') {
            const size_t end = rest.find('>');
            // A "<" with no ">" behind it falls through and is typed as an escaped character.
            if (end != std::string_view::npos) {
                const std::string_view tag = rest.substr(0, end + 1);
                if (tag.starts_with("</font")) {
                    if (fonts.size() > 1) fonts.pop_back();
                } else if (tag.starts_with("<font") && fonts.size() < static_cast<size_t>(MAX_FONT_DEPTH)) {
                    fonts.emplace_back(tag);
                }
                at += end + 1;
                continue;
            }
        }
        if (rest.starts_with(SHOP_MARK)) {
            addName(shopName);
            at += SHOP_MARK.size();
            continue;
        }
        if (rest.starts_with(PIG_MARK)) {
            addName(pigName);
            at += PIG_MARK.size();
            continue;
        }
        if (rest.front() == '$' || rest.front() == '&') {
            pieces.push_back({"", "", 0, rest.front() == '$' ? SHORT_PAUSE_SEC : LONG_PAUSE_SEC});
            ++at;
            continue;
        }
        // The length is read from the character's first byte; the minimum keeps one cut off at the
        // end of the text from reaching past it.
        const size_t length = std::min(engine::utf8::charLength(static_cast<unsigned char>(rest.front())), rest.size());
        pieces.push_back({inForce(), RichTextEx::htmlEncode(std::string(rest.substr(0, length))),
                          static_cast<int>(fonts.size()), 0.f});
        at += length;
    }
    return pieces;
}

// Neighbours with equal markup share one run, and each run closes as many fonts as its depth says,
// so depth must match the tags in the markup. For "a" and "b" at depth 1 and "c" at depth 2, a
// count of 3 gives the base tag, "ab", one "</font>", then both tags, "c" and two "</font>". A
// count beyond the end gives the whole text.
std::string typedMarkup(const std::vector<TypedPiece>& pieces, size_t count) {
    std::string out;
    const TypedPiece* open = nullptr;  // the run being written
    auto close = [&] {
        if (!open) return;
        for (int i = 0; i < open->depth; ++i) out += "</font>";
        open = nullptr;
    };
    for (const TypedPiece& piece : pieces) {
        if (count == 0) break;
        // A pause uses up none of `count` and does not break a run.
        if (piece.text.empty()) continue;
        if (!open || open->markup != piece.markup) {
            close();
            out += piece.markup;
            open = &piece;
        }
        out += piece.text;
        --count;
    }
    close();
    return out;
}

void typeRichText(const std::shared_ptr<engine::Node>& runner, const std::string& markup, float intervalSec,
                  std::function<void(const std::string& markup)> show, std::function<void()> done) {
    if (!runner) return;
    // The names are read once, here, so a change during the typing does not show in it.
    const UserData& user = UserData::getInstance();
    auto typing = std::make_shared<RichTyping>();
    typing->runner = runner;
    typing->pieces = splitTypedText(markup, user.getShopName(), user.getPigName());
    typing->intervalSec = intervalSec;
    typing->show = std::move(show);
    typing->done = std::move(done);
    // With nothing to type, `show` still gets an empty markup, and `done` runs before this
    // returns.
    if (typing->pieces.empty()) {
        if (typing->show) typing->show("");
        if (typing->done) typing->done();
        return;
    }
    after(runner, intervalSec, [typing] { typeNextChars(typing); });
}

}  // namespace app
