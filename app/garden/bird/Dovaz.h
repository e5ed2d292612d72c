// The main character's own class, with its state ("free", "story") and its
// behaviour table ("json/garden/dovaz_setting.json"). The element registry
// makes plain characters, the main one included, so nothing creates one in
// this build.
#pragma once

#include "app/garden/bird/BirdBase.h"

namespace app {

class Reza : public BirdBase {
public:
    static constexpr const char* ACTION_CONFIG_FILE = "json/garden/dovaz_setting.json";

    static std::shared_ptr<Reza> create(const GardenJson& config) { return make<Reza>(config); }

    /// "story" also ends the current behaviour at once.
    void updateState(const std::string& state);
    [[nodiscard]] const std::string& getState() const { return m_state; }
    /// A uniformly random element of the list, or nothing for an empty one.
    [[nodiscard]] static std::optional<GardenJson> getRandomDataByConfig(const GardenJson& list);
    void runRandomAction() {}

    [[nodiscard]] const std::string& getAnimateName() const { return m_animateName; }
    [[nodiscard]] const GardenJson& getActionConfig() const { return m_actionConfig; }

protected:
    void initConfig() override;

private:
    std::string m_animateName;
    std::string m_state;
    GardenJson m_actionConfig;
};

}  // namespace app
