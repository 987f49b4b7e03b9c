/*
 * Decides whether a JSON answer satisfies an operator and an expected value given as text. holds()
 * sends "contains" to its own search, orderings to a numeric comparison, and equality to a
 * comparison that first converts the text to the answer's own JSON kind. Text that cannot be
 * converted raises a CommandError instead of counting as false, except for items inside a searched
 * list. Numbers that are compared as such meet in numbers_equal(), which holds the tolerance.
 */
#include "sim/compare.hpp"

#include "sim/command_error.hpp"
#include "sim/values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace tav::sim {

namespace {

// Read in both directions, by parse_op() and op_text(). A new ordering operator also needs its
// place in is_ordering() and a case in ordered().
constexpr std::array<std::pair<Op, std::string_view>, 7> op_names{{
    {Op::eq, "=="},
    {Op::ne, "!="},
    {Op::lt, "<"},
    {Op::le, "<="},
    {Op::gt, ">"},
    {Op::ge, ">="},
    {Op::contains, "contains"},
}};

bool is_ordering(Op op) { return op == Op::lt || op == Op::le || op == Op::gt || op == Op::ge; }

// Equality with the numeric tolerance applied all the way down lists and maps.
bool values_equal(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) {
    return numbers_equal(a, b);
  }
  if (a.is_array() && b.is_array()) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), values_equal);
  }
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding each key of a in b is enough to prove that the key sets match.
    if (a.size() != b.size()) {
      return false;
    }
    for (const auto& [key, value] : a.items()) {
      const auto other = b.find(key);
      if (other == b.end() || !values_equal(value, *other)) {
        return false;
      }
    }
    return true;
  }
  return a == b;
}

// The tolerance takes part in ordering, so values that count as equal fail < and > but pass <= and
// >=. For 100.0005 against 100 the difference 0.0005 is within about 0.001, so > is false and >=
// is true.
bool ordered(double a, Op op, double b) {
  const bool equal = numbers_equal(json(a), json(b));
  switch (op) {
  case Op::lt:
    return a < b && !equal;
  case Op::le:
    return a < b || equal;
  case Op::gt:
    return a > b && !equal;
  case Op::ge:
    return a > b || equal;
  default:
    return false;
  }
}

double expected_number(std::string_view expected) {
  if (const auto value = parse_number(expected)) {
    return *value;
  }
  throw CommandError("the answer is a number; '" + std::string(expected) + "' is not one");
}

// The expected value as the JSON kind of `actual`.
json expected_like(const json& actual, std::string_view expected) {
  if (actual.is_number()) {
    // Keep integers integral so that large ones compare exactly.
    if (actual.is_number_integer()) {
      if (const auto integer = parse_int64(expected)) {
        return *integer;
      }
    }
    // Also reached for an integer answer when the text is no 64-bit integer; the comparison then
    // uses the tolerance.
    return expected_number(expected);
  }
  if (actual.is_boolean()) {
    if (const auto flag = parse_bool(expected)) {
      return *flag;
    }
    throw CommandError("the answer is true or false; '" + std::string(expected) + "' is neither");
  }
  if (actual.is_string()) {
    return std::string(expected);
  }
  if (actual.is_null()) {
    // Text other than null becomes a string, which never equals a null answer: == is false and !=
    // true, with no error.
    return expected == "null" ? json(nullptr) : json(std::string(expected));
  }
  // The false argument makes a failed parse return a discarded value instead of throwing. Valid
  // JSON of another kind passes and simply compares unequal.
  json parsed = json::parse(expected, nullptr, false);
  if (parsed.is_discarded()) {
    throw CommandError("the answer is a " + std::string(actual.is_array() ? "list" : "map") +
                       "; write the expected value as JSON");
  }
  return parsed;
}

bool contains(const json& actual, std::string_view expected) {
  if (actual.is_string()) {
    return actual.get_ref<const std::string&>().find(expected) != std::string::npos;
  }
  if (actual.is_array()) {
    return std::any_of(actual.begin(), actual.end(), [&](const json& item) {
      // Text items match on a part, so "car" finds "red car"; other items must equal the expected
      // value as a whole.
      if (item.is_string()) {
        return item.get_ref<const std::string&>().find(expected) != std::string::npos;
      }
      try {
        return values_equal(item, expected_like(item, expected));
      } catch (const CommandError&) {
        return false; // an item of another kind is simply not a match
      }
    });
  }
  if (actual.is_object()) {
    // Only the map's keys are searched, not its values.
    return actual.contains(expected);
  }
  throw CommandError("contains needs a text, a list or a map");
}

} // namespace

std::optional<Op> parse_op(std::string_view text) {
  for (const auto& [op, name] : op_names) {
    if (name == text) {
      return op;
    }
  }
  return std::nullopt;
}

std::string_view op_text(Op op) {
  for (const auto& [known, name] : op_names) {
    if (known == op) {
      return name;
    }
  }
  return "?";
}

bool numbers_equal(const json& a, const json& b) {
  if (a.is_number_integer() && b.is_number_integer()) {
    // Compare in the widest signed type; an unsigned frame count never nears its limit.
    return a.get<std::int64_t>() == b.get<std::int64_t>();
  }
  const double x = a.get<double>();
  const double y = b.get<double>();
  const double diff = std::abs(x - y);
  // The relative bound absorbs float rounding: 0.1F widened to double differs from 0.1 by about
  // 1.5e-9, well within 1e-6. The absolute bound serves values next to zero, where the relative
  // one shrinks to almost nothing.
  return diff <= 1e-12 || diff <= 1e-5 * std::max(std::abs(x), std::abs(y));
}

bool holds(const json& actual, Op op, std::string_view expected) {
  if (op == Op::contains) {
    return contains(actual, expected);
  }
  if (is_ordering(op)) {
    if (actual.is_number()) {
      return ordered(actual.get<double>(), op, expected_number(expected));
    }
    // A label showing a number ("779") orders as that number.
    if (actual.is_string()) {
      if (const auto shown = parse_number(actual.get_ref<const std::string&>())) {
        return ordered(*shown, op, expected_number(expected));
      }
    }
    throw CommandError(std::string(op_text(op)) + " needs a number, and the answer is " + actual.dump());
  }
  // Only == and != get here. A text answer is compared as text, so "779" does not equal "779.0",
  // although >= treats both as numbers.
  const bool equal = values_equal(actual, expected_like(actual, expected));
  return op == Op::eq ? equal : !equal;
}

} // namespace tav::sim
