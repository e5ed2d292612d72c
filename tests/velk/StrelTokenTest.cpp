// The publisher SDK's sign-in tokens prove one open id under one key.
#include <gtest/gtest.h>

#include "velk/StrelToken.h"

namespace {

TEST(StrelTokenTest, ATokenProvesOnlyTheOpenIdAndKeyItWasIssuedFor) {
    const std::string token = velk::makeStrelToken("rz1", "key-a");
    EXPECT_TRUE(velk::isStrelTokenOf(token, "rz1", "key-a"));
    EXPECT_FALSE(velk::isStrelTokenOf(token, "rz2", "key-a"));
    EXPECT_FALSE(velk::isStrelTokenOf(token, "rz1", "key-b"));
    EXPECT_NE(velk::makeStrelToken("rz1", "key-a"), token);  // a fresh nonce each time
    std::string altered = token;
    altered.back() = altered.back() == '0' ? '1' : '0';
    for (const std::string& bad : {altered, std::string(), token.substr(1), std::string("x.") + token})
        EXPECT_FALSE(velk::isStrelTokenOf(bad, "rz1", "key-a")) << bad;
    EXPECT_FALSE(velk::isStrelTokenOf(token, "", "key-a"));
}

}  // namespace
