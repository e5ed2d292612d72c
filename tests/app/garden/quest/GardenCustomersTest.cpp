// The shop's customers: a day's first check, stays and intervals, the names
// that are free, and a customer sent away by name.
#include <gtest/gtest.h>

#include "app/data/UserData.h"
#include "app/garden/quest/GardenCustomers.h"
#include "app/utils/GameClock.h"
#include "app/utils/utils.h"
#include "tests/app/garden/QuestTestSupport.h"

namespace garden_test {
namespace {

using app::GardenCustomers;

class GardenCustomersTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        game().clock().setSource([this] { return now; });
    }
    [[nodiscard]] std::vector<std::string> present() const { return GardenCustomers::todayCustomerNames(); }

    GardenCustomers customers{[this](const std::string& name, bool arriving) {
        visits.push_back((arriving ? "+" : "-") + name);
    }};
    double now = 1'767'139'200.0 + 3600;  // 2026-12-31 01:00 UTC
    std::vector<std::string> visits;
};

TEST_F(GardenCustomersTest, TheFirstCheckOfADayBringsOneCustomerAndAStayEndsIt) {
    customers.checkCustomer();
    ASSERT_EQ(present().size(), 1u);
    const std::string first = present().front();
    EXPECT_EQ(visits, std::vector<std::string>{"+" + first});
    const engine::Value record = app::UserData::getInstance().getTodayCustomerData();
    const engine::Value& customer = record.get("customerDetail").get(1);
    EXPECT_EQ(customer.get("arrivalTime").asNumber(), now);
    EXPECT_FALSE(customer.get("customerFlowers").empty());
    EXPECT_EQ(record.get("updateTime").asNumber(), now);

    // Within the interval nobody new comes.
    now += 14399;
    customers.checkCustomer();
    EXPECT_EQ(present(), std::vector<std::string>{first});

    // After it, the first has stayed too long (more than 14400 s) only one second later.
    now += 1;
    customers.checkCustomer();
    ASSERT_EQ(present().size(), 2u);
    EXPECT_EQ(present().front(), first);
    now += 1;
    customers.checkCustomer();
    EXPECT_EQ(present().size(), 1u);
    EXPECT_NE(present().front(), first);
    EXPECT_EQ(visits.back(), "-" + first);
}

TEST_F(GardenCustomersTest, ANewDaySendsYesterdaysCustomersAway) {
    customers.checkCustomer();
    const std::string yesterday = present().front();
    now += 24 * 3600;
    visits.clear();
    customers.checkCustomer();
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits.front(), "-" + yesterday);
    EXPECT_EQ(visits.back().front(), '+');
    EXPECT_EQ(present().size(), 1u);
    EXPECT_EQ(app::UserData::getInstance().getAllCustomerData().size(), 1u);  // only today is kept
}

TEST_F(GardenCustomersTest, WithBothNamesPresentNobodyMoreComes) {
    customers.checkCustomer();
    now += 14400;
    customers.checkCustomer();
    ASSERT_EQ(present().size(), 2u);
    EXPECT_FALSE(customers.rollCustomer(present()));

    now += 14000;  // the first leaves on this check; both stayed in time before it
    const std::vector<std::string> before = present();
    customers.checkCustomer();
    EXPECT_EQ(present().size(), 1u);
    EXPECT_EQ(present().front(), before.back());
}

TEST_F(GardenCustomersTest, ACustomerNamedOnTheCheckLeavesAtOnce) {
    customers.checkCustomer();
    const std::string name = present().front();
    now += 10;
    customers.checkCustomer(name);
    EXPECT_TRUE(present().empty());
    EXPECT_EQ(visits.back(), "-" + name);

    // An unchanged check stores nothing new.
    const engine::Value stored = app::UserData::getInstance().getTodayCustomerData();
    customers.checkCustomer();
    EXPECT_EQ(app::UserData::getInstance().getTodayCustomerData(), stored);
}

}  // namespace
}  // namespace garden_test
