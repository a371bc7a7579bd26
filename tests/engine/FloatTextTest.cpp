/*
 * Holds two float-to-text helpers against known answers. ShortestFloatTextByPrintf is compared
 * with std::to_chars, first on picked edge values and then on a seeded run of random bit patterns,
 * and ShortestFloatAsDouble is compared with double literals. ToChars supplies the expected text
 * for both printf tests. NaN is kept apart: the first test checks its text once and the random run
 * skips it.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string ToChars(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// The printf form (the web build's) writes what std::to_chars writes: at the edges of fixed and
// scientific notation, at powers of two and ten, for the extremes and for any bit pattern.
TEST(FloatText, PrintfFormMatchesToCharsAtTheEdges) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.75f,
                           0.8f,
                           1.5f,
                           10.0f,
                           100.0f,
                           1e4f,
                           1e5f,
                           123456.0f,
                           1e6f,
                           1e7f,
                           16777216.0f,
                           1e-4f,
                           1e-5f,
                           0.001f,
                           0.0001234f,
                           3.14159265f,
                           1.0f / 3,
                           2.0f / 3,
                           0.3f,
                           1e30f,
                           1e-30f,
                           65536.0f,
                           0.5f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    // Compared as text: -0.0f must give "-0", which a comparison of values would let pass as 0.
    for (float f : cases) EXPECT_EQ(engine::ShortestFloatTextByPrintf(f), ToChars(f)) << f;
    EXPECT_EQ(engine::ShortestFloatTextByPrintf(std::nanf("")), "nan");
}

TEST(FloatText, PrintfFormMatchesToCharsOnRandomBitPatterns) {
    // The fixed seed draws the same patterns in every run, so a failure can be repeated.
    std::mt19937 rng(21);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isnan(f)) continue;
        ASSERT_EQ(engine::ShortestFloatTextByPrintf(f), ToChars(f))
            << "bits " << std::bit_cast<std::uint32_t>(f);
        ++compared;
    }
    // About 1 bit pattern in 256 is a NaN, so some 780 of the 200000 draws are skipped and about
    // 199200 remain.
    EXPECT_GT(compared, 190000);
}

TEST(FloatText, ShortestDoubleIsTheShortTextsValue) {
    // Plain widening of 0.1f gives 0.10000000149..., which is not the double 0.1.
    EXPECT_EQ(engine::ShortestFloatAsDouble(0.1f), 0.1);
    EXPECT_EQ(engine::ShortestFloatAsDouble(0.75f), 0.75);
    EXPECT_EQ(engine::ShortestFloatAsDouble(-2.5e-7f), -2.5e-7);
}

}  // namespace
