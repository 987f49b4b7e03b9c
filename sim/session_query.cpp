// [SECTION] queries: reading the process, and the expectations built on them.

#include "sim/command_error.hpp"
#include "sim/session.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

namespace tav::sim {

namespace {

// Lists what is there, so a mistyped field name is a one-step fix.
std::string keys_of(const json& view) {
  // Anything but an object has no keys and gives an empty text.
  std::string keys;
  if (view.is_object()) {
    for (const auto& [key, value] : view.items()) {
      keys += keys.empty() ? "" : ", ";
      keys += key;
    }
  }
  return keys;
}

} // namespace

namespace {

// Whether `entry` holds `text`: a text containing it, or anything else whose
// JSON does.
bool holds_text(const json& entry, std::string_view text) {
  // A text entry is searched without its JSON quotes. Other entries are searched as dumped, so "5"
  // is found in the number 15 as well as in 5.
  return entry.is_string() ? entry.get<std::string>().find(text) != std::string::npos
                           : entry.dump().find(text) != std::string::npos;
}

// The counting steps a field may end with: `count` is the number of entries
// of a list (a map's own "count" key wins), `count(TEXT)` the number of
// entries that hold TEXT; TEXT may hold dots.
std::optional<json> counted(const json& view, const std::string& field, const std::string& what) {
  // An empty result means that the field is no counting step or, for a plain count, that its
  // prefix names no list; pick then reports the field as missing.
  std::string prefix;
  std::optional<std::string> matching;
  if (field.ends_with(')')) {
    const std::size_t open = field.rfind("count(");
    // "count(" must start the field or follow a dot, so "discount(x)" is not taken for a count.
    if (open == std::string::npos || (open > 0 && field[open - 1] != '.')) {
      return std::nullopt;
    }
    prefix = field.substr(0, open == 0 ? 0 : open - 1);
    // The 6 skips "count(" and the 7 also drops the closing bracket. For "lines.count(a.b)", 16
    // characters with open at 6, the prefix is "lines" and the text is the 3 characters "a.b".
    matching = field.substr(open + 6, field.size() - open - 7);
  } else if (field == "count" || field.ends_with(".count")) {
    // Cuts the six characters of ".count": "lines.count" leaves "lines". A bare "count" leaves an
    // empty prefix, which stands for the whole view.
    prefix = field.size() > 5 ? field.substr(0, field.size() - 6) : std::string();
  } else {
    return std::nullopt;
  }
  const json* list = prefix.empty() ? &view : select(view, prefix);
  // A plain count accepts only an array. With a text to match, an object is accepted too, and its
  // values are searched, not its keys.
  if (list == nullptr || !(list->is_array() || (matching && list->is_object()))) {
    if (!matching) {
      return std::nullopt; // not a list: an ordinary field named count, or none
    }
    throw CommandError(what + ": '" + field + "' counts the entries of a list, and '" + prefix + "' is none");
  }
  if (!matching) {
    return json(list->size());
  }
  std::size_t found = 0;
  for (const auto& entry : *list) {
    found += holds_text(entry, *matching) ? 1 : 0;
  }
  return json(found);
}

} // namespace

json pick(const json& view, const std::string& field, const std::string& what) {
  if (field.empty()) {
    return view;
  }
  if (const json* found = select(view, field)) {
    return *found;
  }
  if (std::optional<json> count = counted(view, field, what)) {
    return *std::move(count);
  }
  // A field of something that is not there now (no ad showing) is not there
  // either: null, which an `until` waits out and an `expect` reports.
  for (std::size_t dot = field.find('.'); dot != std::string::npos; dot = field.find('.', dot + 1)) {
    if (const json* part = select(view, std::string_view(field).substr(0, dot));
        part != nullptr && part->is_null()) {
      return nullptr;
    }
  }
  std::string message = what + " has no field '" + field + "'";
  if (field.find('.') == std::string::npos && view.is_object()) {
    message += " (fields: " + keys_of(view) + ")";
  }
  throw CommandError(message);
}

json Session::cmd_object(Words args) {
  need_words(args, 1, 1, "object <path>");
  return {{"object", object_view(find_object(process_.world(), args[0].text))}};
}

json Session::cmd_tree(Words args) {
  need_words(args, 0, 1, "tree [path]");
  if (args.empty()) {
    return {{"tree", scene_view(process_.world())}};
  }
  return {{"tree", tree_view(find_object(process_.world(), args[0].text))}};
}

json Session::cmd_state(Words args) {
  need_words(args, 0, 0, "state");
  return state_view(process_);
}

json Session::cmd_render(Words args) {
  need_words(args, 0, 0, "render");
  return render_view(process_);
}

json Session::cmd_audio(Words args) {
  need_words(args, 0, 0, "audio");
  return audio_view(process_);
}

// Reads without moving the mark, so an expectation can look at the same lines repeatedly; only the
// log command marks them as read.
std::vector<std::string> Session::unread_log() const { return process_.log().since(log_read_).copy(); }

json Session::cmd_log(Words args) {
  need_words(args, 0, 0, "log");
  json answer = {{"lines", unread_log()}};
  // Moved only after the lines were collected, since unread_log starts from this mark.
  log_read_ = process_.log().written();
  return answer;
}

std::string Session::hash_text() {
  // Sixteen hex digits and the closing zero. Leading zeros are kept, so a hash of 255 prints as
  // 00000000000000ff and all hashes have equal length.
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016" PRIx64, process_.state_hash());
  return text.data();
}

json Session::cmd_hash(Words args) {
  need_words(args, 0, 0, "hash");
  return {{"hash", hash_text()}};
}

json Session::cmd_ads(Words args) {
  need_words(args, 0, 0, "ads");
  return ads_view(process_);
}

json Session::evaluate(const Query& query) {
  const std::string& kind = query.kind;
  World& world = process_.world();
  if (kind == "object") {
    const std::string& path = query.args[0];
    if (query.field == "exists") {
      return world.find(path) != nullptr;
    }
    return pick(object_view(find_object(world, path)), query.field, "object '" + path + "'");
  }
  if (kind == "tree") {
    const json view = query.args.empty() ? scene_view(world) : tree_view(find_object(world, query.args[0]));
    return pick(view, query.field, "the tree");
  }
  if (kind == "store") {
    const std::string field = query.args.size() > 1 ? query.args[1] : "value";
    return pick(store_entry_view(process_.store(), query.args[0]), field, "a stored key");
  }
  if (kind == "stats") {
    return pick(record_view(stats_record()), query.field, stats_record_);
  }
  if (kind == "global") {
    const std::string& text = query.args[0];
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) {
      throw CommandError("name a field as <record>.<field>, e.g. ui_manager.ttv; got '" + text + "'");
    }
    const std::string name = text.substr(0, dot);
    return pick(record_view(record(name)), text.substr(dot + 1), name);
  }
  if (kind == "state") {
    return pick(state_view(process_), query.field, "the state");
  }
  if (kind == "render") {
    return pick(render_view(process_), query.field, "the render settings");
  }
  if (kind == "audio") {
    return pick(audio_view(process_), query.field, "the audio");
  }
  if (kind == "log") {
    if (query.args.empty()) {
      return unread_log();
    }
    if (query.args[0] != "all") {
      throw CommandError("usage: log [all]");
    }
    return process_.log().lines().copy();
  }
  if (kind == "hash") {
    return hash_text();
  }
  if (kind == "vehicle") {
    return pick(vehicle_view(), query.field, "the vehicle");
  }
  if (kind == "last") {
    if (last_answer_.is_null()) {
      throw CommandError("no command has answered yet");
    }
    return pick(last_answer_, query.field, "the last answer");
  }
  if (kind == "ads") {
    const json view = ads_view(process_);
    const std::string& name = query.args[0];
    if (name == "calls" || name == "total" || name.starts_with("calls.")) {
      return pick(view, name, "the ad calls");
    }
    return view.at("counts").value(name, 0);
  }
  // The rest are the game's; a form the protocol lists but answers here
  // nowhere is a fault to name, not another form's answer.
  if (game_ != nullptr) {
    return game_->query(query);
  }
  throw CommandError("no query '" + kind + "' is answered here");
}

// Errors from parsing, evaluating or comparing end up in the answer instead of leaving the method.
// A false comparison keeps ok true, while a broken expectation sets it false; both add one to
// failed_.
json Session::cmd_expect(Words args) {
  json answer = {{"ok", true}, {"pass", false}};
  try {
    const Condition condition = parse_condition(args, game_forms());
    if (condition.used != args.size()) {
      throw CommandError("nothing may follow the value (quote a value with blanks)");
    }
    // Filled in before evaluating, so that a query that throws still shows what was asked.
    answer["expect"] = condition.query.text;
    answer["op"] = op_text(condition.op);
    answer["value"] = condition.value;
    const json actual = evaluate(condition.query);
    answer["actual"] = actual;
    answer["pass"] = holds(actual, condition.op, condition.value);
  } catch (const std::exception& error) {
    // A broken expectation must not pass silently: it counts as failed.
    answer["ok"] = false;
    answer["error"] = error.what();
  }
  (answer["pass"].get<bool>() ? passed_ : failed_) += 1;
  return answer;
}

} // namespace tav::sim
