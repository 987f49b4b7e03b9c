/*
 * Pins down how a script's expected text is compared with an actual JSON value: parse_op() turns
 * the operator's text into an operator, and holds() reads the expected text as the kind of the
 * actual value and gives the verdict. Tables of cases drive both. A comparison that is merely
 * untrue returns false, while one that makes no sense throws CommandError.
 */
#include "sim/command_error.hpp"
#include "sim/compare.hpp"

#include <gtest/gtest.h>

namespace tav::sim {
namespace {

// The operator and the expected value are text, as a script has them. The test of rejected values
// leaves result unread.
struct HoldsCase {
  json actual;
  const char* op;
  const char* expected;
  bool result;
};

TEST(Compare, ReadsTheExpectedValueAsTheActualKind) {
  // The tolerance scales with the values: 30.000001 and 30 differ by 0.000001, well under 0.0003,
  // so they are equal and ">" is false. Near 780 it is about 0.0078, so 779.9 differs. Against 0
  // it gives no slack, so even 1e-9 is not equal.
  const HoldsCase cases[] = {
      // integers exactly, floats within a relative 1e-5
      {780, "==", "780", true},
      {780, "==", "781", false},
      {780, "!=", "781", true},
      {json(0.001F), "==", "0.001", true},
      {0.1 + 0.2, "==", "0.3", true},
      {779.9, "==", "780", false},
      {1e-9, "==", "0", false},
      {1e-9, ">", "0", true},
      {0.0, "==", "-0", true},
      {json(std::uint64_t{12}), "==", "12", true},
      {780, "==", "780.0", true},
      // ordering, with equality inside the tolerance
      {5, "<", "6", true},
      {5, "<", "5", false},
      {5, "<=", "5", true},
      {json(30.000001), ">=", "30", true},
      {json(30.000001), ">", "30", false},
      {-2, ">", "-3", true},
      // strings exactly; a label that shows a number orders as one
      {"779", "==", "779", true},
      {"779", "==", "779.0", false},
      {"Rookie", "==", "rookie", false},
      {"779", "<", "780", true},
      {"Taxi driver", "contains", "driver", true},
      {"Taxi driver", "contains", "Driver", false},
      // flags and missing values
      {true, "==", "true", true},
      {false, "!=", "true", true},
      {nullptr, "==", "null", true},
      {nullptr, "==", "0", false},
      // lists and maps as JSON, numbers inside with the tolerance
      {json::array({"onlevelFailnew"}), "contains", "onlevelFailnew", true},
      {json::array({1, 2}), "contains", "2", true},
      {json::array({1, 2}), "contains", "3", false},
      {json::array({"a", true}), "contains", "b", false},
      {json{{"r", 0.5F}, {"g", 1}}, "==", R"({"g":1,"r":0.5})", true},
      {json{{"r", 0.5F}}, "contains", "r", true},
      {json::array({0.1 + 0.2}), "==", "[0.3]", true},
  };
  for (const auto& c : cases) {
    // The result of parse_op() is dereferenced unchecked, so a table may hold only operators it
    // knows.
    EXPECT_EQ(holds(c.actual, *parse_op(c.op), c.expected), c.result)
        << c.actual.dump() << ' ' << c.op << ' ' << c.expected;
  }
}

TEST(Compare, RejectsValuesThatCannotCompare) {
  const HoldsCase cases[] = {
      {780, "==", "seven", false},        {780, "<", "nan", false},
      {true, "==", "yes", false},         {true, "<", "1", false},
      {"Rookie", "<", "5", false},        {780, "contains", "7", false},
      {json::array(), "==", "[1", false},
  };
  for (const auto& c : cases) {
    EXPECT_THROW((void)holds(c.actual, *parse_op(c.op), c.expected), CommandError)
        << c.actual.dump() << ' ' << c.op << ' ' << c.expected;
  }
}

TEST(Compare, KnowsExactlyTheDocumentedOperators) {
  for (const char* op : {"==", "!=", "<", "<=", ">", ">=", "contains"}) {
    ASSERT_TRUE(parse_op(op).has_value()) << op;
    // The way back to text must give the same spelling.
    EXPECT_EQ(op_text(*parse_op(op)), op);
  }
  for (const char* not_op : {"=", "<>", "=>", "in", "CONTAINS"}) {
    EXPECT_FALSE(parse_op(not_op).has_value()) << not_op;
  }
}

} // namespace
} // namespace tav::sim
