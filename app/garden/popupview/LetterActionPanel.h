// An envelope that shows up, opens on a tap and closes on the next one
// (nothing in the game opens it yet). The dim layer goes as deep as the
// story letter's.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"
#include "velk/SkeletonNode.h"

namespace app {

class LetterActionPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.LetterActionPanel";
    static constexpr const char* SPINE_JSON = "manual/envelope.json";
    static constexpr const char* SPINE_ATLAS = "manual/final.atlas";
    static constexpr const char* SPINE_TEXTURE = "manual/final.pvr.ccz";

    enum class Stage { Appearing, Open };

    static std::shared_ptr<LetterActionPanel> create(const engine::Value& params);

    [[nodiscard]] Stage stage() const { return m_stage; }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& envelope() const { return m_envelope; }
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return 170; }

    LetterActionPanel() = default;  // make_shared only

protected:
    void onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void play(const char* animation);

    Stage m_stage = Stage::Appearing;
    std::shared_ptr<velk::SkeletonNode> m_envelope;
};

}  // namespace app
