// The customers who visit the flower shop. Today's record (in the player
// data, under today's day key) lists who is present, oldest first; a customer
// stays TIME_CUSTOMER_STAYING seconds, a new one comes at most every
// TIME_CUSTOMER_INTERVAL seconds and at most NUM_MAX_CUSTOMER are present. The
// first check of a new day sends every customer of an earlier day away and
// brings one new customer.
//
// Record: {updateTime, customerDetail: [{customerName, arrivalTime,
// customerReward: [{id, num}], customerFlowers: {flower id text: count}}]};
// times are epoch seconds of the game clock.
//
// Arrivals and departures run the character's customer behaviour through the
// function the owner (the garden scene) gives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace app {

class GardenCustomers {
public:
    /// Makes sure the character stands on the map and runs its customer behaviour.
    using CustomerAI = std::function<void(const std::string& customerName, bool arriving)>;

    explicit GardenCustomers(CustomerAI executeCustomerAI);

    /// Sends away whoever has stayed too long and `leavingName` (when given), brings a new
    /// customer when the interval has passed, and stores today's record when it changed.
    void checkCustomer(const std::string& leavingName = "");
    /// A name of CUSTOMER_NAME_LIST not among `present`, from at most 101 uniform draws.
    [[nodiscard]] std::optional<std::string> rollCustomer(const std::vector<std::string>& present) const;
    /// The names in today's record, oldest first.
    [[nodiscard]] static std::vector<std::string> todayCustomerNames();

private:
    [[nodiscard]] static engine::Value newCustomer(const std::string& name, double now);

    CustomerAI m_executeCustomerAI;
};

}  // namespace app
