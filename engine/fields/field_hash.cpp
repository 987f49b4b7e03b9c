#include "engine/fields/field_walks.hpp"

#include "platform/ui.hpp"

namespace tav {

namespace {

void add_color(StateHasher& h, const Color& c) {
  h.add(c.r);
  h.add(c.g);
  h.add(c.b);
  h.add(c.a);
}

void add_id(StateHasher& h, ObjectId id) {
  h.add(static_cast<std::uint64_t>(id.index));
  h.add(static_cast<std::uint64_t>(id.generation));
}

class HashVisitor final : public FieldVisitor {
public:
  explicit HashVisitor(StateHasher& hasher) : h_(hasher) {}

  void field(const FieldInfo& info, const FieldValue& value) override {
    h_.add(info.name);
    std::visit([this](const auto& leaf) { add(leaf); }, value);
  }
  void enter(const FieldInfo& info, bool is_list) override {
    h_.add(info.name);
    h_.add(is_list);
  }
  void leave() override { h_.add(std::string_view{"end"}); }

private:
  void add(const std::int32_t* v) { h_.add(*v); }
  void add(const std::uint32_t* v) { h_.add(static_cast<std::uint64_t>(*v)); }
  void add(const float* v) { h_.add(*v); }
  void add(const double* v) { h_.add(*v); }
  void add(const bool* v) { h_.add(*v); }
  void add(const std::string* v) { h_.add(std::string_view{*v}); }
  void add(const Color* v) { add_color(h_, *v); }
  void add(const Vec3* v) {
    for (int i = 0; i < 3; ++i) {
      h_.add((*v)[i]);
    }
  }
  void add(const UiRect* v) {
    h_.add(v->x);
    h_.add(v->y);
    h_.add(v->w);
    h_.add(v->h);
  }
  void add(const SpriteRef* v) {
    h_.add(*v ? std::string_view{(*v)->name} : std::string_view{});
    if (*v) {
      add_color(h_, (*v)->tint);
    }
  }
  void add(const MaterialRef* v) {
    h_.add(*v ? std::string_view{(*v)->name} : std::string_view{});
    if (*v) {
      add_color(h_, (*v)->color);
    }
  }
  void add(const Binding* v) {
    h_.add(std::string_view{v->operation});
    add(RefSlot::of(const_cast<Ref<Component>&>(v->target))); // NOLINT: read only
    h_.add(static_cast<std::uint64_t>(v->argument.index()));
    std::visit(
        [this](const auto& arg) {
          using A = std::decay_t<decltype(arg)>;
          if constexpr (std::is_same_v<A, std::string>) {
            h_.add(std::string_view{arg});
          } else if constexpr (!std::is_same_v<A, std::monostate>) {
            h_.add(arg);
          }
        },
        v->argument);
  }
  void add(const RefSlot& slot) {
    const bool live = slot.live(slot.ref);
    h_.add(live);
    if (live) {
      add_id(h_, slot.object_id(slot.ref));
    }
  }
  void add(const EnumSlot& slot) { h_.add(static_cast<std::uint64_t>(slot.get(slot.value))); }

  StateHasher& h_;
};

} // namespace

void hash_fields(Component& component, StateHasher& hasher) {
  HashVisitor visitor(hasher);
  component.visit_fields(visitor);
}

void hash_fields(Record& record, StateHasher& hasher) {
  HashVisitor visitor(hasher);
  record.visit_fields(visitor);
}

} // namespace tav
