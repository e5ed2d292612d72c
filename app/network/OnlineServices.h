// Plugs the online layer into the hooks the player record and the friends data
// offer (their reports 9401, 9402, 9501, 9601, the catch-up request, the
// scores and the server-command log). Called once at start and by tests.
#pragma once

namespace app::network {

void installOnlineServices();
/// Unplugs them again (tests).
void removeOnlineServices();

}  // namespace app::network
