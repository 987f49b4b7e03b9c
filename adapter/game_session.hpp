#pragma once
// The script session of this game: the protocol with the game's own commands.
// Every host that runs scripts on the game makes one of these.

#include "adapter/game_commands.hpp"
#include "sim/session.hpp"

namespace tav::sim {

class GameSession final : public Session {
public:
  GameSession(Process& process, FrameDriver& frames, SessionLimits limits = {})
      : Session(process, frames, limits), game_(*this) {
    extend(game_);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

private:
  GameCommands game_;
};

} // namespace tav::sim
