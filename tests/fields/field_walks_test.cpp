// What the engine does with field lists: references follow a copy into the
// copy, every listed field reaches the state hash, a missing scene-supplied
// field is reported once, and widget bindings are checked when a scene is built.

#include "platform/process.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tav {
namespace {

std::unique_ptr<Process> fresh_process() {
  return std::make_unique<Process>(std::make_unique<MemoryStore>(), ProcessOptions{});
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t lines_containing(Process& p, std::string_view text) {
  const auto& lines = p.log().lines();
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](std::string_view l) { return l.find(text) != std::string::npos; }));
}

class linker final : public ComponentOf<linker> {
public:
  Ref<Object> inner;            // inside the template
  Ref<Text> inner_label;        // a component inside the template
  Ref<Object> outside;          // outside it: copies share it
  std::vector<Ref<Object>> all; // lists are walked too
  static constexpr auto fields() {
    return std::tuple{field("inner", &linker::inner), field("inner_label", &linker::inner_label),
                      field("outside", &linker::outside), field("all", &linker::all)};
  }
};

TEST(FieldWalks, ACopysReferencesPointIntoTheCopyAndOutsideOnesStay) {
  auto p = fresh_process();
  World& world = p->world();
  Object& outside = world.create("outside");
  Object& original = world.create("template");
  Object& inner = world.create("inner", &original);
  Text& label = inner.add<Text>();
  auto& link = original.add<linker>();
  link.inner = inner.ref();
  link.inner_label = inner.ref_to(label);
  link.outside = outside.ref();
  link.all = {inner.ref(), outside.ref()};
  Button& button = original.add<Button>();
  // linker has no operation of this name; the click is never sent, and only the binding's target
  // is checked after the copy.
  button.on_click = bind(link, "nothing");

  // Each reference in the copy is judged by its target: one inside the template moves to the
  // matching object of the copy, one outside stays. The button's binding counts too, since its
  // target is a component on the template's root.
  Object& copy = world.instantiate(original);
  const auto* copied = copy.get<linker>();
  ASSERT_NE(copied, nullptr);
  Object* copied_inner = copy.find_child("inner");
  ASSERT_NE(copied_inner, nullptr);
  EXPECT_EQ(copied->inner.get(), copied_inner);
  EXPECT_EQ(copied->inner_label.get(), copied_inner->get<Text>());
  EXPECT_EQ(copied->outside.get(), &outside);
  ASSERT_EQ(copied->all.size(), 2U);
  // List elements are judged one by one: the first moves to the copy's inner object, the second
  // keeps pointing outside.
  EXPECT_EQ(copied->all[0].get(), copied_inner);
  EXPECT_EQ(copied->all[1].get(), &outside);
  EXPECT_EQ(copy.get<Button>()->on_click.target.get(), copied);
  // The template itself is untouched.
  EXPECT_EQ(link.inner.get(), &inner);
}

TEST(FieldWalks, EveryListedFieldReachesTheStateHash) {
  auto p = fresh_process();
  Object& object = p->world().create("things");
  auto& light = object.add<Light>();
  auto& camera = object.add<Camera>();
  auto& mesh = object.add<MeshRenderer>();
  // Takes the hash before and after one change with no frame between, so a difference can come
  // only from that change. Components are added outside it, or their arrival alone could alter the
  // hash.
  const auto changes_hash = [&](auto change) {
    const std::uint64_t before = p->state_hash();
    change();
    return p->state_hash() != before;
  };
  EXPECT_TRUE(changes_hash([&] { light.color.a = 0.5F; }));
  EXPECT_TRUE(changes_hash([&] { camera.field_of_view = 75.0F; }));
  EXPECT_TRUE(changes_hash([&] { mesh.primitive = Primitive::sphere; }));
  EXPECT_TRUE(changes_hash([&] { mesh.materials.push_back(make_material("m", white)); }));
  auto& link = object.add<linker>();
  Object& other = p->world().create("other");
  EXPECT_TRUE(changes_hash([&] { link.outside = other.ref(); }));
  EXPECT_TRUE(changes_hash([&] { link.all.push_back(other.ref()); }));
  // Two floats share a word: which one holds a value still counts.
  object.transform().position = {1.0F, 2.0F, 3.0F};
  // Swapping 1 and 2 keeps the sum and the XOR of the parts, so the hash must also depend on their
  // position.
  EXPECT_TRUE(changes_hash([&] { object.transform().position = {2.0F, 1.0F, 3.0F}; }));
  // The control: with no change the hash must repeat, or the checks above would pass for any
  // field.
  EXPECT_FALSE(changes_hash([] {}));
}

// The state hash takes a type's name, its field names and their kinds as one
// digest per type; each of them still tells two states apart.
class twin final : public ComponentOf<twin> {
public:
  float x = 0.0F;
  static constexpr auto fields() { return std::tuple{field("x", &twin::x)}; }
};
class other_twin final : public ComponentOf<other_twin> {
public:
  float x = 0.0F;
  static constexpr auto fields() { return std::tuple{field("x", &other_twin::x)}; }
};
class renamed_twin final : public ComponentOf<renamed_twin> {
public:
  float x = 0.0F;
  // The member is still x; only the listed name differs, and that listed name is what enters the
  // digest.
  static constexpr auto fields() { return std::tuple{field("y", &renamed_twin::x)}; }
};
class retyped_twin final : public ComponentOf<retyped_twin> {
public:
  std::int32_t x = 0;
  static constexpr auto fields() { return std::tuple{field("x", &retyped_twin::x)}; }
};
// Compared while compiling, so equal digests stop the build. The first two types differ in type
// name alone.
static_assert(layout_digest<twin> != layout_digest<other_twin>);
static_assert(layout_digest<other_twin> != layout_digest<renamed_twin>);
static_assert(layout_digest<twin> != layout_digest<retyped_twin>);

