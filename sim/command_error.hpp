#pragma once
// A script command that cannot be carried out. The session turns it into an
// {"ok":false,"error":...} answer and reads the next line.

#include <stdexcept>
#include <string>
#include <string_view>

namespace tav::sim {

class CommandError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// No object at a path: the one error `until` waits out, since a later frame
/// may create the object.
class NoSuchObject : public CommandError {
public:
  using CommandError::CommandError;
};

/// Adds `item` to the comma-separated `list` an error names the choices in.
inline void add_to_list(std::string& list, std::string_view item) {
  if (!list.empty()) {
    list += ", ";
  }
  list += item;
}

} // namespace tav::sim
