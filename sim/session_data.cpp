// [SECTION] data: the stored settings and the process-wide records.

#include "sim/command_error.hpp"
#include "sim/session.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <string>
#include <utility>

namespace tav::sim {

namespace {

constexpr std::string_view store_usage =
    "store get <key> | set int|float|string <key> <value> | delete <key> | dump";
constexpr std::string_view stats_record = "game_stats";

// Answers are JSON, which holds only UTF-8: two keys that differ only in
// invalid bytes would print as one key twice.
const std::string& checked_key(const std::string& key) {
  if (!is_utf8(key)) {
    throw CommandError("a stored key must be valid UTF-8");
  }
  return key;
}

std::string field_names(Record& record) {
  std::string names;
  for (const Field& field : record.fields()) {
    names += names.empty() ? "" : ", ";
    names += field.name;
  }
  return names;
}

Field find_field(Record& record, std::string_view name) {
  for (const Field& field : record.fields()) {
    if (field.name == name) {
      return field;
    }
  }
  throw CommandError(std::string(record.name()) + " has no field '" + std::string(name) +
                     "' (fields: " + field_names(record) + ")");
}

// "ui_manager.ttv" as its record and field names.
std::pair<std::string, std::string> split_record_field(const std::string& text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    throw CommandError("name a field as <record>.<field>, e.g. ui_manager.ttv; got '" + text + "'");
  }
  return {text.substr(0, dot), text.substr(dot + 1)};
}

} // namespace

Record& Session::record(std::string_view name) {
  if (Record* found = process_.globals().find(name)) {
    return *found;
  }
  std::string known;
  for (Record* each : process_.globals().all()) {
    known += known.empty() ? "" : ", ";
    known += each->name();
  }
  throw CommandError("no record '" + std::string(name) + "'" +
                     (known.empty() ? "" : " (records: " + known + ")"));
}

json Session::cmd_store(Words args) {
  if (args.empty()) {
    throw CommandError("usage: " + std::string(store_usage));
  }
  Store& store = process_.store();
  const std::string& action = args[0].text;
  const Words rest = args.subspan(1);
  if (action == "get") {
    need_words(rest, 1, 1, "store get <key>");
    return store_entry_view(store, checked_key(rest[0].text));
  }
  if (action == "set") {
    need_words(rest, 3, 3, "store set int|float|string <key> <value>");
    const auto kind = parse_kind(rest[0].text);
    if (!kind) {
      throw CommandError("a stored value is int, float or string, not '" + rest[0].text + "'");
    }
    store.set(checked_key(rest[1].text), parse_stored(*kind, rest[2].text));
    return store_entry_view(store, rest[1].text);
  }
  if (action == "delete") {
    need_words(rest, 1, 1, "store delete <key>");
    const bool existed = store.has(checked_key(rest[0].text));
    store.erase(rest[0].text);
    return {{"key", rest[0].text}, {"existed", existed}};
  }
  if (action == "dump") {
    need_words(rest, 0, 0, "store dump");
    return {{"entries", store_view(store)}};
  }
  throw CommandError("usage: " + std::string(store_usage));
}

json Session::cmd_stats(Words args) {
  Record& stats = record(stats_record);
  if (args.empty()) {
    return {{"record", stats_record}, {"fields", record_view(stats)}};
  }
  if (args[0].text != "set") {
    throw CommandError("usage: stats [set <field> <value>]");
  }
  need_words(args.subspan(1), 2, 2, "stats set <field> <value>");
  const Field field = find_field(stats, args[1].text);
  set_field(field, args[2].text);
  return {{"record", stats_record}, {"field", args[1].text}, {"value", field_json(field.ptr)}};
}

json Session::cmd_global(Words args) {
  if (args.empty() || (args[0].text != "get" && args[0].text != "set")) {
    throw CommandError("usage: global get <record>.<field> | global set <record>.<field> <value>");
  }
  const bool setting = args[0].text == "set";
  need_words(args.subspan(1), setting ? 2 : 1, setting ? 2 : 1,
             setting ? "global set <record>.<field> <value>" : "global get <record>.<field>");
  const auto [record_name, field_name] = split_record_field(args[1].text);
  const Field field = find_field(record(record_name), field_name);
  if (setting) {
    set_field(field, args[2].text);
  }
  return {{"record", record_name}, {"field", field_name}, {"value", field_json(field.ptr)}};
}

json Session::cmd_globals(Words args) {
  need_words(args, 0, 0, "globals");
  json records = json::object();
  for (Record* each : process_.globals().all()) {
    records[std::string(each->name())] = record_view(*each);
  }
  return {{"records", std::move(records)}};
}

} // namespace tav::sim
