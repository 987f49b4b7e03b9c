/*
 * Reads and writes the listed fields of components and records by sending a visitor through
 * visit_fields. JsonVisitor copies what it meets into a JSON tree; SetVisitor compares dotted
 * names with one wanted path and writes the parsed text through the pointer or slot it is handed,
 * so the live field changes. Both track nesting themselves and depend on a leave() for each
 * enter(). Text that does not fit ends in a CommandError before the field is assigned.
 */
#include "sim/field_views.hpp"

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "sim/command_error.hpp"
#include "sim/values.hpp"
#include "sim/views.hpp"

#include <string>
#include <vector>

namespace tav::sim {

namespace {

// [SECTION] reading

json ref_json(const RefSlot& slot) {
  // A reference reads as null in three cases: it has no world, its target is not live, or the
  // world no longer finds the id. A script thus sees a lost target as null, not as an error.
  const World* world = slot.world(slot.ref);
  if (world == nullptr || !slot.live(slot.ref)) {
    return nullptr;
  }
  const Object* target = world->get(slot.object_id(slot.ref));
  return target != nullptr ? json(target->path()) : json(nullptr);
}

json rect_json(const UiRect& rect) {
  return {{"x", float_json(rect.x)},
          {"y", float_json(rect.y)},
          {"w", float_json(rect.w)},
          {"h", float_json(rect.h)}};
}

// The branch is picked at compile time for each kind of leaf. The last one takes the pointers
// whose values JSON can hold directly, so a new leaf type that needs its own form must get a
// branch before it.
json leaf_json(const FieldValue& value) {
  return std::visit(
      [](const auto& leaf) -> json {
        using L = std::decay_t<decltype(leaf)>;
        if constexpr (std::is_same_v<L, RefSlot>) {
          return ref_json(leaf);
        } else if constexpr (std::is_same_v<L, EnumSlot>) {
          // A number past the listed names is shown as it is: with three names, 1 gives the second
          // name and 7 gives 7.
          const std::size_t number = leaf.get(leaf.value);
          return number < leaf.names.size() ? json(leaf.names[number]) : json(number);
        } else if constexpr (std::is_same_v<L, float*>) {
          return float_json(*leaf);
        } else if constexpr (std::is_same_v<L, Color*>) {
          return colour_json(*leaf);
        } else if constexpr (std::is_same_v<L, Vec3*>) {
          return vec_json(*leaf);
        } else if constexpr (std::is_same_v<L, UiRect*>) {
          return rect_json(*leaf);
        } else if constexpr (std::is_same_v<L, SpriteRef*> || std::is_same_v<L, MaterialRef*>) {
          return *leaf ? json((*leaf)->name) : json(nullptr);
        } else if constexpr (std::is_same_v<L, Binding*>) {
          return binding_view(*leaf);
        } else {
          return *leaf;
        }
      },
      value);
}

// The stack holds pointers to the containers still open, the root at the bottom. Growing a
// container can move its elements, but a parent gets no new entries while a child is open, so the
// pointers stay valid until leave().
class JsonVisitor final : public FieldVisitor {
public:
  json root = json::object();

  void field(const FieldInfo& info, const FieldValue& value) override { put(info, leaf_json(value)); }
  void enter(const FieldInfo& info, bool is_list) override {
    // The empty container must be stored before its address is taken, because storing it may move
    // its neighbours.
    put(info, is_list ? json::array() : json::object());
    json& top = *stack_.back();
    // An unnamed entry of a list was just appended, so it is the last one; other entries are
    // looked up by name.
    stack_.push_back(top.is_array() && info.name.empty() ? &top.back() : &top[std::string(info.name)]);
  }
  void leave() override { stack_.pop_back(); }

private:
  // In a list the name is dropped and the order of calls gives the position; in an object a
  // repeated name replaces the earlier value.
  void put(const FieldInfo& info, json value) {
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
    } else {
      top[std::string(info.name)] = std::move(value);
    }
  }

