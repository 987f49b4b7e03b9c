// The game's own queries: each form it lists has an answer of its own, and
// a form it does not list is an error that names those it does, never the
// answer of another one.

#include "adapter/game_commands.hpp"
#include "host/startup.hpp"
#include "sim/command_error.hpp"
#include "sim/frame_driver.hpp"
#include "sim/session.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tav::host {
namespace {

std::string error_of(sim::GameCommands& game, const std::string& kind) {
  sim::Query query;
  query.kind = kind;
  query.args = {"x"};
  query.field = "no_such_field";
  try {
    (void)game.query(query);
  } catch (const sim::CommandError& error) {
    return error.what();
  }
  return {};
}

TEST(GameQueries, EachFormAnswersForItselfAndAnUnlistedOneNamesTheForms) {
  HostOptions options;
  options.memory_store = true;
  auto process = start_game(options);
  sim::HeadlessFrames frames;
  sim::Session session(*process, frames);
  sim::GameCommands game(session);
  for (const sim::QueryForm& form : game.query_forms()) {
    const std::string error = error_of(game, std::string(form.kind));
    SCOPED_TRACE(std::string(form.kind) + ": " + error);
    // Out of a level there is no traffic: only the traffic's own form may say so.
    EXPECT_EQ(error.find("traffic") != std::string::npos, form.kind == "traffic");
  }
  const std::string unlisted = error_of(game, "weather");
  EXPECT_NE(unlisted.find("'weather'"), std::string::npos) << unlisted;
  for (const sim::QueryForm& form : game.query_forms()) {
    EXPECT_NE(unlisted.find(std::string(" ") + std::string(form.kind)), std::string::npos) << unlisted;
  }
}

} // namespace
} // namespace tav::host
