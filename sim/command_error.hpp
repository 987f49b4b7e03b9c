#pragma once
// A script command that cannot be carried out. The session turns it into an
// {"ok":false,"error":...} answer and reads the next line.

#include <stdexcept>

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

} // namespace tav::sim
