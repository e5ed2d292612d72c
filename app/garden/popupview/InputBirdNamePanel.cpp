/*
 * Takes a bird's name and hands it to the opener. build() lays out the field and a hidden OK
 * button; the field's end-of-edit event runs onEditingEnded, which stores an accepted name in
 * `m_name` and shows the button. onOk then passes that name to the opener together with a handle
 * for closing the popup.
 */
#include "app/garden/popupview/InputBirdNamePanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/ui/EditBox.h"

namespace app {

std::shared_ptr<InputBirdNamePanel> InputBirdNamePanel::create(const engine::Value& params) {
    auto panel = std::make_shared<InputBirdNamePanel>();
    panel->m_params = params;
    panel->initNewBox({.name = "", .bg = "#bg_birdname.png", .scaleFullScreen = false, .titlePos = {}});
    panel->build();
    return panel;
}

void InputBirdNamePanel::build() {
    if (menu) menu->setVisible(false);
    const float cx = nodeSize.width / 2;
    addPanelLabel(bg, "？？？", cx, nodeSize.height - 70, 50.f, BOX_COFFEE, "headline");
    addBoxSprite(bg, "#birdname_icon.png", "icon", {cx, nodeSize.height - 170});
    addPanelLabel(bg, Language::getLocalString("InputName_0003"), cx, nodeSize.height / 2 + 10, 30.f, BOX_COFFEE,
                  "prompt");
    auto hint = utils::labelParams(Language::getLocalString("InputName_0004"), 26.f, std::nullopt,
                                   {cx, nodeSize.height / 2 - 30}, bg);
    hint.font = utils::LATIN_FONT;
    hint.z = 2;
    utils::createLabel(hint)->setName("hint");

    m_field = engine::EditBox::create({500.f, 70.f}, "#input_bg.png");
    m_field->setPosition(cx, 180);
    m_field->setMaxLength(InputNamePanel::FIELD_MAX_CHARS);
    m_field->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
    m_field->setPlaceHolder(Language::getLocalString("InputName_0002"));
    // The panel owns the field and the button, so their callbacks hold it weakly; a strong pointer
    // would form a cycle and keep the panel alive.
    std::weak_ptr<InputBirdNamePanel> weak = std::static_pointer_cast<InputBirdNamePanel>(getSharedPtr());
    m_field->setEventCallback([weak](engine::EditBox::EventType event, engine::EditBox*) {
        auto self = weak.lock();
        if (self && event == engine::EditBox::EventType::ENDED) self->onEditingEnded();
    });
    bg->addChild(m_field, 5);

    m_ok = createButton(bg, "#btn_green.png", {cx, 80.f}, [weak] {
        if (auto self = weak.lock()) self->onOk();
    }, 10);
    setButtonText(*m_ok, Language::getLocalString("Common_ok"), {.size = 40.f});
    m_ok->setVisible(false);  // until the first valid entry
    // The opener decides when to close; a handle called after the panel is gone does nothing.
    m_closeHandle = PopupCallbacks::wrap([weak] {
        if (auto self = weak.lock()) self->onClose();
    });
}

void InputBirdNamePanel::onEditingEnded() {
    const std::string name = InputNamePanel::withoutWhitespace(m_field->getText());
    // The limit counts UTF-8 bytes after the whitespace is taken out: twelve Latin letters fit,
    // and so do four characters of three bytes each, but five of those make 15 and are refused.
    if (name.empty() || name.size() > MAX_BYTES) {
        m_field->setText("");
        m_field->setPlaceholderFontSize(12.f);
        m_field->setPlaceHolder(Language::getLocalString("InputName_0005"));
        return;
    }
    m_name = name;
    m_ok->setVisible(true);
}

void InputBirdNamePanel::onOk() {
    if (!m_name || m_name->size() > MAX_BYTES) return;
    engine::Value entry = engine::Value::table();
    entry.set("name", *m_name);
    entry.set("close", m_closeHandle);
    // Clearing comes before the call, so the callback already finds the name used up if it leads
    // back here.
    m_name.reset();  // a second tap waits for a new entry
    PopupCallbacks::call(m_params.get("cb"), entry);
}

}  // namespace app
