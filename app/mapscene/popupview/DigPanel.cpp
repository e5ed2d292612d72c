/*
 * Builds a level picker out of two button grids, the packages above and the levels of the chosen
 * package below. create reads the package rows, then build lays out the buttons and fills the
 * upper grid through initmap. A tap on a package stores its row and level count and refills the
 * lower grid; an accepted tap on a level hands the stored row, the current mode and the level to
 * MapFactory and switches to that level. Rows are lists counted from 1 with the name first, and
 * button callbacks hold the panel weakly.
 */
#include "app/mapscene/popupview/DigPanel.h"

#include <algorithm>
#include <cctype>

#include "app/ModuleRegistry.h"
#include "app/MyApp.h"
#include "app/SceneRoads.h"
#include "app/TempWorldMap.h"
#include "app/config/DevTools.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/common/ui/UIButton.h"
#include "engine/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Size PANEL{672.f, 879.f};
constexpr engine::Size CELL{190.f, 80.f};

std::string nameOf(const Value& row) {
    const Value& name = row.get(1.0);
    return name.isString() ? name.asString() : engine::dumpJson(name.toJson());
}

}  // namespace

// The switch is read at each opening rather than at registration, and while it is off the popup
// comes out as null.
void registerDigPanel(ModuleRegistry& registry) {
    registry.registerPopup(DigPanel::MODULE, [](const Value& params) -> std::shared_ptr<PopupView> {
        if (!DevTools::switchedOn(DigPanel::MODULE)) return nullptr;
        return DigPanel::create(params);
    });
}

const std::vector<std::string>& DigPanel::namebtn() {
    static const std::vector<std::string> names = {"dig", "normal", "tower", "oneLife", "towerSpecial"};
    return names;
}

std::vector<Value> DigPanel::readPackages() {
    std::vector<Value> rows;
    const auto text = engine::FileUtils::getInstance()->getStringFromFile(MAP_MODULE);
    std::string why = text ? "" : "it is missing";
    const auto json = text ? engine::parseJsonWithin(*text, &why, {MapFactory::MAX_FILE_BYTES, 8}) : std::nullopt;
    if (!json || !json->is_array()) {
        // An empty reason here means the text parsed but its top value is no array.
        engine::logError("DigPanel: ", MAP_MODULE, " does not read (", why.empty() ? "not a list" : why, ")");
        return rows;
    }
    for (const auto& row : *json) {
        if (!row.is_array() || row.empty()) continue;
        rows.push_back(Value::fromJson(row));
    }
    return rows;
}

// The normal count goes in under "common", and the tower count keeps its row position, "5", as its
// key.
Value DigPanel::descriptorOf(const Value& row) {
    Value descriptor = Value::table();
    descriptor.set("userName", row.get(2.0));
    Value counts = Value::table();
    counts.set("common", row.get(3.0));
    counts.set("dig", row.get(4.0));
    descriptor.set("maps_num", counts);
    descriptor.set("5", row.get(5.0));
    return descriptor;
}

// Rows count as packages only if each has at least two elements; one shorter row puts the whole
// list in number order, where a name that is no number counts as 0. Letter case is ignored and
// equal keys keep their order, so "b1", "A2", "a1" stays as it is. Levels compare as numbers
// because as text "10" would come before "9".
std::vector<Value> DigPanel::ordered(const std::vector<Value>& rows, int sort) {
    struct Keyed {
        const Value* row;
        int code;
        double number;
    };
    std::vector<Keyed> keyed;
    bool packages = !rows.empty();
    for (const auto& row : rows) {
        const std::string name = nameOf(row);
        const int code = name.empty() ? 0 : std::tolower(static_cast<unsigned char>(name[0]));
        keyed.push_back({&row, code, Value::textToNumber(name).value_or(0)});
        if (row.length() < 2) packages = false;
    }
    if (packages)
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.code > b.code; });
    else
        std::stable_sort(keyed.begin(), keyed.end(), [sort](const Keyed& a, const Keyed& b) {
            return sort == 1 ? a.number < b.number : a.number > b.number;
        });
    std::vector<Value> out;
    for (const auto& k : keyed) out.push_back(*k.row);
    return out;
}

std::shared_ptr<DigPanel> DigPanel::create(const Value&) {
    auto panel = std::make_shared<DigPanel>();
    BoxBackground bg;
    BoxBackground::Frame frame;
    frame.edges = {"bg/heart_purchase_bg_01.png", "bg/heart_purchase_bg_02.png", "bg/heart_purchase_bg_03.png",
                   "bg/heart_purchase_bg_04.png"};
    frame.size = PANEL;
    frame.edgeScale = 1.25f;
    frame.fill = engine::Color4F{0.9647f, 0.7098f, 0.4901f, 1.f};
    bg.frame = frame;
    panel->initBoxPopup("", bg);
    // The rows must be in place before build, which fills the package grid from them.
    panel->m_mapData = readPackages();
    panel->build();
    return panel;
}

