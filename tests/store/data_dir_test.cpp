/*
 * Checks how default_data_dir picks a directory from two optional strings, with one table of pairs
 * that must give a path and one of pairs that must throw StoreError.
 */
#include "engine/store/data_dir.hpp"

#include "platform/store.hpp"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(StoreDataDir, FollowsXdgRules) {
  using Var = std::optional<std::string_view>;
  struct Case {
    Var xdg;
    Var home;
    const char* expected;
  };
  // An absolute xdg wins even with home unset, and its trailing slash makes no difference. Unset,
  // empty and relative values fall back to home.
  const Case cases[] = {
      {"/xdg", "/home/ana", "/xdg/tavlomir"},
      {"/xdg/", "/home/ana", "/xdg/tavlomir"},
      {std::nullopt, "/home/ana", "/home/ana/.local/share/tavlomir"},
      {"", "/home/ana", "/home/ana/.local/share/tavlomir"},
      {"relative/xdg", "/home/ana", "/home/ana/.local/share/tavlomir"},
      {"/xdg", std::nullopt, "/xdg/tavlomir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg.value_or("(unset)")) + " / " + std::string(c.home.value_or("(unset)")));
    EXPECT_EQ(default_data_dir(c.xdg, c.home), std::filesystem::path(c.expected));
  }
}

TEST(StoreDataDir, NoUsableVariableIsAnError) {
  using Var = std::optional<std::string_view>;
  // Empty and relative values are refused for home as well, so nothing is left to build a path
  // from.
  const std::pair<Var, Var> cases[] = {
      {std::nullopt, std::nullopt}, {"", ""}, {"relative", "also/relative"}, {std::nullopt, ""}};
  for (const auto& [xdg, home] : cases) {
    EXPECT_THROW((void)default_data_dir(xdg, home), StoreError);
  }
}

} // namespace
} // namespace tav
