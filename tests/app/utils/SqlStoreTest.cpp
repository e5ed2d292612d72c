/*
 * Tests the store of builds and tasks that SQlite keeps in a database file, from creating rows to
 * reading them back as records. The store is static, so the fixture opens it before a test and
 * closes it afterwards, with a fixed time in place of the real one. Some tests close the store
 * themselves, change the file through a raw sqlite3 handle and open it again, because extra
 * columns and old column types are handled when initDB runs.
 */
#include <sqlite3.h>

#include "app/utils/SQlite.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

using app::BuildRecord;
using app::SQlite;
using app::TaskRecord;

namespace {

class SqlStoreTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fixed time makes the start time written by beginDoTask predictable: "1700000000".
        SQlite::setTimeSource([] { return int64_t{1700000000}; });
        ASSERT_TRUE(SQlite::initDB());
    }
    void TearDown() override {
        SQlite::closeDB();
        // The time source is static and would otherwise stay in place for tests that run later.
        SQlite::setTimeSource(nullptr);
        AppTest::TearDown();
    }
};

// Pasted into a statement between quotes, this id would end the literal and drop the table. It has
// to be stored as plain text.
const std::string SQL_LIKE_ID = "x'); DROP TABLE builds; --";

TEST_F(SqlStoreTest, BuildsRoundTripQuotesAndIdsThatLookLikeSql) {
    // Single quotes matter to SQL and double quotes to JSON, so both must survive the way into the
    // row and back.
    const nlohmann::json avatar = {{"name", "Olivia's \"corner\" shop"}, {"parts", {1, 2, 3}}};
    ASSERT_TRUE(SQlite::createBuild(SQL_LIKE_ID, avatar, 2, 1, "2024-03-01 10:00:00"));
    ASSERT_TRUE(SQlite::createBuild("fountain", nlohmann::json::array(), 0, 1, "it's noon"));

    auto found = SQlite::searchBuildByID(SQL_LIKE_ID);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (BuildRecord{SQL_LIKE_ID, avatar, 2, 1, "2024-03-01 10:00:00"}));
    EXPECT_EQ(SQlite::searchBuildByID("fountain")->build_stime, "it's noon");
    // "x" is the part of the stored id before its quote; it must not match that row.
    EXPECT_EQ(SQlite::searchBuildByID("x"), std::nullopt);

    const nlohmann::json changed = {{"name", "'; DELETE FROM builds; --"}};
    EXPECT_TRUE(SQlite::updateAvatars(SQL_LIKE_ID, changed));
    EXPECT_TRUE(SQlite::updateCurrentAvatars(SQL_LIKE_ID, 5));
    EXPECT_TRUE(SQlite::finishBuild(SQL_LIKE_ID));
    const auto all = SQlite::getAllBuilds();
    ASSERT_EQ(all.size(), 2u);
    // Only the three updates show: the new avatar, 5 as the current one, and the building flag
    // taken from 1 to 0 by finishBuild. The start time stays as created.
    EXPECT_EQ(all.at(SQL_LIKE_ID), (BuildRecord{SQL_LIKE_ID, changed, 5, 0, "2024-03-01 10:00:00"}));

    EXPECT_FALSE(SQlite::createBuild("fountain", nlohmann::json::array(), 0, 1, ""));  // id is the primary key
    EXPECT_TRUE(SQlite::deleteBuildByID(SQL_LIKE_ID));
    EXPECT_FALSE(SQlite::deleteBuildByID(SQL_LIKE_ID));  // no such row any more
    EXPECT_EQ(SQlite::getAllBuilds().size(), 1u);
}

TEST_F(SqlStoreTest, TasksFollowTheirLifecycle) {
    ASSERT_TRUE(SQlite::insertTask("t'1"));
    EXPECT_EQ(SQlite::searchTaskByID("t'1"), (TaskRecord{"t'1", 0, 0, 0, 1, "0", 0}));

    EXPECT_TRUE(SQlite::updateTaskProgress("t'1", 7));
    EXPECT_TRUE(SQlite::updateTaskNew("t'1"));
    EXPECT_TRUE(SQlite::beginDoTask("t'1"));
    // Compared with the new row, progress went from 0 to 7, updateTaskNew cleared the fifth field,
    // and beginDoTask wrote the time and set the last field to 1. The two zeros between them
    // change with finishedTask and receivedTask.
    EXPECT_EQ(SQlite::searchTaskByID("t'1"), (TaskRecord{"t'1", 7, 0, 0, 0, "1700000000", 1}));
    EXPECT_TRUE(SQlite::finishedTask("t'1"));
    EXPECT_TRUE(SQlite::receivedTask("t'1"));
    EXPECT_TRUE(SQlite::updateTaskIsDoing("t'1", 0));
    EXPECT_EQ(SQlite::searchTaskByID("t'1"), (TaskRecord{"t'1", 7, 1, 1, 0, "1700000000", 0}));

    // The record's own progress is not taken.
    ASSERT_TRUE(SQlite::insertTaskWithData(TaskRecord{"20001", 99, 1, 0, 0, "1600000000", 1}));
    EXPECT_EQ(SQlite::searchTaskByID("20001"), (TaskRecord{"20001", 0, 1, 0, 0, "1600000000", 1}));
    EXPECT_EQ(SQlite::getAllTasks().size(), 2u);

    // An update that matches no row reports false instead of creating one.
    EXPECT_FALSE(SQlite::updateTaskProgress("missing", 1));
    EXPECT_TRUE(SQlite::deleteTaskByID("20001"));
    EXPECT_EQ(SQlite::searchTaskByID("20001"), std::nullopt);
}

