// The layout check that keeps field lists whole: a member left out of its
// type's list is reported, padding is not.

#include "platform/component.hpp"
#include "platform/globals.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tav {
namespace {

// The int needs 4-byte alignment, so three bytes after the bool belong to no member; alignment
// explains them and the check must accept them.
struct whole_record {
  static constexpr std::string_view record_name = "whole";
  bool flag = false; // followed by padding up to the int
  std::int32_t count = 0;
  std::string text;
  static constexpr auto fields() {
    return std::tuple{field("flag", &whole_record::flag), field("count", &whole_record::count),
                      field("text", &whole_record::text)};
  }
};

struct forgotten_record {
  static constexpr std::string_view record_name = "forgotten";
  std::int32_t count = 0;
  // On a common 64-bit layout count ends at byte 4 and text starts at 16; aligning text would
  // explain only 4 of those 12 bytes.
  double forgotten = 0.0;
  std::string text;
  static constexpr auto fields() {
    return std::tuple{field("count", &forgotten_record::count), field("text", &forgotten_record::text)};
  }
};

struct forgotten_last_record {
  static constexpr std::string_view record_name = "forgotten_last";
  std::string text;
  // No listed field follows it, so the gap shows only against the size of the whole type.
  std::string forgotten;
  static constexpr auto fields() { return std::tuple{field("text", &forgotten_last_record::text)}; }
};

class whole_component final : public ComponentOf<whole_component> {
public:
  float speed = 0.0F;
  static constexpr auto fields() { return std::tuple{field("speed", &whole_component::speed)}; }
};

class unlisted_component final : public ComponentOf<unlisted_component> {
public:
  std::string name; // and no list at all
};

// Has no members, so the absence of a list is no omission, unlike in the class above.
class empty_marker final : public ComponentOf<empty_marker> {};

template <class T> std::string gaps_of_record() {
  Globals globals;
  (void)globals.get<T>();
  // The get call creates the record in an otherwise empty set, so front is the record of type T.
  return globals.all().front()->unlisted_fields();
}

TEST(FieldList, WholeListsPassAndPaddingIsNotAMember) {
  EXPECT_EQ(gaps_of_record<whole_record>(), "");
  EXPECT_EQ(whole_component{}.unlisted_fields(), "");
  EXPECT_EQ(empty_marker{}.unlisted_fields(), "");
}

TEST(FieldList, AMemberLeftOutIsNamedByWhereItIs) {
  // The gap has no name of its own, so the message points at the next listed field.
  EXPECT_NE(gaps_of_record<forgotten_record>().find("before 'text'"), std::string::npos);
  EXPECT_NE(gaps_of_record<forgotten_last_record>().find("after the last listed field"), std::string::npos);
  EXPECT_NE(unlisted_component{}.unlisted_fields().find("no field list"), std::string::npos);
}

} // namespace
} // namespace tav
