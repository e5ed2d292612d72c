// UnknownErrorBox: texts shown as passed, and its callBack after the close.
#include <gtest/gtest.h>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/UnknownErrorBox.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/support/app/BoxTest.h"

using app::UnknownErrorBox;
using engine::Value;

namespace {

using UnknownErrorBoxTest = testing_support::BoxTest;

TEST_F(UnknownErrorBoxTest, WithoutParametersItSaysShopNotReadyAndClosesQuietly) {
    auto box = open<UnknownErrorBox>("UnknownErrorBox");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title->getString(), "SHOP");
    EXPECT_EQ(textBelow(box, "message"), "NOT READY");
    tapButton(*box->okButton());
    // The close takes a moment: once 0.2 s have passed, the box can no longer be found by its
    // name.
    advance(0.2f);
    EXPECT_FALSE(opened<UnknownErrorBox>("UnknownErrorBox"));
}

TEST_F(UnknownErrorBoxTest, ShowsTextsUnlookedAndCallsBackOnceAfterClosingStarts) {
    int calls = 0;
    bool closingWhenCalled = false;
    std::weak_ptr<UnknownErrorBox> weak;
    Value params = Value::table();
    // A text key passed as the title must appear as it stands, which shows that the box does not
    // look its texts up.
    params.set("title", "Common_ok");
    params.set("content", "Raffle failed (31103)");
    params.set("callBack", app::PopupCallbacks::wrap([&] {
        ++calls;
        if (auto self = weak.lock()) closingWhenCalled = self->isClose;
    }));
    for (const char* how : {"ok", "close", "back"}) {
        SCOPED_TRACE(how);
        calls = 0;
        auto box = open<UnknownErrorBox>("UnknownErrorBox", params);
        ASSERT_TRUE(box);
        // The callback reaches the box through this weak pointer, so the handle kept in params
        // does not hold a closed box alive into the next round. It has to be set before the box is
        // asked to close, or the callback finds nothing to check.
        weak = box;
        EXPECT_EQ(box->title->getString(), "Common_ok");
        EXPECT_EQ(textBelow(box, "message"), "Raffle failed (31103)");
        if (std::string(how) == "ok") tapButton(*box->okButton());
        if (std::string(how) == "close") tapButton(*box->menu);
        if (std::string(how) == "back") {
            advance(0.3f);
            backKey();
        }
        backKey();  // a second request while closing is ignored (or finds no popup)
        // Checked before the 0.2 s wait that lets the box go, so the callback must have run as
        // closing began and not on removal.
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(closingWhenCalled);
        advance(0.2f);
        EXPECT_FALSE(opened<UnknownErrorBox>("UnknownErrorBox"));
    }
}

}  // namespace
