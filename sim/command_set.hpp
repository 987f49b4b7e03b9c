#pragma once
// What a game adds to the protocol: its own commands and queries. The
// protocol knows no game; a session is given one set and asks it for every
// word it does not know itself.

#include "sim/condition.hpp"
#include "sim/json.hpp"
#include "sim/words.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tav::sim {

class CommandSet {
public:
  CommandSet() = default;
  CommandSet(const CommandSet&) = delete;
  CommandSet& operator=(const CommandSet&) = delete;
  virtual ~CommandSet() = default;

  /// The answer to the command `verb`, or nothing when it is not one of this set's.
  virtual std::optional<json> run(std::string_view verb, std::span<const Word> args) = 0;
  /// The query forms this set answers, after the protocol's own.
  [[nodiscard]] virtual std::span<const QueryForm> query_forms() const = 0;
  /// The value of a query of one of this set's forms.
  virtual json query(const Query& query) = 0;
  /// Every command's usage line, for help.
  [[nodiscard]] virtual std::vector<std::string_view> usage_lines() const = 0;
};

} // namespace tav::sim
