#pragma once
// The conditions of `expect` and `until`: `<query> <op> <value>`. A query
// names a view of the process (an object, the store, a record, the clock...)
// and a field inside it; the last word before the operator is that field.
// Checked once when read, evaluated as often as a loop needs.

#include "sim/compare.hpp"
#include "sim/words.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::sim {

struct Query {
  std::string kind; ///< object, tree, store, stats, global, state, render, audio, log, hash, ads, android,
                    ///< links, showroom
  std::vector<std::string> args; ///< the path, key or record.field the kind needs
  std::string field;             ///< '.'-separated path into the view; may be empty
  std::string text;              ///< the query as written, for answers
};

/// How a query kind is written after `expect` and `until`.
struct QueryForm {
  std::string_view kind;
  std::size_t min_words; ///< after the kind, counting the field
  std::size_t max_words;
  bool field_last; ///< the last word is the field (else every word is an argument)
  std::string_view usage;
};

struct Condition {
  Query query;
  Op op = Op::eq;
  std::string value;
  std::size_t used = 0; ///< words read, so `until` can read its `max N` after them
};

/// Reads `<query> <op> <value>` from the front of `words`; throws CommandError
/// for an unknown query kind, a missing operator or the wrong number of words.
/// `more` are the forms a game adds to the protocol's own.
[[nodiscard]] Condition parse_condition(std::span<const Word> words, std::span<const QueryForm> more = {});

/// One line per query form, the protocol's and then `more`, for help.
[[nodiscard]] std::vector<std::string_view> query_usage_lines(std::span<const QueryForm> more = {});

/// Throws CommandError("usage: ...") unless `args` has from `min` to `max` words.
void need_words(std::span<const Word> args, std::size_t min, std::size_t max, std::string_view usage);

} // namespace tav::sim
