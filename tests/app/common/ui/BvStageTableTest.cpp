#include <gtest/gtest.h>

#include "app/common/ui/BvStageTable.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

namespace {

class BvStageTableTest : public testing_support::AppTest {
protected:
    // A table of our own in front of the packaged one (an update can bring the file).
    void useTable(const std::string& json) {
        auto* files = engine::FileUtils::getInstance();
        ASSERT_TRUE(files->writeStringToFile(json, writable("json/vip_level.json")));
        files->addSearchPath(writableDir, true);
    }
};

// A member of another type once threw out of the table's first use.
TEST_F(BvStageTableTest, MembersOfAnotherTypeOrPastAnIntReadAsZero) {
    useTable(R"({"800001": {"progress": "100", "life_max": "6", "online": [1]},
                 "800002": {"progress": 250.5, "life_max": 1e300, "online": 12},
                 "800003": {"progress": 300, "life_max": 7, "online": 15}})");
    auto first = app::bvStage(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->progress, 0);
    EXPECT_EQ(first->lifeMax, 0);
    EXPECT_EQ(first->online, 0);
    auto second = app::bvStage(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->progress, 250.5);
    EXPECT_EQ(second->lifeMax, 0);
    EXPECT_EQ(second->online, 12);
    auto third = app::bvStage(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->lifeMax, 7);
}

}  // namespace
