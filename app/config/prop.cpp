/*
 * Joins hard-coded item rows with the prices of the shop data file and answers lookups by item id.
 * The lists live in a Prop held among the current game's tables, so the static lookups first go
 * through getInstance(), which builds it when needed. build() reads the file once and fills four
 * lists; find() then searches whichever lists a lookup names. Since an item can stand in more than
 * one list with different shop rows, the order in which a lookup names them decides its answer.
 */
#include "app/config/prop.h"

#include <memory>

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/config/ShopFile.h"
#include "app/config/consts.h"
#include "engine/Log.h"

namespace app {

namespace {

struct CatalogueRow {
    int id;
    int shopId;
    std::optional<int> cnt;  // fixed pack count; nullopt takes the shop row's count when `countFromShop`
    bool countFromShop;
    const char* describe;
    const char* img;
};

struct Catalogue {
    std::string shopFile = ShopFile::DEFAULT_FILE;
    std::unique_ptr<Prop> prop;  // built on first use
};

Catalogue& catalogue() { return Game::current().tables().get<Catalogue>(); }

}  // namespace

// The catalogue is kept between calls until reset() drops it, so the shop file is not read again
// for each lookup.
Prop& Prop::getInstance() {
    auto& c = catalogue();
    if (!c.prop) {
        // The constructor is private, which rules out std::make_unique here.
        c.prop.reset(new Prop());
        c.prop->build(c.shopFile);
    }
    return *c.prop;
}

// Destroys the Prop at once, so references to it, its lists or its entries must not be held across
// this call. The new file name is only stored; reading waits for the next getInstance().
void Prop::reset(const std::string& shopFile) {
    auto& c = catalogue();
    c.prop.reset();
    c.shopFile = shopFile;
}

void Prop::build(const std::string& shopFile) {
    const auto shop = ShopFile::read(shopFile);
    auto make = [&](const CatalogueRow& row) {
        PropEntry entry;
        entry.id = row.id;
        entry.idOnServer = row.shopId;
        entry.cnt = row.cnt;
        entry.describe = row.describe;
        entry.img = row.img;
        auto it = shop.find(row.shopId);
        // A missing shop row still yields an entry, so its id, category and fixed count remain
        // available while `cost` stays nullopt and `costs` empty.
        if (it == shop.end()) {
            engine::logError("shop file '", shopFile, "' has no row ", row.shopId, " for item ", row.id,
                             ": the item has no price and cannot be bought");
        } else {
            entry.cost = it->second.price;
            entry.costs = it->second.prices;
            // Overwrites the nullopt copied from the row. Rows with a fixed count keep it whatever
            // the shop file says.
            if (row.countFromShop) entry.cnt = it->second.packCount;
        }
        return entry;
    };
    const CatalogueRow preview[] = {
        {USER_PROP_COLUMN, 1002, 3, false, "boost+refresh", "#chapter_propRocket"},
        {USER_PROP_ADDBOMB, 1003, 3, false, "boost+bomb", "#chapter_propSunshineBomb"},
        {USER_PROP_ADDSTEP, 1001, 3, false, "boost+3", "#chapter_propAddStep"},
    };
    const CatalogueRow all[] = {
        {USER_PROP_ADDBOMB, 1007, 3, false, "prop_color", ""},
        {USER_PROP_COLUMN, 1006, std::nullopt, true, "prop_column", ""},
    };
    const CatalogueRow real[] = {
        {USER_PROP_REFRESH, 1008, 3, false, "prop_refresh", ""},
        {USER_PROP_SINGLE, 1004, 3, false, "prop_single", ""},
    };
    const CatalogueRow elsePro[] = {
        {USER_PROP_ADDFIVESTEP, 1009, std::nullopt, false, "step+5", ""},
        {USER_PROP_ADDLIVES, 1013, std::nullopt, false, "lives", ""},
    };
    for (const auto& row : preview) m_preview.push_back(make(row));
    for (const auto& row : all) m_all.push_back(make(row));
    for (const auto& row : real) m_real.push_back(make(row));
    for (const auto& row : elsePro) m_elsePro.push_back(make(row));
}

// The break leaves only the inner loop, so the search goes on into the later lists. For
// USER_PROP_COLUMN over preview and then all, the row with shop id 1002 is found first and
// replaced by the one with 1006. The pointer refers into the lists and lasts only until the next
// reset().
const PropEntry* Prop::find(int id, std::initializer_list<const std::vector<PropEntry>*> lists) const {
    const PropEntry* found = nullptr;
    for (const auto* list : lists) {
        for (const auto& entry : *list) {
            if (entry.id == id) {
                found = &entry;
                break;
            }
        }
    }
    return found;
}

int Prop::getCntFromAll(int id) {
    const Prop& p = getInstance();
    // A later list's row replaces an earlier one only when it has a count.
    std::optional<int> cnt;
    // This does not use find(), because a later match without a count must not hide an earlier
    // count. USER_PROP_COLUMN takes the shop's count from all, then the fixed 3 from preview.
    for (const auto* list : {&p.m_all, &p.m_real, &p.m_preview}) {
        for (const auto& entry : *list) {
            if (entry.id != id) continue;
            if (entry.cnt) cnt = entry.cnt;
            break;
        }
    }
    return cnt.value_or(1);
}

std::string Prop::getDescribeFromPreview(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_preview});
    return entry ? entry->describe : "";
}

std::optional<int> Prop::getCostFromPreview(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_preview});
    // The expression has type std::optional<int>, so the 0 for an unknown id is a present value
    // and stays distinct from nullopt.
    return entry ? entry->cost : 0;
}

std::string Prop::getDescribeFromAll(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_all, &p.m_real});
    return entry ? entry->describe : "";
}

std::optional<int> Prop::getCostFromAll(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_all, &p.m_real, &p.m_preview});
    return entry ? entry->cost : 0;
}

std::optional<int> Prop::getCostFromElsePro(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_elsePro});
    return entry ? entry->cost : 0;
}

std::vector<int> Prop::getCostsFromElsePro(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_elsePro});
    return entry ? entry->costs : std::vector<int>{};
}

int Prop::getIdOnServer(int id) {
    const Prop& p = getInstance();
    const PropEntry* entry = p.find(id, {&p.m_preview, &p.m_all, &p.m_real, &p.m_elsePro});
    return entry ? entry->idOnServer : id;
}

}  // namespace app