TEST_F(SqlStoreTest, RowsOutliveTheConnectionAndDeleteAllEmptiesBothTables) {
    ASSERT_TRUE(SQlite::insertTask("a"));
    ASSERT_TRUE(SQlite::createBuild("b", nlohmann::json::object(), 0, 1, ""));
    // The rows must be in the file by now, since the searches below run on a new connection.
    SQlite::closeDB();
    EXPECT_FALSE(SQlite::insertTask("c"));  // closed: refused, not crashed

    ASSERT_TRUE(SQlite::initDB());  // the tables exist already
    EXPECT_TRUE(SQlite::searchTaskByID("a"));
    EXPECT_TRUE(SQlite::searchBuildByID("b"));
    EXPECT_TRUE(SQlite::deleteAll());
    EXPECT_TRUE(SQlite::getAllTasks().empty());
    EXPECT_TRUE(SQlite::getAllBuilds().empty());
}

TEST_F(SqlStoreTest, ColumnsBeyondTheExpectedOnesAreReportedAtOpen) {
    // The store lets go of the file before the raw handle changes it. The columns are looked at in
    // initDB, so the change is noticed at the next open.
    SQlite::closeDB();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(writable(SQlite::DB_FILE).c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "ALTER TABLE tasks ADD COLUMN reward INTEGER", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    // The capture has to exist before initDB runs, or the message would be missed.
    engine::LogCapture log;
    ASSERT_TRUE(SQlite::initDB());
    EXPECT_TRUE(log.contains("tasks has the extra column reward"));
    EXPECT_FALSE(log.contains("builds has the extra column"));
}

// A start time that reads as a number once came back changed ("0100" as "100").
TEST_F(SqlStoreTest, StartTimesComeBackAsTheyWereStoredAlsoFromAnOldDatabase) {
    // SQLite gives a DATETIME column numeric affinity and turns "0100" into the number 100. A text
    // column keeps the leading zero.
    ASSERT_TRUE(SQlite::createBuild("well", nlohmann::json::array(), 0, 1, "0100"));
    EXPECT_EQ(SQlite::searchBuildByID("well")->build_stime, "0100");

    // A database made when the column was declared DATETIME is given the text column once.
    SQlite::closeDB();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(writable(SQlite::DB_FILE).c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "DROP TABLE builds; CREATE TABLE builds (id VARCHAR(128) PRIMARY KEY, avatar VARCHAR(128) "
                           "NOT NULL, cur_avatar INTEGER NOT NULL, is_building INTEGER NOT NULL, build_stime DATETIME);"
                           "INSERT INTO builds VALUES ('kept', '[]', 1, 0, 'noon')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // Opening must convert the table and keep its rows. "noon" is no number, so it survives in
    // either kind of column and shows that the row was carried over; the "0100" stored afterwards
    // shows that the column now holds text.
    ASSERT_TRUE(SQlite::initDB());
    EXPECT_EQ(SQlite::searchBuildByID("kept")->build_stime, "noon");
    ASSERT_TRUE(SQlite::createBuild("pond", nlohmann::json::array(), 0, 1, "0100"));
    EXPECT_EQ(SQlite::searchBuildByID("pond")->build_stime, "0100");
}

TEST_F(SqlStoreTest, AvatarTextsThatAreNotUtf8AreStoredRepaired) {
    // The byte 0xFF cannot occur in UTF-8, and nlohmann::json throws when it dumps such a string
    // in its default mode. Both writes must succeed all the same, with the byte replaced by
    // U+FFFD, which is EF BF BD in UTF-8.
    const nlohmann::json avatar = {{"name", "Ro\xffsa"}};
    ASSERT_TRUE(SQlite::createBuild("shop", avatar, 0, 1, ""));
    ASSERT_TRUE(SQlite::updateAvatars("shop", avatar));
    EXPECT_EQ(SQlite::searchBuildByID("shop")->avatar["name"], "Ro\xEF\xBF\xBDsa");
}

}  // namespace
