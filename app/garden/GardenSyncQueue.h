// The garden's own queue to the game server ("GardenSubmitQueryData.json"):
// quest and bird changes wait here, in order, and go out merged into one
// "family/update". A record leaves the queue only when a reply said the server
// carried it out, so nothing is lost to a failed request or a restart.
//
// Each record carries the game uuid it was made under and a serial number:
// records of another account are set aside in a file of their own (never sent
// or merged under the new one), and a success removes exactly the records that
// were sent, also when a bird's record was replaced while the request flew.
#pragma once

#include <nlohmann/json.hpp>

#include "app/utils/AliveToken.h"

namespace app {

class GardenSyncQueue {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* QUEUE_FILE = "GardenSubmitQueryData.json";
    static constexpr const char* SET_ASIDE_FILE = "GardenSubmitQueryData_otherAccounts.json";
    static constexpr size_t SUBMIT_AT_RECORDS = 9;  // more than this many records are sent at once
    static constexpr const char* DESKTOP_PLATFORM = "mac";  // sends nothing, as the house debug

    GardenSyncQueue() = default;
    GardenSyncQueue(const GardenSyncQueue&) = delete;
    GardenSyncQueue& operator=(const GardenSyncQueue&) = delete;

    /// Adds a record (a bird's replaces its queued one in place) and its companion (a reward
    /// record, or an empty record when `companion` is an empty object), then submits when due.
    void insertToServerQuery(const Json& record, const Json* companion);
    /// Submits what is queued for the current account (after a restart, on the own garden's load).
    void resend();
    /// The queue of the current account as stored (records without their uuid and serial).
    [[nodiscard]] Json getSaveQuery();
    /// Writes the queue file as an empty object (the resets).
    void clear();
    [[nodiscard]] bool isInSubmit() const { return m_inSubmit; }
    /// Turns off sending while a friend's garden is loaded.
    void setMineGarden(bool mine) { m_mineGarden = mine; }

    /// The merged "family/update" record of queue records: one quest and one bird record per id
    /// (each the last queued, in the order of the first), the last reward amount ({} when none).
    [[nodiscard]] static Json mergeServerQuery(const Json& queue);

private:
    [[nodiscard]] Json readFile();
    void writeFile(const Json& queue) const;
    void submit(const Json& queue);

    bool m_inSubmit = false;
    bool m_mineGarden = true;
    bool m_holdBack = false;  // records of another account could not be set aside
    AliveToken m_alive;
};

}  // namespace app