void DigPanel::build() {
    std::weak_ptr<DigPanel> weak = std::static_pointer_cast<DigPanel>(getSharedPtr());
    // The action is a plain function pointer, so it can capture nothing and gets the panel as its
    // argument. The panel keeps its buttons, so a strong pointer in the callback would keep the
    // panel alive through its own button.
    auto button = [this, weak](const std::string& text, engine::Vec2 at, void (*action)(DigPanel&)) {
        auto b = UIButton::create(text);
        b->setNormalImage(BUTTON_IMAGE);
        b->setItemPosition(at);
        b->setName(text);
        b->setTouchFunc([weak, action](int, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) action(*self);
        });
        node->addChild(b, 5);
        return b;
    };
    const float top = PANEL.height / 2.f - 60.f;
    m_modeButton = button(modeName(), {-200.f, top}, [](DigPanel& self) {
        // The index runs from 1 to 5: 1 % 5 + 1 gives 2, and 5 % 5 + 1 wraps to 1.
        self.m_currIndex = self.m_currIndex % static_cast<int>(namebtn().size()) + 1;
        self.m_modeButton->setString(self.modeName());
    });
    m_reloadButton = button("reload", {0.f, top}, [](DigPanel&) {
        SchedulerManager::getInstance()->allStop();
        MyApp::requestRestart();
    });
    m_sortButton = button("ascending", {200.f, top}, [](DigPanel& self) {
        self.m_sort = self.m_sort == 1 ? 2 : 1;
        self.m_sortButton->setString(self.m_sort == 1 ? "ascending" : "decending");
    });
    // Each grid is 612 wide and 439.5 - 110 = 329.5 high; the level grid sits 349.5 below the
    // package grid, one height plus a gap of 20.
    const engine::Size half{PANEL.width - 60.f, PANEL.height / 2.f - 110.f};
    m_packages = std::make_unique<ButtonGrid>(half, CELL);
    m_packages->view()->setPosition(-half.width / 2.f, 0.f);
    node->addChild(m_packages->view(), 4);
    m_levels = std::make_unique<ButtonGrid>(half, CELL);
    m_levels->view()->setPosition(-half.width / 2.f, -half.height - 20.f);
    node->addChild(m_levels->view(), 4);
    initmap(m_mapData, *m_packages, false);
}

void DigPanel::initmap(const std::vector<Value>& rows, ButtonGrid& grid, bool levels) {
    grid.clear();
    std::weak_ptr<DigPanel> weak = std::static_pointer_cast<DigPanel>(getSharedPtr());
    for (const auto& row : ordered(rows, m_sort)) {
        const std::string name = nameOf(row);
        if (levels) {
            const int level = static_cast<int>(Value::textToNumber(name).value_or(0));
            grid.add(BUTTON_IMAGE, name, LABEL_SQUEEZE, [weak, level](int tag) {
                if (auto self = weak.lock()) self->onLevel(tag, level);
            });
        } else {
            // The row is captured by value because the ordered list it comes from is gone once the
            // loop ends.
            grid.add(BUTTON_IMAGE, name, LABEL_SQUEEZE, [weak, row](int) {
                if (auto self = weak.lock()) self->onPackage(row);
            });
        }
    }
}

void DigPanel::onPackage(const Value& row) {
    if (row.length() < 3) return;
    // The order matters: this call sets m_maxLevel, from which initTwoScrollView builds the level
    // list.
    initMapFactory(row, modeName());
    m_digArr = row;
    initTwoScrollView();
}

void DigPanel::initMapFactory(const Value& row, const std::string& mode) {
    m_editorName = nameOf(row);
    m_mapFolder = row.get(2.0).isString() ? row.get(2.0).asString() : "";
    m_level = 1;
    // These are the count columns in row order, which differs from the button order of namebtn.
    // "tower" is at index 2, so its count is read from element 3 + 2 = 5; an unknown mode gives 0
    // levels.
    static const std::vector<std::string> order = {"normal", "dig", "tower", "oneLife", "towerSpecial"};
    const auto at = std::find(order.begin(), order.end(), mode);
    m_maxLevel = at == order.end() ? 0 : std::max(0, TempWorldMap::countOf(row.get(3.0 + static_cast<double>(at - order.begin()))));
}

void DigPanel::initTwoScrollView() {
    std::vector<Value> rows;
    // One-element rows make ordered sort by number. With a count of 0 the list is empty and
    // initmap just clears the grid.
    for (int n = 1; n <= m_maxLevel; ++n) rows.push_back(Value::list({Value(std::to_string(n))}));
    initmap(rows, *m_levels, true);
}

void DigPanel::onLevel(int tag, int level) {
    if (!m_posd.tap(tag)) return;
    auto* levels = MapFactory::getInstance();
    // The mode is read at this tap, not when the package was chosen. The set and level must be
    // given to MapFactory before the record is asked for; without a record the panel stays open.
    levels->init(descriptorOf(m_digArr), modeName());
    UserData::getInstance().setClickLevel(level);
    levels->setLevel(level);
    auto record = levels->getLevelData(level);
    if (!record) {
        engine::logError("DigPanel: no level record for ", modeName(), " level ", level, " of ", m_mapFolder);
        return;
    }
    switchToLevel(*record);
}

}  // namespace app
