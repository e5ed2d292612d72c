// The rating prompt: "rate" closes it, opens the store's rating page and
// remembers in the preference "isComment" that the player rated (the level
// win panel asks only while it is false); the close button or the back key
// declines and changes nothing. Its parameter is accepted and not used.
// Nothing opens it now.
#pragma once

#include <memory>

#include "app/common/popupview/Box.h"

namespace app {

class TipComment : public Box {
public:
    static constexpr const char* MODULE = "app.common.popupview.TipComment";
    static constexpr const char* NODE_NAME = "TipComment";
    static constexpr const char* RATED_KEY = "isComment";

    static std::shared_ptr<TipComment> create();

    /// Whether the player chose to rate (preferences; false until then).
    [[nodiscard]] static bool hasRated();

    void playLayerAnimation(bool opening) override;

    [[nodiscard]] const std::shared_ptr<UIButton>& rateButton() const { return m_rate; }

private:
    void build();

    std::shared_ptr<UIButton> m_rate;
};

}  // namespace app
