// Where this run's game servers and cloud backend are. A host the configuration
// names ("servers.test.center", ...) is used as it stands. A host it leaves
// empty is the stand-in's that this run started, at the port it listens on
// (GameRunState::standInPort), or, without one, no server at all: an empty
// address, so that every request fails at once and nothing is sent. The game
// never signs in to a server it neither started nor was configured for.
#pragma once

#include <string>

namespace app::ServerHosts {

/// The stand-in's base address, "http://127.0.0.1:PORT"; "" when this run started none.
[[nodiscard]] std::string standInBase();
/// The base address of `role` ("center" with its "/v1", "log", "cloud") of the server set
/// `serverType` (0 the test hosts, any other the production hosts).
[[nodiscard]] std::string base(int serverType, const std::string& role);
/// The fixed zone of server set 2.
[[nodiscard]] std::string zoneTest();
/// Whether the address of `role` comes from this run (its stand-in, or none) rather than
/// from the configuration: a saved address of such a role is out of date at the next start.
[[nodiscard]] bool followsTheRun(int serverType, const std::string& role);
/// What a zone address this run's stand-in hands out is ("" without a stand-in).
[[nodiscard]] std::string runZone();

}  // namespace app::ServerHosts
