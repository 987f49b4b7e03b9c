// [SECTION] ads: the simulated ad networks as a tester drives them: how each
// fills and how long it takes, how the ad on screen ends, and what each
// network holds and was asked.

#include "adapter/game_commands.hpp"
#include "platform/ads.hpp"
#include "sim/command_error.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <map>
#include <sstream>
#include <string>

namespace tav::sim {

namespace {

constexpr std::string_view ad_usage =
    "ad [<network>] | ad fill <network> <kind> always|never|<0..1> | ad latency <network> <kind> <seconds> | "
    "ad finish|skip|fail|close|click";

// Indexes the name table by the enumerator's value, so the names must stand in the enum's order,
// starting from 0 without gaps.
template <class E> std::string_view name_of(E value) {
  return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// The reverse of name_of: the position of the matching name becomes the enumerator. The match is
// exact, case included, and a miss throws with the list of known names.
template <class E> E parse_name(const Word& word, std::string_view what) {
  const auto& names = EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == word.text) {
      return static_cast<E>(i);
    }
  }
  std::string known;
  for (const std::string_view name : names) {
    add_to_list(known, name);
  }
  throw CommandError("'" + word.text + "' is no " + std::string(what) + " (one of " + known + ")");
}

// Gives only the mode's word; for a chance, network_json adds the probability beside it.
std::string_view fill_name(const AdFill& fill) {
  switch (fill.mode) {
  case AdFill::Mode::always:
    return "always";
  case AdFill::Mode::never:
    return "never";
  case AdFill::Mode::chance:
    break;
  }
  return "chance";
}

json view_json(const AdView& view) {
  json out = {{"kind", name_of(view.kind)}, {"state", name_of(view.state)}};
  // A handle of 0 is left out instead of being shown as a number.
  if (view.handle != 0) {
    out["handle"] = view.handle;
  }
  // Only banners and native ads carry a layout here; other kinds have no such fields to query.
  if (view.kind == AdKind::banner || view.kind == AdKind::native) {
    out["visible"] = view.visible;
    out["width"] = view.size.width;
    out["height"] = view.size.height;
    out["position"] = name_of(view.position);
  }
  return out;
}

// Gathers one network's ads, the fill and latency of each kind it has, and its calls both in full
// and counted by name.
json network_json(const AdSimulation& sim, AdNetwork network) {
  json ads = json::array();
  for (const AdView& view : sim.ads(network)) {
    ads.push_back(view_json(view));
  }
  json fills = json::object();
  for (const AdKind kind : sim.kinds(network)) {
    const AdFill fill = sim.fill(network, kind);
    json entry = {{"fill", fill_name(fill)}, {"latency", sim.latency(network, kind)}};
    if (fill.mode == AdFill::Mode::chance) {
      entry["probability"] = fill.probability;
    }
    fills[std::string(name_of(kind))] = std::move(entry);
  }
  json calls = json::array();
  std::map<std::string, int> counts;
  for (const AdCall& call : sim.calls(network)) {
    calls.push_back({{"frame", call.frame}, {"call", call.text}});
    // Counts by the text before the first parenthesis, so "show(a)" and "show(b)" both add to
    // "show". Without a parenthesis, find gives npos and substr keeps the whole text.
    ++counts[call.text.substr(0, call.text.find('('))];
  }
  return {{"started", sim.started(network)}, {"ads", std::move(ads)}, {"fills", std::move(fills)},
          {"calls", std::move(calls)},       {"counts", counts},      {"total", sim.calls(network).size()}};
}

// JSON null while nothing is on screen, so the "showing" key is present in the view either way.
json showing_json(const AdSimulation& sim) {
  const auto showing = sim.showing();
  if (!showing) {
    return nullptr;
  }
  return {{"network", name_of(showing->network)},
          {"kind", name_of(showing->kind)},
          {"rewarded", showing->rewarded},
          {"placement", showing->placement},
          {"length", showing->length},
          {"closable_after", showing->closable_after}};
}

} // namespace

// Each network sits under its own name beside "profile" and "showing", which is what lets a query
// such as "admob.counts.show_interstitial" reach it.
json GameCommands::ad_view() {
  const AdSimulation& sim = process_.ads().networks().simulation();
  json view = {{"profile", name_of(sim.profile())}, {"showing", showing_json(sim)}};
  for (std::size_t i = 0; i < EnumNames<AdNetwork>::names.size(); ++i) {
    view[std::string(EnumNames<AdNetwork>::names[i])] = network_json(sim, static_cast<AdNetwork>(i));
  }
  return view;
}

