/*
 * Shows a caller's title and message, or the defaults, above one OK button. create() keeps the
 * whole parameter value in the box before build() runs, since build() reads the texts from it and
 * onClose() later reads the callback from it.
 */
#include "app/common/popupview/UnknownErrorBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"

namespace app {

std::shared_ptr<UnknownErrorBox> UnknownErrorBox::create(const engine::Value& params) {
    auto box = std::make_shared<UnknownErrorBox>();
    box->m_params = params;
    box->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    box->build();
    return box;
}

void UnknownErrorBox::build() {
    const engine::Value& title = m_params.get("title");
    const engine::Value& content = m_params.get("content");

    // Only nil selects the default, here and for the content below; an empty string is not
    // replaced.
    auto titleLabel = utils::labelParams(title.isNil() ? DEFAULT_TITLE : title.asString(), 60.f, COLOR_TITLE);
    addTitlePlate(*this, titleLabel);

    addBoxText(bg, {.text = content.isNil() ? DEFAULT_CONTENT : content.asString(),
                    .size = 50.f,
                    .position = {nodeSize.width / 2.f, nodeSize.height / 2.f},
                    .maxWidth = nodeSize.width * 0.8f});

    std::weak_ptr<UnknownErrorBox> weak = std::static_pointer_cast<UnknownErrorBox>(getSharedPtr());
    m_ok = createButton(bg, "#btn_green.png", {nodeSize.width / 2.f, 90.f}, [weak] {
        // self holds the box through the whole call, which still reads m_params after the base
        // close has run.
        if (auto self = weak.lock()) self->onClose();
    }, 10);
    m_ok->setName("ok");
    setButtonText(*m_ok, Language::getLocalString("Common_ok"), {.size = 40.f, .shadow = SHADOW_COLOR_GREEN});
}

void UnknownErrorBox::onClose() {
    // Tested ahead of the base close, so a repeated call cannot run the callback again.
    if (isClose) return;
    NewBox::onClose();
    PopupCallbacks::call(m_params.get("callBack"));
}

}  // namespace app
