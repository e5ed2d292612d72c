// The cake cut-in: a cake rises before a backdrop, five lights blink and a
// decoration sweeps across and fades. It does not end by itself: the dialogue
// removes it when it moves to its next step (DramaMgr::WriteAnimation).
#pragma once

#include "app/common/CutInLayer.h"

namespace app {

class CakeAnimation : public CutInLayer {
private:
    void build() override;
};

}  // namespace app
