// The cloud-backend client the game plugs into its CloudBackend seam: each
// operation goes out through ServerManager.
#pragma once

#include <string>

#include "app/seams/CloudBackend.h"

namespace app::network {

class CloudClient : public CloudBackend {
public:
    void getLeaderboardByIds(const std::string& boardName, const engine::Value& accountIds, ServerReply ok,
                             ServerReply fail) override;
    void updateAccountInfo(const engine::Value& info, ServerReply ok, ServerReply fail) override;
};

}  // namespace app::network
