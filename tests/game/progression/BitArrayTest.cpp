#include "game/progression/BitArray.h"

#include <gtest/gtest.h>

namespace {

using game::BitArray;

TEST(BitArrayTest, ReadsPastTheLengthOrBelowZeroAreFalse) {
    BitArray bits(11, true);
    EXPECT_EQ(bits.Length(), 11);
    EXPECT_EQ(bits.Count(), 11);
    EXPECT_TRUE(bits.Get(10));
    EXPECT_FALSE(bits.Get(11));
    EXPECT_FALSE(bits.Get(64));
    EXPECT_FALSE(bits.Get(-1));
}

TEST(BitArrayTest, StoredWordsKeepTheirLengthAndIgnoreBitsPastIt) {
    // A stored set of 20 bits whose word also carries stray bits above the length.
    const BitArray bits = BitArray::FromWords({static_cast<std::int32_t>(0xFFF00005u)}, 20);
    EXPECT_EQ(bits.Length(), 20);
    EXPECT_TRUE(bits.Get(0));
    EXPECT_TRUE(bits.Get(2));
    EXPECT_FALSE(bits.Get(1));
    EXPECT_FALSE(bits.Get(20));
    EXPECT_EQ(bits.Count(), 2);
}

TEST(BitArrayTest, TooFewStoredWordsReadAsClear) {
    const BitArray bits = BitArray::FromWords({}, 40);
    EXPECT_EQ(bits.Length(), 40);
    EXPECT_EQ(bits.Count(), 0);
    EXPECT_FALSE(bits.Get(39));
}

TEST(BitArrayTest, SettingPastTheLengthGrowsOnlyForASetBit) {
    BitArray bits(5);
    bits.Set(7, false);
    EXPECT_EQ(bits.Length(), 5);
    bits.Set(-3, true);
    EXPECT_EQ(bits.Count(), 0);

    bits.Set(40, true);
    EXPECT_EQ(bits.Length(), 41);
    EXPECT_TRUE(bits.Get(40));
    EXPECT_FALSE(bits.Get(39));
    EXPECT_EQ(bits.Count(), 1);
    EXPECT_EQ(bits.Words().size(), 2u);
}

TEST(BitArrayTest, ClearingABitKeepsTheOthers) {
    BitArray bits(33, true);
    bits.Set(32, false);
    bits.Set(0, false);
    EXPECT_EQ(bits.Count(), 31);
    EXPECT_TRUE(bits.Get(31));
    EXPECT_FALSE(bits.Get(32));
}

} // namespace