  std::vector<json*> stack_{&root};
};

// [SECTION] setting

json parse_json_word(std::string_view text, std::string_view what) {
  // The third argument turns parser exceptions off; bad text comes back as a discarded value and
  // becomes a CommandError here.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    throw CommandError(std::string(what) + " is written as JSON, not '" + std::string(text) + "'");
  }
  return value;
}

float json_float(const json& object, const char* key, std::string_view what) {
  // find() gives end() for JSON that is not an object, so a bare 5 or a list gets the same error
  // as a missing key.
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) {
    throw CommandError(std::string(what) + " needs a number for \"" + key + "\"");
  }
  // Back to text, so that parse_float applies the same limits here as for a plain float field.
  const auto value = parse_float(it->dump());
  if (!value) {
    throw CommandError(std::string(what) + ": \"" + key + "\" is not a finite 32-bit float");
  }
  return *value;
}

template <class Parsed>
auto need(const std::optional<Parsed>& value, std::string_view name, std::string_view kind,
          std::string_view text) {
  if (!value) {
    throw CommandError(std::string(name) + " holds " + std::string(kind) + ", not '" + std::string(text) +
                       "'");
  }
  return *value;
}

// Good for one walk: an error thrown halfway leaves prefix_ and depth_ as they were at that point.
// The path and text are views, so the caller's strings must outlive the visitor.
class SetVisitor final : public FieldVisitor {
public:
  SetVisitor(std::string_view path, std::string_view text, const World* world)
      : path_(path), text_(text), world_(world) {}

  bool found = false;
  std::vector<std::string> names; ///< the top-level names, for the error

  void field(const FieldInfo& info, const FieldValue& value) override {
    if (depth_ == 0) {
      names.emplace_back(info.name);
    }
    if (!matches(info)) {
      return;
    }
    found = true;
    // Checked before the text is parsed, so a read-only field reports that even when the text is
    // wrong too.
    if (info.role == FieldRole::read_only) {
      throw CommandError(std::string(path_) + " is read-only");
    }
    std::visit([&](const auto& leaf) { set(leaf); }, value);
  }
  void enter(const FieldInfo& info, bool /*is_list*/) override {
    if (depth_ == 0) {
      names.emplace_back(info.name);
    }
    // Compared before the group's own name joins the prefix. For a group 'seat', the path 'seat'
    // stops here, while 'seat.x' goes on and is matched in field() with 'seat' as prefix.
    if (matches(info)) {
      throw CommandError(std::string(path_) + " holds several values; set one of them");
    }
    prefix_.push_back(std::string(info.name));
    ++depth_;
  }
  void leave() override {
    prefix_.pop_back();
    --depth_;
  }

private:
  bool matches(const FieldInfo& info) const {
    if (info.name.empty()) {
      return false; // list elements are not set by name
    }
    std::string full;
    for (const std::string& part : prefix_) {
      full += part + ".";
    }
    return full + std::string(info.name) == path_;
  }