TEST(FieldWalks, TheHashTellsComponentTypesApart) {
  // Each hash comes from a new process, so equal results for two twins show that it does not
  // depend on memory addresses or earlier objects.
  const auto hash_with = [](auto add) {
    auto p = fresh_process();
    add(p->world().create("thing"));
    return p->state_hash();
  };
  const std::uint64_t first = hash_with([](Object& o) { o.add<twin>(); });
  EXPECT_EQ(hash_with([](Object& o) { o.add<twin>(); }), first);
  EXPECT_NE(hash_with([](Object& o) { o.add<other_twin>(); }), first);
}

// The fields a, b and c carry the config role and are expected from the scene; collected has the
// default role, so it may stay empty.
class needy final : public ComponentOf<needy> {
public:
  Ref<Object> a;
  Ref<Object> b;
  SpriteRef c;
  Ref<Object> collected; // the component's own state, never reported
  static constexpr auto fields() {
    return std::tuple{field("a", &needy::a, FieldRole::config), field("b", &needy::b, FieldRole::config),
                      field("c", &needy::c, FieldRole::config), field("collected", &needy::collected)};
  }
};

TEST(FieldWalks, MissingConfigurationIsReportedOnceAProcessByFieldName) {
  auto p = fresh_process();
  // Configuration is filled in while the scene is built, before creation steps run.
  p->scenes().add(0, "needs", [](Process& process) {
    Object& supplied = process.world().create("supplied");
    // Here b is filled while a and c stay empty, so the report must pick out two of the three
    // fields.
    process.world().create("needy").add<needy>().b = supplied.ref();
    process.world().create("needy too").add<needy>().b = supplied.ref();
  });
  // Loaded again and again, as a level is: still one line for the process.
  for (int load = 0; load < 3; ++load) {
    // The builder runs again on each load: three loads of two needy objects give six incomplete
    // components and still one line.
    ASSERT_TRUE(p->scenes().load(0));
    for (int i = 0; i < 3; ++i) {
      p->frame();
    }
  }
  EXPECT_EQ(lines_containing(*p, "needy: the scene supplies no a, c; what they would show is skipped"), 1U);
  EXPECT_EQ(lines_containing(*p, "supplies no"), 1U);
}

// Its operations take a float, nothing and an int, which lets the tests pair each widget with one
// it can or cannot call.
class dial final : public ComponentOf<dial> {
public:
  float last = -1.0F;
  std::int32_t clicks = 0;
  void set_level(float value) { last = value; }
  void click() { ++clicks; }
  void choose(std::int32_t /*which*/) {}
  static constexpr auto fields() {
    return std::tuple{field("last", &dial::last), field("clicks", &dial::clicks)};
  }
  static auto operations() {
    using Op = Operation<dial>;
    return std::array{Op{"set_level", &dial::set_level}, Op{"click", &dial::click},
                      Op{"choose", &dial::choose}};
  }
};

TEST(FieldWalks, ASliderReachesAnOperationTakingANumber) {
  auto p = fresh_process();
  Object& object = p->world().create("dial");
  auto& target = object.add<dial>();
  auto& slider = object.add<Slider>();
  slider.on_change = bind(target, "set_level");
  // Setting the value calls the bound operation at once, with no frame run; 0.25 is exact in
  // binary, so plain equality works here.
  slider.set_value(0.25F);
  EXPECT_EQ(target.last, 0.25F);
}

TEST(FieldWalks, BindingsNothingCanAnswerAreReportedWhenTheSceneIsBuilt) {
  auto p = fresh_process();
  p->scenes().add(0, "panel", [](Process& process) {
    Object& object = process.world().create("panel");
    auto& target = object.add<dial>();
    object.add<Button>().on_click = bind(target, "click"); // fine
    // Bindings take the operation's name as text, so the misspelling compiles and is found only
    // when the scene is checked.
    process.world().create("typo", &object).add<Button>().on_click = bind(target, "clik");
    // The name exists, but a slider passes a float and choose takes an int, so the kinds do not
    // match.
    process.world().create("wrong_kind", &object).add<Slider>().on_change = bind(target, "choose");
    process.world().create("plain", &object).add<Toggle>().on_change =
        bind(target, "click"); // ignores the state
  });
  ASSERT_TRUE(p->scenes().load(0));
  p->frame();
  EXPECT_EQ(lines_containing(*p, "scene panel: panel/typo: Button.on_click calls 'clik' on dial"), 1U);
  EXPECT_EQ(lines_containing(*p, "scene panel: panel/wrong_kind: Slider.on_change calls 'choose' on dial"),
            1U);
  // Two lines in all: the fine button and the toggle, whose state click ignores, add none.
  EXPECT_EQ(lines_containing(*p, "scene panel:"), 2U);
  EXPECT_NE(p->world().find("panel"), nullptr); // the scene is built all the same
}

} // namespace
} // namespace tav
