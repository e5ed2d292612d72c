// The panic cut-in: ten speech bubbles pop up one after another and fly off the
// screen; it ends by itself after 11.5 s.
#pragma once

#include "app/common/CutInLayer.h"

namespace app {

class BubbleEffect : public CutInLayer {
public:
    static constexpr float DURATION_SEC = 11.5f;

private:
    void build() override;
};

}  // namespace app
