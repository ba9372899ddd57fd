#include "game/framework/Base64.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(game::Base64::Encode(Bytes(plain)), encoded);
        const auto decoded = game::Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, Bytes(plain));
    }
}

TEST(Base64Test, EveryByteValueRoundTripsWithBothHighAlphabetCharacters) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(i));
    }
    const std::string text = game::Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(game::Base64::Decode(text), all);
}

TEST(Base64Test, RejectsAnythingButTheCanonicalForm) {
    for (const char* text : {"Zg=", "Zm9", "Zm9vY", "Zm9v\n", "Zm 9v", "Zm9v====", "Z===", "====", "Zg==Zm8=",
                             "Zm-v", "Zm_v", "Zh==", "Zm9=", "=Zm9", "Zm=v"}) {
        EXPECT_FALSE(game::Base64::Decode(text).has_value()) << text;
    }
}

} // namespace
