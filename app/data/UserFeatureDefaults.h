// The defaults of the player record's feature groups (UserSigns, UserBvRecord,
// UserSocialRecords, UserScratchRecords). Their members interleave in the
// order earlier saves had, so one list keeps them, and a fresh record lists
// its members as those saves did.
#pragma once

#include "engine/Value.h"

namespace app {

/// The encoded Bv members at their defaults.
void addFeatureEncodedDefaults(engine::Value& members);
/// The other members of the feature groups at their defaults.
void addFeatureDefaults(engine::Value& members);

}  // namespace app
