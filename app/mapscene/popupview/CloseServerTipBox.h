// The world map's notice that a test event ends: a fixed message under two
// pictures, and one button that closes it.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app::mapscene {

class CloseServerTipBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.mapscene.popupview.CloseServerTipBox";
    static constexpr const char* TITLE = "CloseServerTipBox_00001";
    static constexpr const char* MESSAGE = "CloseServerTipBox_00002";
    static constexpr const char* BUTTON = "CloseServerTipBox_00003";

    static std::shared_ptr<CloseServerTipBox> create();

private:
    void build();
};

}  // namespace app::mapscene
