/*
 * Runs the record through installs, restarts and damaged or older save files, and checks its
 * balances, items, identity, server addresses and clock-based values. Most tests follow one path:
 * init creates or loads the record, setters change and save it, and restart() builds a new record
 * from the files. References obtained before a restart belong to the old record, so later checks
 * use the returned one or call record() again. Time moves only when a test changes now, which
 * makes the time-based results exact.
 */
#include "tests/app/data/UserDataTestFixture.h"

#include "engine/Log.h"

using app::UserData;
using engine::Value;
using testing_support::UserDataTest;

namespace {
// The order matters: the fresh-install test expects the queued grant at position i to name the
// item at position i here.
const int FREE_ITEMS[] = {1283, 1541, 1539, 1281, 1285};

}  // namespace

TEST_F(UserDataTest, FreshInstallGrantsOnceAndRestartRestoresEverything) {
    UserData& data = record();
    data.init();
    ASSERT_TRUE(saveFileExists());
    EXPECT_EQ(data.getDiamondCoin(), 100);
    EXPECT_EQ(data.getGoldCoin(), 1000);
    EXPECT_EQ(data.getLife(), 3);
    EXPECT_EQ(data.getCurrentLevel(), 1);
    for (int id : FREE_ITEMS) EXPECT_EQ(data.getItemAmount(id), 3) << id;

    auto commands = data.getSyncCommandList();
    ASSERT_EQ(commands.size(), 5u);
    for (size_t i = 0; i < commands.size(); ++i) {
        ASSERT_EQ(commands[i].actions.size(), 1u);
        // Each grant is a command of its own with a single action: the name, a table from item id
        // to count, and the reason. The id is a text key in that table.
        const Value& action = commands[i].actions.numberMembers().front().second;
        EXPECT_EQ(action.get(1).asString(), "shop/changeItem");
        EXPECT_EQ(action.get(2).get(std::to_string(FREE_ITEMS[i])).asNumber(), 3);
        EXPECT_EQ(action.get(3).asString(), "init_free");
        EXPECT_EQ(commands[i].serverType, app::SyncCommand::ZONE_SERVER);
    }
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("userFirstPlayGame"), "1798632000");

    data.addDiamondCoin(25);
    data.updateItemAmount(1283, 1);
    data.setGuideSign("level_7", true);
    data.setUserName(Value("Rosa"));

    // The later start shows that time passing does not trigger a second grant. After it, 100 + 25
    // diamonds and the single item left must come back as saved.
    now += 3600;
    UserData& again = restart();
    EXPECT_EQ(again.getDiamondCoin(), 125);
    EXPECT_EQ(again.getItemAmount(1283), 1);
    EXPECT_TRUE(again.getGuideSign("level_7"));
    EXPECT_EQ(again.getUserName(), "Rosa");
    EXPECT_EQ(again.getSyncCommandList().size(), 5u);  // nothing granted or queued again
    EXPECT_EQ(again.members(), record().members());
}

TEST_F(UserDataTest, KeptSaveWithClearedPreferencesGrantsNothing) {
    record().init();
    // Set to 0 so that a repeated grant would show: the count would be back at 3 and the queue
    // would hold more than the first five commands.
    record().updateItemAmount(1281, 0);
    // Reinstall: the preferences file goes, the save file stays.
    engine::FileUtils::getInstance()->removeFile(writable(engine::UserDefault::FILE_NAME));
    UserData& again = restart();
    EXPECT_EQ(again.getItemAmount(1281), 0);
    EXPECT_EQ(again.getSyncCommandList().size(), 5u);
}

TEST_F(UserDataTest, MembersOnlyInTheFileSurviveAndSavedHostsWin) {
    // A configured host: the saved address of an earlier build wins over it.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("servers.test.center", "http://center.example/v1"));
    record().init();
    // No getter knows this member; it has to pass through load and save untouched. The address set
    // next to it replaces the one that init took from the configuration.
    record().members().set("futureMember", Value::list({1, "two"}));
    record().members().set("centerServer", "http://10.0.0.9/v1");
    record().save();
    UserData& again = restart();
    EXPECT_EQ(again.get("futureMember"), Value::list({1, "two"}));
    EXPECT_EQ(again.getCenterServer().substr(0, 25), "http://10.0.0.9/v1?logId=");
}

TEST_F(UserDataTest, TamperedFileIsKeptAsideAndThePreviousGenerationLoads) {
    record().init();
    record().setDiamondCoin(5000);
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(writable("pop_data")).value();
    Value outer = Value::parseJsonOrThrow(text.substr(4));
    std::string s = outer.get("s").asString();
    // Changes one character in the middle of the inner text, to b if it was a and to a otherwise,
    // so the text always differs while its length stays the same.
    s[s.size() / 2] = s[s.size() / 2] == 'a' ? 'b' : 'a';
    outer.set("s", s);
    // Written straight to the file, past the record's own save, so the generation kept beside it
    // is still the one from init with 100 diamonds.
    engine::FileUtils::getInstance()->writeStringToFile("=QP=" + outer.toJsonText(), writable("pop_data"));

    engine::LogCapture log;
    UserData& again = restart();
    EXPECT_TRUE(log.contains("used the previous generation"));
    EXPECT_EQ(again.getDiamondCoin(), 100);  // the generation before the tampered save
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(writable("pop_data.unreadable.1")));
}

