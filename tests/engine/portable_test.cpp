// Our own text conversions of floating-point numbers, used where the
// standard library has none (the browser build), held to the library's
// answers on a table of the values that matter: the shortest round trip, the
// fixed form of plain_number, and the reading of script numbers.

#include "platform/portable.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tav::testing {
namespace {

constexpr std::array<float, 16> floats{0.0F,         -0.0F,    1.0F,        -1.5F,         0.1F,   4.7530527F,
                                       100.0F,       1e10F,    1.5e-5F,     3.4028235e38F, 1e-45F, 123456.79F,
                                       0.015855769F, -2.5e-8F, 16777216.0F, 0.3F};

std::string std_text(float value, bool fixed) {
  std::array<char, 64> buffer{};
  const auto result =
      fixed ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), result.ptr};
}

std::string our_text(float value, bool fixed) {
  std::array<char, 64> buffer{};
  const auto result =
      fixed ? portable::fallback::to_chars_fixed(buffer.data(), buffer.data() + buffer.size(), value)
            : portable::fallback::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  EXPECT_EQ(result.ec, std::errc{});
  return {buffer.data(), result.ptr};
}

TEST(Portable, ShortestTextReadsBackAsTheSameFloat) {
  for (const float value : floats) {
    const std::string text = our_text(value, false);
    float back = 1.0F;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
    EXPECT_EQ(back, value) << text;
  }
}

TEST(Portable, FixedTextIsTheLibrarysExactly) {
  for (const float value : floats) {
    EXPECT_EQ(our_text(value, true), std_text(value, true)) << value;
  }
}

TEST(Portable, ReadsWhatTheLibraryReads) {
  struct Case {
    std::string_view text;
    std::errc error;
    std::size_t used;
  };
  // Script numbers: the grammar std::from_chars reads, no '+', no spaces, no hex.
  const std::array<Case, 12> cases{{{"1", {}, 1},
                                    {"-2.5", {}, 4},
                                    {".5", {}, 2},
                                    {"5.", {}, 2},
                                    {"1e3", {}, 3},
                                    {"1e", {}, 1},
                                    {"2E-2x", {}, 4},
                                    {"inf", {}, 3},
                                    {"nan", {}, 3},
                                    {"+1", std::errc::invalid_argument, 0},
                                    {" 1", std::errc::invalid_argument, 0},
                                    {"1e999", std::errc::result_out_of_range, 5}}};
  for (const auto& c : cases) {
    double ours = 7.0;
    double theirs = 7.0;
    const auto a = portable::fallback::from_chars(c.text.data(), c.text.data() + c.text.size(), ours);
    const auto b = std::from_chars(c.text.data(), c.text.data() + c.text.size(), theirs);
    EXPECT_EQ(a.ec, c.error) << c.text;
    EXPECT_EQ(b.ec, c.error) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(a.ptr - c.text.data()), c.used) << c.text;
    if (a.ec == std::errc{} && !std::isnan(theirs)) {
      EXPECT_EQ(ours, theirs) << c.text;
    }
  }
  // Floats read as floats: the largest one's shortest text, just above it as a double.
  float largest = 0.0F;
  const std::string_view text = "3.4028235e+38";
  EXPECT_EQ(portable::fallback::from_chars(text.data(), text.data() + text.size(), largest).ec, std::errc{});
  EXPECT_EQ(largest, std::numeric_limits<float>::max());
}

TEST(Portable, ShortBuffersAreRefused) {
  std::array<char, 3> buffer{};
  EXPECT_EQ(portable::fallback::to_chars(buffer.data(), buffer.data() + buffer.size(), 4.7530527F).ec,
            std::errc::value_too_large);
}

} // namespace
} // namespace tav::testing
