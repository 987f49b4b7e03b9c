/*
 * Turns the words after 'expect' or 'until' into a Condition without evaluating anything. The kind
 * picks a form, first from the table here and then from the caller's list; the first bare operator
 * splits query from value; the form then checks the word count and says whether the last query
 * word is the field. The same forms supply the usage lines for help. Errors leave as CommandError.
 */
#include "sim/condition.hpp"

#include "sim/command_error.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace tav::sim {

namespace {

// With a field last and one optional argument before it, a single word is
// the field: `tree 0.name` looks into the whole scene, `tree hud children.0.name` into hud.
constexpr auto forms = std::to_array<QueryForm>({
    {"object", 2, 2, true, "object <path> <field>     (field 'exists' also works for a missing object)"},
    {"tree", 1, 2, true, "tree [path] <field>"},
    {"store", 1, 2, false, "store <key> [value|kind|exists]"},
    {"stats", 1, 1, true, "stats <field>"},
    {"global", 1, 1, false, "global <record>.<field>"},
    {"state", 1, 1, true, "state <field>"},
    {"render", 1, 1, true, "render <field>"},
    {"audio", 1, 1, true, "audio <field>"},
    {"log", 0, 1, false, "log [all]"},
    {"hash", 0, 0, false, "hash"},
    {"ads", 1, 1, false, "ads <placement>|calls|total"},
    {"vehicle", 1, 1, true,
     "vehicle <field>           (the player's vehicle: speed_kmh, inputs.steer, dents ...)"},
});

const QueryForm* find_form(std::span<const QueryForm> list, std::string_view kind) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const QueryForm& f) { return f.kind == kind; });
  return found == list.end() ? nullptr : &*found;
}

} // namespace

void need_words(std::span<const Word> args, std::size_t min, std::size_t max, std::string_view usage) {
  if (args.size() < min || args.size() > max) {
    throw CommandError("usage: " + std::string(usage));
  }
}

// The views point into the forms' own text, so the storage behind 'more' must outlive the result.
std::vector<std::string_view> query_usage_lines(std::span<const QueryForm> more) {
  std::vector<std::string_view> lines;
  lines.reserve(forms.size() + more.size());
  for (const auto list : {std::span<const QueryForm>(forms), more}) {
    for (const QueryForm& form : list) {
      lines.push_back(form.usage);
    }
  }
  return lines;
}

// 'tree hud children.0.name == Play' puts the operator at index 3, so count is 2, args keeps hud,
// field takes children.0.name and used is 5.
Condition parse_condition(std::span<const Word> words, std::span<const QueryForm> more) {
  if (words.empty()) {
    std::string kinds;
    for (const auto list : {std::span<const QueryForm>(forms), more}) {
      for (const QueryForm& form : list) {
        kinds += " " + std::string(form.kind);
      }
    }
    throw CommandError("usage: <query> <op> <value>; queries:" + kinds);
  }
  const QueryForm* form = find_form(forms, words[0].text);
  if (form == nullptr) {
    // Searched second, so an added form cannot replace a built-in one of the same kind.
    form = find_form(more, words[0].text);
  }
  if (form == nullptr || words[0].quoted) {
    throw CommandError("unknown query '" + words[0].text + "'");
  }
  // The operator is the first bare word that is one; quote a name that looks like one.
  std::size_t op_at = 1;
  // Stops at the first match, so the value may itself look like an operator: 'log contains =='
  // takes == as the value.
  while (op_at < words.size() && (words[op_at].quoted || !parse_op(words[op_at].text))) {
    ++op_at;
  }
  if (op_at == words.size()) {
    throw CommandError("no operator: use ==, !=, <, <=, >, >= or contains");
  }
  if (op_at + 1 >= words.size()) {
    throw CommandError("a value is needed after " + words[op_at].text);
  }
  const std::size_t count = op_at - 1;
  if (count < form->min_words || count > form->max_words) {
    throw CommandError("usage: expect " + std::string(form->usage) + " <op> <value>");
  }

  Condition condition;
  condition.query.kind = form->kind;
  for (std::size_t i = 1; i < op_at; ++i) {
    condition.query.args.push_back(words[i].text);
  }
  // A form with field_last needs min_words of at least 1, or back() would run on an empty list.
  if (form->field_last) {
    condition.query.field = condition.query.args.back();
    condition.query.args.pop_back();
  }
  condition.query.text = join_words({words.begin(), words.begin() + static_cast<std::ptrdiff_t>(op_at)});
  condition.op = *parse_op(words[op_at].text);
  condition.value = words[op_at + 1].text;
  // Operator and value are counted in: 'hash == x max 5' has op_at 1 and used 3, so the caller
  // goes on reading at 'max'.
  condition.used = op_at + 2;
  return condition;
}

} // namespace tav::sim