TEST_F(UserDataTest, EncodedValuesNeverStandPlainInTheFile) {
    record().init();
    record().setDiamondCoin(100);
    record().setGoldCoin(777);
    // Read from the file right after the setters with no call to save(), so this also relies on
    // each setter writing the record itself.
    auto stored = storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("diamondCoin").asNumber(), UserData::encode(100));
    EXPECT_NE(stored->get("diamondCoin").asNumber(), 100);
    EXPECT_EQ(stored->get("goldCoin").asNumber(), UserData::encode(777));
    EXPECT_EQ(stored->get("items").get("1283").get("cnt").asNumber(), UserData::encode(3));
    EXPECT_EQ(stored->get("life").asNumber(), UserData::encode(3));
    EXPECT_EQ(UserData::decode(UserData::encode(123456)), 123456);
}

TEST_F(UserDataTest, ItemAmountsFollowTheCurrencyAndCountRules) {
    UserData& data = record();
    data.init();
    data.updateItemAmount(1283, 7);
    data.updateItemAmount(1283, 5);
    EXPECT_EQ(data.getItemAmount(1283), 5);  // set, not added
    // From here on the balance ids are used: 100 + 5 gives 105, whereas the plain item above was
    // overwritten. A negative or absent amount for 1280 leaves the gold alone.
    data.updateItemAmount(1279, 5);
    EXPECT_EQ(data.getDiamondCoin(), 105);   // the currency id adds
    data.updateItemAmount(1280, -1);
    data.updateItemAmount(1280, std::nullopt);
    EXPECT_EQ(data.getGoldCoin(), 1000);
    EXPECT_EQ(data.getItemAmount(1279), 0);  // the item store's own entry, not the balance
    // The read gives 0 from the item store and not the 105 diamonds, so exactly 200 is added: 105
    // + 200 = 305. If it returned the balance, the sum would count it twice.
    data.updateItemAmount(1279, data.getItemAmount(1279) + 200);
    EXPECT_EQ(data.getDiamondCoin(), 305);
    // Refused as a whole and not cut to 0: 305 - 1000 would be negative, so the balance stays at
    // 305.
    data.addDiamondCoin(-1000);              // below 0: nothing
    EXPECT_EQ(data.getDiamondCoin(), 305);
    EXPECT_EQ(data.getItemAmount(Value("9999")), 0);
    EXPECT_EQ(UserData::getItemById(Value("1541")).value_or(""), "bomb");
    EXPECT_FALSE(UserData::getItemById(Value(1)).has_value());
}

TEST_F(UserDataTest, OldPlainItemCountsAreEncodedOnceAtStart) {
    // A file from before the encoding: plain counts and no isItemsEncode.
    record().init();
    Value items = Value::table();
    Value entry = Value::table();
    entry.set("cnt", 4);
    items.set("1284", entry);
    record().members().set("items", items);
    // This member marks the counts as already encoded. Without it the next init takes the 4 as
    // plain and encodes it.
    record().members().erase("isItemsEncode");
    record().save();

    UserData& again = restart();
    EXPECT_EQ(again.getItemAmount(1284), 4);
    EXPECT_EQ(storedRecord()->get("items").get("1284").get("cnt").asNumber(), UserData::encode(4));
    // This start finds the mark set by the previous one. A second encoding would be undone only
    // once on reading and would return the encoded number in place of 4.
    UserData& third = restart();
    EXPECT_EQ(third.getItemAmount(1284), 4);  // not encoded twice
}

TEST_F(UserDataTest, IdentitySettersRefuseBadValues) {
    UserData& data = record();
    data.init();
    engine::LogCapture log;
    EXPECT_FALSE(data.setCustomerId(Value(0)));
    EXPECT_FALSE(data.setCustomerId(Value("0")));
    EXPECT_TRUE(data.setCustomerId(Value("42")));
    EXPECT_EQ(data.getCustomerId(), 42);
    EXPECT_FALSE(data.setToken(Value()));
    EXPECT_FALSE(data.setToken(Value("")));
    EXPECT_EQ(data.getToken(), "");
    data.setUserId(Value());
    EXPECT_EQ(data.getUserId(), "");
    EXPECT_EQ(data.getShopName(), "???");
    // A blank name counts as no name, and a null user name is likewise stored as the placeholder.
    data.setShopName(" ");
    EXPECT_EQ(data.getShopName(), "???");
    data.setUserName(Value());
    EXPECT_EQ(data.members().get("userName").asString(), "???");
    data.setNoGameAccountMode(true);
    EXPECT_TRUE(data.getNoGameAccountMode());
    // Receiving a game UUID ends the mode without an account, so the order of these two setters
    // decides the result.
    data.setGameUUID("uuid-1");
    EXPECT_FALSE(data.getNoGameAccountMode());
}

