/*
 * Holds the player record in use, which is never null; a reference from playerRecord() must not be
 * kept across a setPlayerRecord call.
 */
#include "app/SceneRecord.h"

namespace app {

namespace {
std::shared_ptr<PlayerRecordLink>& current() {
    static std::shared_ptr<PlayerRecordLink> record = std::make_shared<LocalPlayerRecord>();
    return record;
}
}  // namespace

PlayerRecordLink& playerRecord() { return *current(); }

void setPlayerRecord(std::shared_ptr<PlayerRecordLink> record) {
    current() = record ? std::move(record) : std::make_shared<LocalPlayerRecord>();
}

}  // namespace app
