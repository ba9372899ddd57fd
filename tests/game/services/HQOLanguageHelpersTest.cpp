/*
 * Checks the tables that convert language codes between the two naming schemes, in both
 * directions, along with the tables' sizes.
 */
#include "game/services/HQOLanguageHelpers.h"

#include <gtest/gtest.h>

namespace {

using game::HQOLanguageHelpers;

TEST(HQOLanguageHelpersTest, CodesConvertByExactMatchesOnly) {
    struct Case {
        std::string_view code;
        std::optional<std::string> studio;
    };
    // A code in another case or an empty one gives no value. "pt" and "pt-BR" are separate
    // entries, so neither stands in for the other.
    for (const Case& c : {Case{"pt-BR", "POR-BRA"}, Case{"pt", "POR"}, Case{"en", "ENG"}, Case{"PT-BR", std::nullopt},
                          Case{"pt-br", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(HQOLanguageHelpers::ConvertLocLangCodeToKXLangCode(c.code), c.studio) << c.code;
    }
    EXPECT_EQ(HQOLanguageHelpers::ConvertKXLangCodeToLocLangCode("SPA-LAM"), "es-US");
    EXPECT_EQ(HQOLanguageHelpers::ConvertKXLangCodeToLocLangCode("spa-lam"), std::nullopt);
    EXPECT_EQ(HQOLanguageHelpers::KXToLoc().size(), 19u);
    // ASSERT guards the index below, which needs at least sixteen entries.
    ASSERT_EQ(HQOLanguageHelpers::RVToLoc().size(), 17u);
    EXPECT_EQ(HQOLanguageHelpers::RVToLoc()[15], (std::pair<std::string, std::string>{"Portugese", "pt"}));
}

} // namespace
