// The profile the settings popup opens: the shop's name and the pig's name
// ("???" while unset) on two plates, each under its picture with its caption.
// The names cannot be changed here; the only control is the close button,
// whose return chain reopens the settings popup.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class EditProfilePanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.EditProfilePanel";
    static constexpr const char* NAME_FONT = "fonts/Microsoft_Yahei.ttf";

    static std::shared_ptr<EditProfilePanel> create(const engine::Value& params);

private:
    void build();
    void addPlate(float x, const char* picture, const char* captionKey, const std::string& name,
                  const std::string& nodeName);
};

}  // namespace app
