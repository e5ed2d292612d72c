// The shop catalogue of boosters and props, built once from the shop data
// file: which shop id an item is bought with, what it costs in diamonds, how
// many come in a pack and its analytics category.
//
// Every lookup scans the named lists in the order given, takes the first
// match within a list, and a match in a later list replaces an earlier one.
// A catalogue row whose shop row is missing from the file has no price: it is
// logged once at load as an error naming the item, and the cost lookups give
// nullopt for it so that no caller sells the item for nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct PropEntry {
    int id = 0;                    // item id
    int idOnServer = 0;            // shop id
    std::optional<int> cnt;        // pack count
    std::string describe;          // analytics category
    std::string img;               // "" when the row has none
    std::optional<int> cost;       // price in diamonds; nullopt when the shop row is missing
    std::vector<int> costs;        // the row's whole price list (`cost` is its first); empty likewise
};

class Prop {
public:
    /// The current game's catalogue, built from "json/shop.json" on first use.
    static Prop& getInstance();
    /// Forgets the game's catalogue; `shopFile` is read at the next use (tests).
    static void reset(const std::string& shopFile = "json/shop.json");

    Prop(const Prop&) = delete;
    Prop& operator=(const Prop&) = delete;

    [[nodiscard]] const std::vector<PropEntry>& preview() const { return m_preview; }  // pre-level boosters, in panel order
    [[nodiscard]] const std::vector<PropEntry>& all() const { return m_all; }
    [[nodiscard]] const std::vector<PropEntry>& real() const { return m_real; }        // props of the in-level bar
    [[nodiscard]] const std::vector<PropEntry>& elsePro() const { return m_elsePro; }

    /// Lists all, real, preview; 1 when no row has a count for the id.
    [[nodiscard]] static int getCntFromAll(int id);
    /// Lists preview; "" when absent.
    [[nodiscard]] static std::string getDescribeFromPreview(int id);
    /// Lists preview; 0 for an id in no row, nullopt for a row without price.
    [[nodiscard]] static std::optional<int> getCostFromPreview(int id);
    /// Lists all, real; "".
    [[nodiscard]] static std::string getDescribeFromAll(int id);
    /// Lists all, real, preview; 0 / nullopt as above.
    [[nodiscard]] static std::optional<int> getCostFromAll(int id);
    /// Lists elsePro; 0 / nullopt as above. A row with a price list gives its first price.
    [[nodiscard]] static std::optional<int> getCostFromElsePro(int id);
    /// Lists elsePro: the row's price list (the out-of-moves offer pays the one of its count);
    /// empty for an id in no row and for a row without price.
    [[nodiscard]] static std::vector<int> getCostsFromElsePro(int id);
    /// Lists preview, all, real, elsePro; the id itself when absent.
    [[nodiscard]] static int getIdOnServer(int id);

private:
    Prop() = default;
    void build(const std::string& shopFile);
    /// The last row matching `id` over `lists` in order, first match within a list.
    [[nodiscard]] const PropEntry* find(int id, std::initializer_list<const std::vector<PropEntry>*> lists) const;

    std::vector<PropEntry> m_preview, m_all, m_real, m_elsePro;
};

}  // namespace app
