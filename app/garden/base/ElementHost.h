// What the element registry needs from outside the map: the garden model's
// open chapters and its building-part check, the characters' class and the
// named building effects. Each garden world's registry makes its own host;
// tests hand in a small fixture host.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class BaseElement;
class GardenCharacter;
class GardenWorld;

class ElementHost {
public:
    virtual ~ElementHost() = default;
    /// The element files of chapters 1..this one are loaded (0: none).
    [[nodiscard]] virtual int getOpenChapterId() const = 0;
    /// False when the resources of the building part that shows this element are not loaded.
    [[nodiscard]] virtual bool checkBuildLoad(const std::string& elementId) const = 0;
    /// A new character element for the bird of that name, or nullptr when none can be made.
    [[nodiscard]] virtual std::shared_ptr<GardenCharacter> createBird(const std::string& name) = 0;
    /// Runs the named building effect on the elements and calls `done` when it ends;
    /// false when no effect has that name (then `done` is not called).
    virtual bool runBuildEffect(const std::string& effectName, const std::vector<std::shared_ptr<BaseElement>>& elements,
                                std::function<void()> done) = 0;
};

/// A garden world's host: the world's garden model for chapters, build parts and the garden
/// characters (BirdBase, with the world's characters' AI) of its bird table; BuildEffectManager for
/// the building effects.
class GardenModelElementHost : public ElementHost {
public:
    /// `world` owns the registry that holds this host, and outlives it.
    explicit GardenModelElementHost(GardenWorld& world) : m_world(world) {}

    [[nodiscard]] int getOpenChapterId() const override;
    /// utils::checkBuildLoad: false without a garden model.
    [[nodiscard]] bool checkBuildLoad(const std::string& elementId) const override;
    [[nodiscard]] std::shared_ptr<GardenCharacter> createBird(const std::string& name) override;
    bool runBuildEffect(const std::string& effectName, const std::vector<std::shared_ptr<BaseElement>>& elements,
                        std::function<void()> done) override;

private:
    GardenWorld& m_world;
};

}  // namespace app