// The first word decides: none shows everything, then come the settings, the endings and the
// click, and whatever is left is read as a network's name. An unknown word therefore ends in the
// error that lists the networks.
json GameCommands::cmd_ad(Words args) {
  AdSimulation& sim = process_.ads().networks().simulation();
  if (args.empty()) {
    return {{"ad", ad_view()}};
  }
  const std::string& verb = args[0].text;
  if (verb == "fill" || verb == "latency") {
    // Exactly four words, counting the verb: verb, network, kind and value. The check must precede
    // the reads of args[1] to args[3].
    need_words(args, 4, 4, ad_usage);
    const auto network = parse_name<AdNetwork>(args[1], "ad network");
    const auto kind = parse_name<AdKind>(args[2], "kind of ad");
    // Checked after the names, so a misspelt network or kind is reported first even when ads are
    // off.
    if (sim.profile() == AdProfile::off) {
      throw CommandError("ads are off in this run (--ads off): nothing fills");
    }
    bool done = false;
    if (verb == "fill") {
      AdFill fill;
      if (args[3].text == "always") {
        fill = {AdFill::Mode::always, 1.0};
      } else if (args[3].text == "never") {
        fill = {AdFill::Mode::never, 0.0};
      } else {
        const auto p = parse_number(args[3].text);
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!p || !(*p >= 0.0 && *p <= 1.0)) {
          throw CommandError("a fill is always, never or a probability from 0 to 1, not '" + args[3].text +
                             "'");
        }
        // A number stays a chance even at the limits: "1" is shown as "chance" with probability 1,
        // not as "always".
        fill = {AdFill::Mode::chance, *p};
      }
      done = sim.set_fill(network, kind, fill);
    } else {
      const auto seconds = parse_number(args[3].text);
      if (!seconds || !(*seconds >= 0.0 && *seconds <= 3600.0)) {
        throw CommandError("a latency is from 0 to 3600 seconds, not '" + args[3].text + "'");
      }
      done = sim.set_latency(network, kind, *seconds);
    }
    // Both setters answer false when the change was not taken, which is reported as the network
    // lacking that kind of ad.
    if (!done) {
      throw CommandError(std::string(name_of(network)) + " has no " + std::string(name_of(kind)) + " ads");
    }
    // Read back from the simulation after the change, so the reply shows what now holds for every
    // kind of this network.
    return {{"ad", network_json(sim, network)["fills"]}};
  }
  const std::map<std::string, AdEnding, std::less<>> endings{{"finish", AdEnding::finished},
                                                             {"skip", AdEnding::skipped},
                                                             {"fail", AdEnding::failed},
                                                             {"close", AdEnding::closed}};
  if (const auto ending = endings.find(verb); ending != endings.end()) {
    need_words(args, 1, 1, ad_usage);
    // Fetched before the ad is ended, because the checks, the errors and the reply all need to
    // know which ad it was.
    const auto showing = sim.showing();
    if (!showing) {
      throw CommandError("no ad is showing");
    }
    // The player closes a card with its close button, which shows only after closable_after.
    if (const double now = process_.clock().unscaled_time();
        ending->second == AdEnding::closed && !showing->closable(now)) {
      std::ostringstream wait;
      // What is left of the wait: closable after 5 s, shown at 100 and now 102 gives 3.
      wait << showing->closable_after - (now - showing->shown_at);
      throw CommandError("the " + std::string(name_of(showing->network)) + " " +
                         std::string(name_of(showing->kind)) +
                         " cannot be closed yet: its close button shows in " + wait.str() + " s");
    }
    if (!sim.end_showing(ending->second)) {
      throw CommandError("the " + std::string(name_of(showing->network)) + " " +
                         std::string(name_of(showing->kind)) +
                         " on screen is no video: it can only be closed");
    }
    return {{"ad", {{"ended", name_of(showing->network)}, {"how", name_of(ending->second)}}}};
  }
  need_words(args, 1, 1, ad_usage);
  if (verb == "click") {
    // Looked up before the click so that a refusal can tell an ad that takes no clicks from an
    // empty screen. The reply reads it unchecked, relying on click_showing to succeed only while
    // an ad is showing.
    const auto showing = sim.showing();
    if (!sim.click_showing()) {
      throw CommandError(showing ? "the " + std::string(name_of(showing->network)) +
                                       " ad on screen hears no clicks"
                                 : std::string("no ad is showing"));
    }
    return {{"ad", {{"clicked", name_of(showing->network)}}}};
  }
  const auto network = parse_name<AdNetwork>(args[0], "ad network");
  return {{"ad", network_json(sim, network)}};
}

} // namespace tav::sim
