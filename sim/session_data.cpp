// [SECTION] data: the stored settings and the process-wide records.

#include "sim/command_error.hpp"
#include "sim/field_views.hpp"
#include "sim/session.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <string>
#include <utility>

namespace tav::sim {

namespace {

// Serves script commands that read and change the key-value store and the named records, plus one
// that writes a field on a scene object's component. Each command checks its word count first,
// finds its target by name and answers with JSON. After a write the answer is read back from the
// target instead of echoing the word typed, so a script sees what is really held. Bad input leaves
// by a thrown CommandError, and the lookup helpers put the names that do exist into its message.
constexpr std::string_view store_usage =
    "store get <key> | set int|float|string <key> <value> | delete <key> | dump";

// Answers are JSON, which holds only UTF-8: two keys that differ only in
// invalid bytes would print as one key twice.
const std::string& checked_key(const std::string& key) {
  if (!is_utf8(key)) {
    throw CommandError("a stored key must be valid UTF-8");
  }
  return key;
}

// The value of a listed field, or the error that names the fields there are.
json listed_field(Record& record, std::string_view name) {
  // The view is a local snapshot, so the value found in it is returned as a copy. A write made
  // before this call shows up here, because the view is built anew each time.
  const json fields = record_view(record);
  if (const json* value = select(fields, name)) {
    return *value;
  }
  std::string listed;
  for (const auto& [key, value] : fields.items()) {
    listed += listed.empty() ? "" : ", ";
    listed += key;
  }
  throw CommandError(std::string(record.name()) + " has no field '" + std::string(name) +
                     "' (fields: " + listed + ")");
}

// "ui_manager.ttv" as its record and field names.
std::pair<std::string, std::string> split_record_field(const std::string& text) {
  // The split is at the first dot: "a.b.c" gives record "a" and field "b.c". With no dot, a
  // leading one (".ttv") or a trailing one ("ui_manager."), one side would be missing, so the text
  // is refused.
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    throw CommandError("name a field as <record>.<field>, e.g. ui_manager.ttv; got '" + text + "'");
  }
  return {text.substr(0, dot), text.substr(dot + 1)};
}

} // namespace

// Callers get a reference and need no null check, since an unknown name throws. The list of known
// names is left out of the message when there are no records.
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
    // The key is checked and the value parsed before set runs, so an error in either leaves the
    // store as it was.
    store.set(checked_key(rest[1].text), parse_stored(*kind, rest[2].text));
    return store_entry_view(store, rest[1].text);
  }
  if (action == "delete") {
    need_words(rest, 1, 1, "store delete <key>");
    // Must be asked before the erase, after which the key is gone and the answer could no longer
    // tell whether it had been there.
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

// The record is looked up by name on each call. A name that was given but matches no record
// therefore fails in record(), with the list of known ones.
Record& Session::stats_record() {
  if (stats_record_.empty()) {
    throw CommandError("this game names no statistics record");
  }
  return record(stats_record_);
}

json Session::cmd_stats(Words args) {
  Record& stats = stats_record();
  if (args.empty()) {
    return {{"record", stats_record_}, {"fields", record_view(stats)}};
  }
  if (args[0].text != "set") {
    throw CommandError("usage: stats [set <field> <value>]");
  }
  need_words(args.subspan(1), 2, 2, "stats set <field> <value>");
  set_listed_field(stats, args[1].text, args[2].text, process_.world());
  return {{"record", stats_record_}, {"field", args[1].text}, {"value", listed_field(stats, args[1].text)}};
}

json Session::cmd_global(Words args) {
  if (args.empty() || (args[0].text != "get" && args[0].text != "set")) {
    throw CommandError("usage: global get <record>.<field> | global set <record>.<field> <value>");
  }
  // After the action word, set takes two words and get takes one. The count check below makes
  // args[1], and for set args[2], safe to index.
  const bool setting = args[0].text == "set";
  need_words(args.subspan(1), setting ? 2 : 1, setting ? 2 : 1,
             setting ? "global set <record>.<field> <value>" : "global get <record>.<field>");
  const auto [record_name, field_name] = split_record_field(args[1].text);
  Record& subject = record(record_name);
  if (setting) {
    set_listed_field(subject, field_name, args[2].text, process_.world());
  }
  return {{"record", record_name}, {"field", field_name}, {"value", listed_field(subject, field_name)}};
}

json Session::cmd_globals(Words args) {
  need_words(args, 0, 0, "globals");
  json records = json::object();
  for (Record* each : process_.globals().all()) {
    records[std::string(each->name())] = record_view(*each);
  }
  return {{"records", std::move(records)}};
}

json Session::cmd_set(Words args) {
  need_words(args, 3, 3, "set <path> <Component>.<field> <value>");
  Object& object = find_object(process_.world(), args[0].text);
  const std::string& target = args[1].text;
  const std::size_t dot = target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
    throw CommandError("name a field as <Component>.<field>, e.g. Text.text; got '" + target + "'");
  }
  const std::string type = target.substr(0, dot);
  const std::string field = target.substr(dot + 1);
  // The first component whose type name matches is used, so a second one of the same type on the
  // object is not reached by this command.
  for (const auto& component : object.components()) {
    if (component->type_name() == type) {
      set_listed_field(*component, field, args[2].text);
      // Kept in a local because select returns a pointer into it, which must stay valid until the
      // answer is built. A field the view does not show gives null as the value.
      const json section = fields_view(*component);
      const json* value = select(section, field);
      return {{"path", object.path()},
              {"component", type},
              {"field", field},
              {"value", value != nullptr ? *value : json(nullptr)}};
    }
  }
  throw CommandError("'" + object.path() + "' has no " + type +
                     " (components: " + object_view(object)["components"].dump() + ")");
}

} // namespace tav::sim
