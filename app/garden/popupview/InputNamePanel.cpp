/*
 * Takes a name for one of three uses and hands it to the opener. build() picks the prompt, the
 * length limit and the preset from the `type` parameter, and blocks the back key until onClose.
 * Each finished edit either stores the stripped text in `m_inputName` or clears both it and the
 * field; onOk reads only `m_inputName`. The popup stays open after OK when there is a callback,
 * since the opener closes it through the handle.
 */
#include "app/garden/popupview/InputNamePanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/UIButton.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/utils.h"
#include "engine/ui/EditBox.h"

namespace app {

namespace {

constexpr float FIELD_WIDTH = 600.f;
constexpr float FIELD_HEIGHT = 80.f;
constexpr float FIELD_FONT_SIZE = 44.f;

/// A stored name reads "???" while unset: the field starts empty then.
std::string presetOf(const std::string& stored) { return stored == "???" ? "" : stored; }

}  // namespace

std::shared_ptr<InputNamePanel> InputNamePanel::create(const engine::Value& params) {
    auto panel = std::make_shared<InputNamePanel>();
    panel->m_params = params;
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    // build() calls getSharedPtr, so it has to run after make_shared and not from a constructor.
    panel->build();
    return panel;
}

// Walks whole UTF-8 characters instead of bytes, so the bytes of a multi-byte character are not
// mistaken for white space and are copied together. "a b" gives "ab"; a text of spaces alone gives
// an empty string.
std::string InputNamePanel::withoutWhitespace(const std::string& text) {
    std::string out;
    for (const std::string& character : utils::stringToTable(text)) {
        if (character.size() == 1 && std::string(" \t\n\r\v\f").find(character[0]) != std::string::npos) continue;
        if (character == "\u00a0" || character == "\u3000") continue;  // no-break and full-width spaces
        out += character;
    }
    return out;
}

int InputNamePanel::characterCount(const std::string& text) {
    return static_cast<int>(utils::stringToTable(text).size());
}

void InputNamePanel::build() {
    UserData& user = UserData::getInstance();
    // Paired with the setStopBack(false) in onClose; a way of closing that skipped onClose would
    // leave the back key blocked.
    user.setStopBack(true);
    if (menu) menu->setVisible(false);

    const engine::Value& type = m_params.get("type");
    const std::string typeName = type.isNil() ? "ShopName" : type.asString();
    std::string preset;
    if (typeName == "ShopName") {
        m_type = Type::ShopName, m_typeKey = "InputName_0002", m_maxLen = 6;
        preset = presetOf(user.getShopName());
    } else if (typeName == "PigName") {
        m_type = Type::PigName, m_typeKey = "InputName_0003", m_maxLen = 12;
        preset = presetOf(user.getPigName());
    } else {
        m_type = Type::UserName, m_typeKey = "InputName_0001", m_maxLen = 12;
        preset = presetOf(user.getPigName());
    }
    // The preset is taken as it is stored, so OK works without an edit; onOk counts the characters
    // again because this value has not passed onEditingEnded.
    m_inputName = preset;

    addTitlePlate(*this, shadowedTitle(Language::getLocalString(m_typeKey)));

    m_field = engine::EditBox::create({FIELD_WIDTH, FIELD_HEIGHT}, "#input_bg.png");
    m_field->setPosition(nodeSize.width / 2, nodeSize.height / 2 + 20);
    m_field->setFont(utils::getLanFont(), FIELD_FONT_SIZE);
    // The field's own limit is wider than the shop name's 6: "ab cd ef" is 8 characters typed but
    // 6 counted, and passes, while "abcdefgh" can be typed and is refused when the edit ends.
    m_field->setMaxLength(FIELD_MAX_CHARS);
    m_field->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
    m_field->setPlaceHolder(Language::getLocalString(m_typeKey));
    m_field->setText(preset);
    // The field, the button and the timer call back through a weak pointer, so none of them keeps
    // the panel alive or reaches it after it is gone.
    std::weak_ptr<InputNamePanel> weak = std::static_pointer_cast<InputNamePanel>(getSharedPtr());
    m_field->setEventCallback([weak](engine::EditBox::EventType event, engine::EditBox*) {
        auto self = weak.lock();
        if (!self) return;
        if (event == engine::EditBox::EventType::BEGAN) self->onEditingBegan();
        if (event == engine::EditBox::EventType::ENDED) self->onEditingEnded();
    });
    bg->addChild(m_field, 5);

    m_ok = createButton(bg, "#btn_green.png", {nodeSize.width / 2, 90.f}, [weak] {
        if (auto self = weak.lock()) self->onOk();
    }, 10);
    m_ok->setName("ok");
    setButtonText(*m_ok, Language::getLocalString("Common_ok"), {.size = 40.f});

    m_closeHandle = PopupCallbacks::wrap([weak] {
        if (auto self = weak.lock()) self->onClose();
    });
    // The keyboard opens by itself, as if the field had been tapped.
    scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->m_field->openKeyboard();
        },
        KEYBOARD_DELAY_SEC, "openKeyboard");
}

// The field is emptied because a placeholder shows only while there is no text.
void InputNamePanel::reject(const char* promptKey) {
    m_field->setText("");
    m_field->setPlaceholderFontSize(PROMPT_ALERT_FONT_SIZE);
    m_field->setPlaceHolder(Language::getLocalString(promptKey));
}

void InputNamePanel::onEditingBegan() {
    const int count = characterCount(withoutWhitespace(m_field->getText()));
    // After a refusal the field is empty and shows the alert text; starting the next edit brings
    // the usual prompt back.
    if (count > m_maxLen || count == 0) m_field->setPlaceHolder(Language::getLocalString(m_typeKey));
}

void InputNamePanel::onEditingEnded() {
    const std::string name = withoutWhitespace(m_field->getText());
    const int count = characterCount(name);
    if (count > m_maxLen || count == 0) {
        // Dropping the old name keeps OK from sending an earlier entry after the player has seen
        // this one refused.
        m_inputName.reset();
        reject(count == 0 ? "InputName_0005" : "InputName_0004");
        return;
    }
    m_inputName = name;
    m_ok->setVisible(true);
}

void InputNamePanel::onOk() {
    // A tap while the popup closes would hand the name over a second time.
    if (!m_inputName || isClose) return;
    // This matters for an unedited preset: an unset name gives 0 characters and the empty-name
    // prompt.
    const int count = characterCount(*m_inputName);
    if (count < 1 || count > m_maxLen) {
        reject(count == 0 ? "InputName_0005" : "InputName_0004");
        return;
    }
    const engine::Value& cb = m_params.get("cb");
    if (!PopupCallbacks::isCallback(cb)) {
        onClose();
        return;
    }
    engine::Value entry = engine::Value::table();
    entry.set("name", *m_inputName);
    entry.set("close", m_closeHandle);
    PopupCallbacks::call(cb, entry);
}

void InputNamePanel::onClose() {
    // The opener's handle and other closers may both arrive here; the second call must not release
    // the back key again or repeat the base close.
    if (isClose) return;
    UserData::getInstance().setStopBack(false);
    NewBox::onClose();
}

}  // namespace app
