// The picture-strip cut-in: three strips slide to the left; it ends by itself
// after 2.4 s. No story uses it in this build.
#pragma once

#include "app/common/CutInLayer.h"

namespace app {

class AnimationEffect : public CutInLayer {
public:
    static constexpr float DURATION_SEC = 2.4f;

private:
    void build() override;
};

}  // namespace app