  void set(std::int32_t* v) const { *v = need(parse_int32(text_), path_, "a 32-bit integer", text_); }
  void set(std::uint32_t* v) const {
    // Read as 64 bits so that values out of range can be told apart: 4294967295 fits, while -1 and
    // 4294967296 are refused instead of wrapping.
    const auto value = parse_int64(text_);
    if (!value || *value < 0 || *value > static_cast<std::int64_t>(UINT32_MAX)) {
      throw CommandError(std::string(path_) + " holds a count from 0, not '" + std::string(text_) + "'");
    }
    *v = static_cast<std::uint32_t>(*value);
  }
  void set(float* v) const { *v = need(parse_float(text_), path_, "a number", text_); }
  void set(double* v) const { *v = need(parse_number(text_), path_, "a number", text_); }
  void set(bool* v) const { *v = need(parse_bool(text_), path_, "true or false", text_); }
  void set(std::string* v) const { *v = std::string(text_); }
  void set(Color* v) const {
    // Alpha may be left out and is then 1, so {"r":1,"g":0,"b":0} is opaque red; the other three
    // keys are required.
    const json value = parse_json_word(text_, "a colour");
    *v = Color{json_float(value, "r", "a colour"), json_float(value, "g", "a colour"),
               json_float(value, "b", "a colour"),
               value.contains("a") ? json_float(value, "a", "a colour") : 1.0F};
  }
  void set(Vec3* v) const {
    // The three keys are all required; {"x":1} is refused and the old vector stays whole.
    const json value = parse_json_word(text_, "a vector");
    *v = Vec3(json_float(value, "x", "a vector"), json_float(value, "y", "a vector"),
              json_float(value, "z", "a vector"));
  }
  void set(UiRect* v) const {
    const json value = parse_json_word(text_, "a rect");
    *v = UiRect{json_float(value, "x", "a rect"), json_float(value, "y", "a rect"),
                json_float(value, "w", "a rect"), json_float(value, "h", "a rect")};
  }
  void set(SpriteRef* /*v*/) const { refuse("a sprite"); }
  void set(MaterialRef* /*v*/) const { refuse("a material"); }
  void set(Binding* /*v*/) const { refuse("a binding"); }
  void set(const EnumSlot& slot) const {
    // The text must equal a listed name exactly, and its position is what gets stored: with names
    // off, low, high the text low sets 1.
    for (std::size_t i = 0; i < slot.names.size(); ++i) {
      if (slot.names[i] == text_) {
        slot.set(slot.value, i);
        return;
      }
    }
    std::string listed;
    for (const std::string_view name : slot.names) {
      listed += listed.empty() ? "" : ", ";
      listed += name;
    }
    throw CommandError(std::string(path_) + " is one of " + listed + ", not '" + std::string(text_) + "'");
  }
  void set(const RefSlot& slot) const {
    // Handled before the world is needed, so a reference can be cleared even where it could not be
    // pointed at anything.
    if (text_ == "null") {
      slot.clear(slot.ref);
      return;
    }
    if (world_ == nullptr) {
      throw CommandError(std::string(path_) + " cannot be pointed anywhere from here");
    }
    Object& target = find_object(const_cast<World&>(*world_), text_); // NOLINT: the world is the game's
    if (slot.to_object) {
      slot.point_at(slot.ref, *world_, target.id(), &target, nullptr);
      return;
    }
    // The first component that point_at accepts wins, so with several fitting ones their order on
    // the object decides.
    for (const auto& component : target.components()) {
      if (slot.point_at(slot.ref, *world_, target.id(), &target, component.get())) {
        return;
      }
    }
    throw CommandError("'" + std::string(text_) + "' has no component that " + std::string(path_) +
                       " can point at");
  }
  [[noreturn]] void refuse(std::string_view kind) const {
    throw CommandError(std::string(path_) + " holds " + std::string(kind) +
                       " of the scene, which a script cannot make");
  }

  std::string_view path_;
  std::string_view text_;
  const World* world_;
  std::vector<std::string> prefix_;
  int depth_ = 0;
};

template <class Subject>
void set_in(Subject& subject, std::string_view owner, std::string_view name, std::string_view text,
            const World* world) {
  // Names are gathered at the top level alone, so the error for a missing field lists a group by
  // its name without the fields inside it.
  SetVisitor visitor(name, text, world);
  subject.visit_fields(visitor);
  if (visitor.found) {
    return;
  }
  std::string listed;
  for (const std::string& each : visitor.names) {
    listed += listed.empty() ? "" : ", ";
    listed += each;
  }
  throw CommandError(std::string(owner) + " has no field '" + std::string(name) + "'" +
                     (listed.empty() ? " (it lists none)" : " (fields: " + listed + ")"));
}

} // namespace

json fields_view(Component& component) {
  JsonVisitor visitor;
  component.visit_fields(visitor);
  // root is a member, so it would be copied on return without the move.
  return std::move(visitor.root);
}

json fields_view(Record& record) {
  JsonVisitor visitor;
  record.visit_fields(visitor);
  return std::move(visitor.root);
}

// A component brings its own world for looking up reference targets; the record version has to be
// given one.
void set_listed_field(Component& component, std::string_view name, std::string_view text) {
  set_in(component, component.type_name(), name, text, &component.world());
}

void set_listed_field(Record& record, std::string_view name, std::string_view text, const World& world) {
  set_in(record, record.name(), name, text, &world);
}

} // namespace tav::sim
