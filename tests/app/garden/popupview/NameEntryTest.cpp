/*
 * Drives the popups that ask for a name, and the profile that shows the names, through their edit
 * fields. The fixture opens the main entry with a callback that appends each accepted name to
 * `names` and stores the function that closes the popup in `close`. Text goes in through type(),
 * which also ends the editing, and onOk() or a tap on the OK button then submits it. With a
 * callback the popup stays open after an accepted name until `close` or onClose() is called, so
 * tests that reopen it close it first and let the animation finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/EditProfilePanel.h"
#include "app/garden/popupview/InputBirdNamePanel.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/language/Language.h"
#include "engine/ui/EditBox.h"
#include "tests/support/app/BoxTest.h"

namespace {

using app::InputNamePanel;
using app::Language;
using app::PopupCallbacks;

class NameEntryTest : public testing_support::BoxTest {
protected:
    /// Opens the name entry of `type` ("" for none) whose callback records each name.
    std::shared_ptr<InputNamePanel> openEntry(const std::string& type, bool withCallback = true) {
        engine::Value params = engine::Value::table();
        // An empty `type` is left out of the params altogether, which is how the fallback to the
        // shop name is reached.
        if (!type.empty()) params.set("type", type);
        if (withCallback)
            params.set("cb", PopupCallbacks::wrapWithArgument([this](const engine::Value& entry) {
                           names.push_back(entry.get("name").asString());
                           // Kept so that a test can play the opener's part and decide when the
                           // popup goes.
                           close = entry.get("close");
                       }));
        auto panel = open<InputNamePanel>(InputNamePanel::MODULE, params);
        advance(0.3f);  // the open animation; the keyboard opened at 0.1 s
        return panel;
    }
    /// Replaces the field's text as typed and ends the editing.
    static void type(const std::shared_ptr<engine::EditBox>& field, const std::string& text) {
        // The main entry opens its keyboard by itself, the second one does not; this serves both.
        if (!field->isEditing()) field->openKeyboard();
        // Removes a preset or an earlier entry, so that the inserted text stands alone.
        field->setText("");
        field->insertText(text);
        // The entry is judged when editing ends: in the second popup this is what shows or hides
        // the OK button.
        field->closeKeyboard();
    }
    std::vector<std::string> names;
    engine::Value close;
};

TEST_F(NameEntryTest, EntriesLoseTheirWhitespaceAndMustFitTheTypesLimit) {
    struct Case {
        const char* type;
        std::string typed;
        std::string accepted;  // "" when rejected
        const char* prompt;    // the prompt after a rejection
    };
    // Whitespace is dropped before counting, inside the text too: "abcd efgh" becomes 8 letters
    // and fails the shop name's limit of 6, while " abcd" passes with 4. Characters count, not
    // bytes: six Chinese characters take 18 bytes and still fit. Too long gives InputName_0004,
    // nothing left gives InputName_0005.
    const std::vector<Case> cases = {
        {"ShopName", "abcd efgh", "", "InputName_0004"},
        {"ShopName", " abcd", "abcd", nullptr},
        {"ShopName", "花店花店花店", "花店花店花店", nullptr},
        {"ShopName", "花店花店花店花", "", "InputName_0004"},
        {"ShopName", "ééééé\té", "éééééé", nullptr},
        {"PigName", "abcdefghijkl", "abcdefghijkl", nullptr},
        {"PigName", "abcdefghijklm", "abcdefghijkl", nullptr},  // the field takes no 13th
        {"PigName", "   ", "", "InputName_0005"},
        {"UserName", "abcdefghij", "abcdefghij", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.typed + "'");
        names.clear();
        auto panel = openEntry(c.type);
        ASSERT_TRUE(panel);
        type(panel->getField(), c.typed);
        panel->onOk();
        if (c.prompt) {
            EXPECT_TRUE(names.empty());
            // A rejection leaves no accepted name, empties the field and shows its reason as the
            // placeholder, where it stays readable until the player types.
            EXPECT_FALSE(panel->getInputName());
            EXPECT_EQ(panel->getField()->getText(), "");
            EXPECT_EQ(panel->getField()->getPlaceHolder(), Language::getLocalString(c.prompt));
        } else {
            EXPECT_EQ(names, std::vector<std::string>{c.accepted});
        }
        // An accepted name does not close the popup when there is a callback, so it is closed here
        // before the next case opens another.
        panel->onClose();
        advance(0.5f);
    }
}

TEST_F(NameEntryTest, ThePresetCountsUntilThePlayerEdits) {
    auto panel = openEntry("");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getType(), InputNamePanel::Type::ShopName);
    EXPECT_EQ(panel->getMaxLen(), 6);
    EXPECT_TRUE(panel->getField()->isEditing());  // opened by itself
    EXPECT_EQ(panel->getField()->getText(), "");  // "???" presets nothing
    panel->onOk();
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(panel->getField()->getPlaceHolder(), Language::getLocalString("InputName_0005"));
    panel->onClose();
    advance(0.5f);

    // Both names are set so that the preset shows which one a type reads.
    app::UserData::getInstance().setShopName("Rosa");
    app::UserData::getInstance().setPigName("Tuffy");
    panel = openEntry("ShopName");
    EXPECT_EQ(panel->getField()->getText(), "Rosa");
    // Submitted without any editing: the preset itself counts as the entry.
    panel->onOk();
    EXPECT_EQ(names, std::vector<std::string>{"Rosa"});
    panel->onClose();
    advance(0.5f);

    // "Nickname" ends up as the UserName type, with a limit of 12 and the pig name as its preset.
    auto user = openEntry("Nickname");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getType(), InputNamePanel::Type::UserName);
    EXPECT_EQ(user->getMaxLen(), 12);
    EXPECT_EQ(user->getField()->getText(), "Tuffy");
}

TEST_F(NameEntryTest, TheOpenerClosesThePopupAndTheBackKeyWaitsMeanwhile) {
    auto panel = openEntry("PigName");
    EXPECT_TRUE(app::UserData::getInstance().isStopBack());
    type(panel->getField(), "abcdefghijklmnopq");
    // An empty entry after a usable one: OK must go by the latest entry and not fall back to the
    // earlier text.
    type(panel->getField(), "");
    panel->onOk();  // the last entry was rejected: nothing
    EXPECT_TRUE(names.empty());
    type(panel->getField(), "Tuffy");
    tapButton(*panel->getOkButton());
    ASSERT_EQ(names.size(), 1u);
    advance(1.f);
    EXPECT_EQ(opened<InputNamePanel>(InputNamePanel::MODULE), panel);  // still open: the opener decides
    // The opener's answer; with the popup gone, the back key is released again.
    ASSERT_TRUE(PopupCallbacks::call(close));
    advance(1.f);
    EXPECT_FALSE(app::UserData::getInstance().isStopBack());
    EXPECT_FALSE(panel->getParent());

    // With no callback there is no opener to decide, so an accepted name closes the popup by
    // itself.
    auto plain = openEntry("PigName", false);
    ASSERT_TRUE(plain);
    type(plain->getField(), "Tuffy");
    plain->onOk();
    advance(1.f);
    EXPECT_FALSE(plain->getParent());
}

TEST_F(NameEntryTest, TheSecondNamePopupCountsBytesAndAcceptsOnce) {
    std::vector<std::string> got;
    engine::Value params = engine::Value::table();
    params.set("cb", PopupCallbacks::wrapWithArgument([&](const engine::Value& entry) {
                   got.push_back(entry.get("name").asString());
               }));
    auto panel = open<app::InputBirdNamePanel>(app::InputBirdNamePanel::MODULE, params);
    ASSERT_TRUE(panel);
    advance(0.3f);
    // Unlike the main entry, this popup leaves the back key alone, opens no keyboard, and hides OK
    // until an entry fits.
    EXPECT_FALSE(app::UserData::getInstance().isStopBack());
    EXPECT_FALSE(panel->getField()->isEditing());
    EXPECT_FALSE(panel->getOkButton()->isVisible());
    // Five characters of 3 bytes each are too long here, although five would fit every type of the
    // main entry by its character count.
    type(panel->getField(), "花店花店花");  // 15 bytes
    EXPECT_FALSE(panel->getOkButton()->isVisible());
    EXPECT_EQ(panel->getField()->getPlaceHolder(), Language::getLocalString("InputName_0005"));
    type(panel->getField(), "花店花店");  // 12 bytes
    EXPECT_TRUE(panel->getOkButton()->isVisible());
    panel->onOk();
    // The second press must not deliver the name again.
    panel->onOk();
    EXPECT_EQ(got, std::vector<std::string>{"花店花店"});
}

TEST_F(NameEntryTest, TheProfileShowsBothNames) {
    app::UserData::getInstance().setShopName("Rosa");
    auto panel = open<app::EditProfilePanel>(app::EditProfilePanel::MODULE);
    ASSERT_TRUE(panel);
    EXPECT_EQ(textBelow(panel, "shopName"), "Rosa");
    EXPECT_EQ(textBelow(panel, "pigName"), "???");
}

}  // namespace
