/*
 * Turns a drama's raw talk text into rich text markup. The text gets a base font, colour tags
 * become font elements, and the shop and pig names go in last, so no tag replacement ever touches
 * a name.
 */
#include "app/garden/DramaTalkText.h"

#include <regex>
#include <string_view>

#include "app/data/UserData.h"
#include "app/utils/RichTextEx.h"
#include "app/utils/utils.h"

namespace app {

namespace {

constexpr const char* TEXT_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#4F1207'>";
constexpr const char* NAME_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#1a7dba'> ";

// Closes the font around the mark, writes the name in its own font and reopens the base font, so
// the closing tag at the end of the text still has a partner. The name is encoded so that its
// characters are not read as markup.
std::string nameMarkup(const std::string& name) {
    return std::string("</font>") + NAME_FONT + RichTextEx::htmlEncode(name) + "</font>" + TEXT_FONT;
}

// One pass, so that a name is never searched for the other name's mark.
std::string insertNames(const std::string& text, const std::string& shopName, const std::string& pigName) {
    static constexpr std::string_view SHOP = "%sshopname";
    static constexpr std::string_view PIG = "%spigname";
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
            // Any other %s stays as written. Stepping over its two characters keeps the loop
            // moving forward.
            out += "%s";
            at = mark + 2;
        }
    }
    // Copies what follows the last mark, or the whole text when it has none.
    if (at < text.size()) out.append(text, at, std::string::npos);
    return out;
}

bool isColour(const std::string& text) {
    // regex_match needs the whole string to fit: #1a7dba passes, while #fff or a colour with a
    // trailing quote fails.
    static const std::regex colour("#[0-9a-fA-F]{6}");
    return std::regex_match(text, colour);
}

}  // namespace

std::string handleTalkText(const std::string& text, const GardenJson& birds, const std::string& shopName,
                           const std::string& pigName) {
    std::string out = text;
    // Text that already brings a font face is not wrapped again. The test must come before the
    // names, whose markup contains a font face too.
    if (out.find("<font face=") == std::string::npos) out = TEXT_FONT + out + "</font>";
    // C1 is replaced before the bird tags, so a bird with the font_tag C1 would find nothing left
    // to colour.
    out = utils::replaceAll(out, "<C1>", "<font color='#436802'> ");
    out = utils::replaceAll(out, "<#C1>", "</font>");
    out = utils::replaceAll(out, "<C#1>", "</font>");
    if (birds.is_object()) {
        for (const auto& bird : birds) {
            if (!bird.is_object()) continue;
            const std::string tag = bird.value("font_tag", std::string());
            const std::string colour = bird.value("font_color", std::string());
            // The colour goes into an attribute: quoted, and only a colour.
            if (tag.empty() || !isColour(colour)) continue;
            out = utils::replaceAll(out, "<" + tag + ">", "<font color='" + colour + "'> ");
            out = utils::replaceAll(out, "<#" + tag + ">", "</font> ");
        }
    }
    return insertNames(out, shopName, pigName);
}

std::string handleTalkText(const std::string& text) {
    const GardenManager* garden = GardenManager::getInstance();
    const UserData& user = UserData::getInstance();
    // Without a garden the bird list is empty: bird tags stay in the text as written, while the
    // base font, C1 and the names still apply.
    return handleTalkText(text, garden ? garden->birds() : GardenJson::object(), user.getShopName(),
                          user.getPigName());
}

}  // namespace app
