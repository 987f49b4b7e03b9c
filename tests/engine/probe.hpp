#pragma once
// A component that writes every entry point it sees into a shared journal,
// so tests can check the order in which the engine calls them.

#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tav::testing {

using Journal = std::vector<std::string>;

class Probe final : public ComponentOf<Probe> {
public:
  Probe(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void on_create() override { note("create"); }
  void on_first_frame() override { note("first"); }
  void on_frame() override { note("frame"); }
  void on_after_frame() override { note("after"); }
  void on_background(bool going_away) override { note(going_away ? "background" : "foreground"); }

  void ping() { note("ping"); }
  static auto operations() { return std::array{Operation<Probe>{"ping", &Probe::ping}}; }

  void note(const std::string& what) { journal_->push_back(label_ + ":" + what); }

private:
  Journal* journal_;
  std::string label_;
};

/// The journal's lines that end with `suffix` (":frame", ":create" ...), in order.
inline std::vector<std::string> only(const Journal& journal, std::string_view suffix) {
  std::vector<std::string> picked;
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(picked),
               [suffix](const std::string& line) { return line.ends_with(suffix); });
  return picked;
}

/// A process on a memory store, frames of 1/60 s.
inline std::unique_ptr<Process> fresh_process(std::uint64_t seed = 1) {
  return std::make_unique<Process>(std::make_unique<MemoryStore>(), ProcessOptions{seed, 1.0 / 60.0});
}

/// The preamble of the engine's cases: a fresh process and a journal.
class ProcessCase : public ::testing::Test {
protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      p->frame();
    }
  }

  std::unique_ptr<Process> p = fresh_process();
  Journal journal;
};

} // namespace tav::testing
