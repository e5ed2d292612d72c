// A character kind of its own look; the element registry makes plain
// characters, so nothing creates one in this build.
#pragma once

#include "app/garden/bird/BirdBase.h"

namespace app {

class Kettar : public BirdBase {
public:
    static std::shared_ptr<Kettar> create(const GardenJson& config) { return make<Kettar>(config); }
    [[nodiscard]] const std::string& getAnimateName() const { return m_animateName; }

protected:
    void initConfig() override;

private:
    std::string m_animateName;
};

}  // namespace app
