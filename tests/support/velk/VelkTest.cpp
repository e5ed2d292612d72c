/*
 * Drops the native layer's services one after another, unzip first and the configuration last. The
 * engine fixture calls this at both ends of a test, so each reset also runs when the test never
 * used that service.
 */
#include "tests/support/velk/VelkTest.h"

#include "velk/AsyncUnzip.h"
#include "velk/GameActivity.h"
#include "velk/GameConfig.h"
#include "velk/RODUZIVO.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"
#include "velk/StandInStore.h"
#include "velk/VelkDebug.h"
#include "velk/VelkDevice.h"

namespace testing_support {

void VelkTest::resetLayerServices() {
    // Workers stop before the director they post to goes.
    velk::AsyncUnzip::resetInstance();
    velk::SpineCache::resetInstance();
    velk::VelkDebug::getInstance().stop();
    velk::SoundPlayer::resetInstance();
    velk::StandInStore::reset();
    velk::RODUZIVO::reset();
    velk::VelkDevice::reset();
    velk::GameActivity::reset();
    velk::GameConfig::reset();
}

}  // namespace testing_support
