// The headless fixture of the native layer: the engine's fixture, with the
// native layer's process-wide services (HTTP workers, unzip, skeletons, the
// debug console, sound, the stand-in store, the publisher SDK, the device and
// the configuration) dropped before and after each test.
#pragma once

#include "tests/support/engine/EngineTest.h"

namespace testing_support {

class VelkTest : public EngineTest {
protected:
    void resetLayerServices() override;
};

}  // namespace testing_support
