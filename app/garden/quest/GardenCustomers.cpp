/*
 * Keeps today's customer record up to date, one check at a time. checkCustomer opens the day if
 * needed, then takes out those who leave, then lets at most one more arrive, and runs the
 * character behaviour for each change. Departures come before the arrival test, so a place freed
 * in a check can be filled in the same one.
 */
#include "app/garden/quest/GardenCustomers.h"

#include <algorithm>
#include <cmath>

#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/story/GardenRandom.h"
#include "app/utils/utils.h"
#include "app/utils/utils_garden.h"

namespace app {

namespace {

// Bounds the draws, so a roll ends even when the whole name list is already present.
constexpr int MAX_NAME_DRAWS = 101;

std::string drawName() {
    // The last index is passed as the upper bound, so the name list must not be empty: its size of
    // 0 would give -1.
    const int last = static_cast<int>(CUSTOMER_NAME_LIST.size()) - 1;
    return CUSTOMER_NAME_LIST[static_cast<size_t>(GardenRandom::getInstance().randomInt(0, last))];
}

std::vector<std::string> names(const engine::Value& detail) {
    std::vector<std::string> result;
    // Value arrays are read from index 1 here, not 0.
    for (size_t i = 1; i <= detail.length(); ++i)
        result.push_back(detail.get(static_cast<double>(i)).get("customerName").asString());
    return result;
}

}  // namespace

GardenCustomers::GardenCustomers(CustomerAI executeCustomerAI) : m_executeCustomerAI(std::move(executeCustomerAI)) {}

engine::Value GardenCustomers::newCustomer(const std::string& name, double now) {
    engine::Value reward = engine::Value::array();
    for (const auto& item : utils::rollCustomerReward()) {
        engine::Value entry = engine::Value::table();
        entry.set("id", item.id);
        entry.set("num", item.num);
        reward.push(std::move(entry));
    }
    engine::Value flowers = engine::Value::table();
    for (const auto& [id, count] : utils::rollCustomerFlower()) flowers.set(id, count);
    engine::Value customer = engine::Value::table();
    customer.set("customerName", name);
    customer.set("arrivalTime", now);
    customer.set("customerReward", std::move(reward));
    customer.set("customerFlowers", std::move(flowers));
    return customer;
}

std::vector<std::string> GardenCustomers::todayCustomerNames() {
    return names(UserData::getInstance().getTodayCustomerData().get("customerDetail"));
}

void GardenCustomers::checkCustomer(const std::string& leavingName) {
    auto& user = UserData::getInstance();
    const double now = std::floor(utils::now());
    engine::Value record = user.getTodayCustomerData();
    bool changed = false;

    if (!record.isTable()) {
        // A new day: yesterday's customers go, and one new customer opens the day.
        const engine::Value all = user.getAllCustomerData();
        // Departures run for the names under each stored day, not just the latest one.
        for (const auto& [day, stored] : all.textMembers())
            for (const auto& name : names(stored.get("customerDetail"))) m_executeCustomerAI(name, false);
        const std::string name = drawName();
        engine::Value detail = engine::Value::array();
        detail.push(newCustomer(name, now));
        record = engine::Value::table();
        // Starting the interval now keeps the arrival test below from adding a second customer in
        // this check, as long as the interval is positive.
        record.set("updateTime", now);
        record.set("customerDetail", std::move(detail));
        m_executeCustomerAI(name, true);
        changed = true;
    }

    engine::Value kept = engine::Value::array();
    const engine::Value& detail = record.get("customerDetail");
    std::vector<engine::Value> staying;
    // Walking from the back and inserting at the front keeps the order: with A, B, C and B
    // leaving, C goes in first, then A before it. Counting down to 1 also keeps the unsigned index
    // from wrapping, and an empty list skips the loop.
    for (size_t i = detail.length(); i >= 1; --i) {
        const engine::Value& customer = detail.get(static_cast<double>(i));
        const std::string name = customer.get("customerName").asString();
        // A customer whose stay equals TIME_CUSTOMER_STAYING exactly still remains; one second
        // more and they leave.
        if (now - customer.get("arrivalTime").asNumber() > TIME_CUSTOMER_STAYING ||
            (!leavingName.empty() && name == leavingName)) {
            m_executeCustomerAI(name, false);
            changed = true;
        } else {
            staying.insert(staying.begin(), customer);
        }
    }
    for (auto& customer : staying) kept.push(std::move(customer));

    // The interval runs from the last arrival; departures do not restart it. When the roll finds
    // no free name, updateTime stays as it was and the next check tries again.
    if (now - record.get("updateTime").asNumber() >= TIME_CUSTOMER_INTERVAL &&
        kept.length() < static_cast<size_t>(NUM_MAX_CUSTOMER)) {
        if (auto name = rollCustomer(names(kept))) {
            record.set("updateTime", now);
            kept.push(newCustomer(*name, now));
            m_executeCustomerAI(*name, true);
            changed = true;
        }
    }
    record.set("customerDetail", std::move(kept));
    if (changed) user.updateCustomerData(record);
}

std::optional<std::string> GardenCustomers::rollCustomer(const std::vector<std::string>& present) const {
    for (int draw = 0; draw < MAX_NAME_DRAWS; ++draw) {
        std::string name = drawName();
        if (std::find(present.begin(), present.end(), name) == present.end()) return name;
    }
    return std::nullopt;
}

}  // namespace app