TEST_F(UserDataTest, ServerAddressesFollowTheServerType) {
    UserData& data = record();
    data.init();
    EXPECT_EQ(data.getServerType(), 0);
    // No zone host yet: the path, the version and the log id only.
    std::string zone = data.getZoneServer();
    EXPECT_EQ(zone.substr(0, 10), "/v2?logId=");
    // Ten characters of path and parameter name, then a log id of 32.
    EXPECT_EQ(zone.size(), 10u + 32u);
    data.setZoneServer("127.0.0.1:9000");
    EXPECT_EQ(data.getZoneServer("v3").substr(0, 31), "http://127.0.0.1:9000/v3?logId=");
    data.members().set("serverURLType", 1);
    data.setZoneServer("zone.example");
    EXPECT_EQ(data.getZoneServer().substr(0, 24), "https://zone.example/v2?");
    // Type 2 takes the configured test zone instead of the zone host saved above; types 0 and 1
    // use the saved host and differ in the scheme put before it.
    data.members().set("serverURLType", 2);
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("servers.zoneTest", "http://127.0.0.1:8800/zone"));
    EXPECT_EQ(data.getZoneServer().substr(0, 31), "http://127.0.0.1:8800/zone/v2?l");
    // A record without the member reads as type 1, although a fresh one starts with 0.
    data.members().erase("serverURLType");
    EXPECT_EQ(data.getServerType(), 1);

    EXPECT_EQ(UserData::getRandomString(0), "");
    // 0.0123 s is 123 ticks of 0.1 ms, and the start time in ticks ends in six zeros, hence
    // 000123. With a length of 10, four random characters come before these digits.
    now += 0.0123;
    std::string random = UserData::getRandomString(10);
    ASSERT_EQ(random.size(), 10u);
    EXPECT_EQ(random.substr(4), "000123");  // last six digits of the 0.1 ms clock
    for (char c : random) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
}

TEST_F(UserDataTest, AddressesLeftUnconfiguredFollowTheRunsStandInOrAreEmpty) {
    // Every call is a new start of the game on the same save file, so each step below begins with
    // the addresses the step before left there.
    auto run = [this](std::optional<int> port) -> UserData& { return restart(port); };
    // A run whose stand-in listens on 9101 saves its addresses and a zone it handed out.
    run(9101).setZoneServer("127.0.0.1:9101/zone");
    EXPECT_EQ(record().getBrisqServer(), "http://127.0.0.1:9101/cloud");
    EXPECT_EQ(record().getCenterServer().substr(0, 31), "http://127.0.0.1:9101/v1?logId=");
    EXPECT_EQ(record().getLogServer().substr(0, 35), "http://127.0.0.1:9101/log/v1?logId=");

    // The next run's stand-in found its port taken and listens on 9202: every address follows.
    run(9202);
    EXPECT_EQ(record().getBrisqServer(), "http://127.0.0.1:9202/cloud");
    EXPECT_EQ(record().getCenterServer().substr(0, 24), "http://127.0.0.1:9202/v1");
    EXPECT_EQ(record().getZoneServer().substr(0, 32), "http://127.0.0.1:9202/zone/v2?lo");

    // A run without a stand-in has no server: empty addresses, which send nothing.
    run(std::nullopt);
    // The addresses saved for 9202 are dropped and not kept as stale hosts; only the path, where
    // there is one, and the log id remain.
    EXPECT_EQ(record().getBrisqServer(), "");
    EXPECT_EQ(record().getCenterServer().substr(0, 7), "?logId=");
    EXPECT_EQ(record().getZoneServer().substr(0, 10), "/v2?logId=") << "looked up again next time";

    // A configured host is used as it stands, and then kept as saved.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("servers.test.cloud", "https://cloud.example"));
    // A saved address wins over a configured one, so it has to go before the configuration can
    // take effect. The log address has no configured host and still follows the new port.
    record().members().erase("cloudServer");
    record().save();
    run(9303);
    EXPECT_EQ(record().getBrisqServer(), "https://cloud.example");
    EXPECT_EQ(record().getLogServer().substr(0, 26), "http://127.0.0.1:9303/log/");
}

TEST_F(UserDataTest, VersionsAndPlayTime) {
    UserData& data = record();
    data.init();
    EXPECT_EQ(data.getAppVersion(), "1.3.2.1-desktop-1-1");
    data.setAssetVersion("7");
    EXPECT_EQ(data.getAssetVersion(), "7");
    EXPECT_EQ(UserData::getChannel(), "GooglePlay");
    EXPECT_EQ(data.getUserFirstPlayGame(), 1);
    // The count starts at 1 on the day of the first play: two full days and 10 seconds later it is
    // 1 + 2 = 3.
    now += 86400 * 2 + 10;
    EXPECT_EQ(data.getUserFirstPlayGame(), 3);

    // Taken as a difference, because the play time may already include the clock's jump above.
    double first = data.getPlayGameTime();
    now += 95;
    EXPECT_DOUBLE_EQ(data.getPlayGameTime() - first, 95);
}
