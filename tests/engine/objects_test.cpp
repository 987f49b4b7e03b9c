/*
 * Exercises the object model of a running world: handles, copies, lookups, parenting, composed
 * transforms, Euler angles and button calls. Each test gets its own process and world from the
 * fixture, so objects left behind by one cannot reach the next. Changes to the hierarchy, activity
 * and transforms are checked at once, while destruction happens in two stages: destroy() marks an
 * object, and the end of the next p->frame() frees it. Several tests depend on whether a frame
 * runs between those stages. Where the order of callbacks matters, probes write it into a Journal
 * that the test compares or counts.
 */
#include "probe.hpp"

#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tav::testing {
namespace {

// Gives the copy test two things to inspect: a reference that has to be redirected into the copy,
// and a record of whether the children were already there when on_create ran.
class Holder final : public ComponentOf<Holder> {
public:
  Ref<Object> inner;
  bool saw_child_at_creation = false;
  // Looks the child up by name rather than through the reference, so it tests the hierarchy alone;
  // creating a copy before its children were attached would leave the flag false.
  void on_create() override { saw_child_at_creation = object().find_child("inner") != nullptr; }
  static constexpr auto fields() {
    return std::tuple{field("inner", &Holder::inner),
                      field("saw_child_at_creation", &Holder::saw_child_at_creation)};
  }
};

class ObjectsTest : public ::testing::Test {
protected:
  // Must stay declared before world: members are initialised in declaration order, and world is
  // bound through this pointer.
  std::unique_ptr<Process> p = fresh_process();
  World& world = p->world();
};

TEST_F(ObjectsTest, StaleHandlesReadAsEmptyAfterTheFrameEnds) {
  Object& doomed = world.create("doomed");
  Object& child = world.create("child", &doomed);
  Text& label = child.add<Text>();
  // Refers to a component on the child, not on the object destroyed below, so it also shows that
  // destroying a parent takes its descendants along.
  const Ref<Text> ref = child.ref_to(label);
  const ObjectId id = doomed.id();
  world.destroy(doomed);
  EXPECT_TRUE(world.alive(id)); // destroy is deferred to the end of the frame
  p->frame();
  EXPECT_FALSE(world.alive(id));
  EXPECT_EQ(ref.get(), nullptr);
  // The freed slot is reused under a new generation: the old handle stays empty.
  const Object& reborn_a = world.create("reborn_a");
  // Two slots were freed, the parent's and the child's, so two objects are made; one of them
  // should land on the parent's old index whichever slot is handed out first.
  const Object& reborn_b = world.create("reborn_b");
  EXPECT_TRUE(reborn_a.id().index == id.index || reborn_b.id().index == id.index);
  EXPECT_FALSE(world.alive(id));
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(ObjectsTest, CopiesAreNamedCloneAndCreatedWhole) {
  Object& source = world.create("taxi");
  // Inactive before Holder is added, so the copy is inactive too and its creation step waits until
  // the test activates it.
  source.set_active(false);
  source.set_tag("Vehicle");
  source.transform().position = Vec3(1, 2, 3);
  Object& inner = world.create("inner", &source);
  Holder& holder = source.add<Holder>();
  // Points at the source's own child. A plain copy of the handle would still lead to the
  // template's child, which the last check of this test rules out.
  holder.inner = inner.ref();

  Object& copy = world.instantiate(source);
  EXPECT_EQ(copy.name(), "taxi(Clone)");
  EXPECT_EQ(copy.tag(), "Vehicle");
  EXPECT_FALSE(copy.active_self());
  EXPECT_EQ(copy.transform().position, Vec3(1, 2, 3));
  ASSERT_NE(copy.find_child("inner"), nullptr);
  EXPECT_EQ(copy.find_child("inner")->name(), "inner"); // only the root is renamed
  auto* copied = copy.get<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->created());
  copy.set_active(true);
  EXPECT_TRUE(copied->created());
  EXPECT_TRUE(copied->saw_child_at_creation);
  EXPECT_EQ(copied->inner.get(), copy.find_child("inner")); // points into the copy, not the template
}

TEST_F(ObjectsTest, CopyOfARunningObjectStartsItsOwnLife) {
  Journal journal;
  Object& source = world.create("source");
  source.add<Probe>(journal, "probe");
  // Gets the source past its creation and first-frame steps; after the clear, such entries can
  // come only from the copy.
  p->frame();
  journal.clear();
  Object& copy = world.instantiate(source);
  EXPECT_EQ(journal, Journal{"probe:create"}); // the copy's own creation step
  EXPECT_EQ(&copy.get<Probe>()->object(), &copy);
  p->frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "probe:first"), 1);
  // One entry from the source and one from the copy, as both write to the same journal under the
  // same label.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "probe:frame"), 2);
}

TEST_F(ObjectsTest, LookupsFollowCreationOrder) {
  // The names run against the creation order, so a lookup sorted by name would put stop_a first
  // and fail.
  Object& first = world.create("stop_b");
  Object& second = world.create("stop_a");
  Object& hidden = world.create("stop_c");
  for (Object* o : {&first, &second, &hidden}) {
    o->set_tag("Stop");
    o->add<Text>().text = o->name();
  }
  hidden.set_active(false);
  EXPECT_EQ(world.find_with_tag("Stop"), (std::vector<Object*>{&first, &second}));
  const auto labels = world.find_all<Text>();
  ASSERT_EQ(labels.size(), 2U);
  EXPECT_EQ(labels[0]->text, "stop_b");
  // Passing true also counts components on inactive objects, which brings in stop_c.
  EXPECT_EQ(world.find_all<Text>(true).size(), 3U);
  EXPECT_EQ(world.find_first<Text>()->text, "stop_b");
}

TEST_F(ObjectsTest, PathsAndHierarchyActivity) {
  Object& hud = world.create("hud");
  Object& timer = world.create("timer", &hud);
  Object& label = world.create("m_time", &timer);
  EXPECT_EQ(world.find("hud/timer/m_time"), &label);
  EXPECT_EQ(world.find("hud/missing"), nullptr);
  EXPECT_EQ(label.path(), "hud/timer/m_time");
  hud.set_active(false);
  // An object's own flag is independent of its parents; only active_in_hierarchy takes the
  // ancestors into account.
  EXPECT_TRUE(label.active_self());
  EXPECT_FALSE(label.active_in_hierarchy());
  hud.set_active(true);
  EXPECT_TRUE(label.active_in_hierarchy());
  label.set_parent(nullptr);
  EXPECT_EQ(world.find("m_time"), &label);
  EXPECT_EQ(timer.child_count(), 0U);
}

TEST_F(ObjectsTest, ParentCycleIsRefused) {
  Object& a = world.create("a");
  Object& b = world.create("b", &a);
  // The refused call changes neither link: a stays a root and b stays its child.
  a.set_parent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST_F(ObjectsTest, WorldPositionComposesParents) {
  Object& parent = world.create("parent");
  parent.transform().position = Vec3(10, 0, 0);
  parent.transform().set_euler_degrees(Vec3(0, 90, 0));
  Object& child = world.create("child", &parent);
  // With the parent at x = 10 and turned 90 degrees, the offset (0, 0, -5) corresponds to a local
  // position of (5, 0, 0), so the round trip has to undo both the move and the turn.
  child.set_world_position(Vec3(10, 0, -5));
  const Vec3 back = child.world_position();
  EXPECT_NEAR(back.x, 10.0F, 1e-4F);
  EXPECT_NEAR(back.z, -5.0F, 1e-4F);
}

// Three levels: every ancestor's scale, rotation and position applies.
TEST_F(ObjectsTest, WorldPositionUsesTheWholeParentChain) {
  struct Case {
    const char* what;
    Transform grandparent;
    Transform parent;
    Vec3 local;
    Vec3 world;
  };
  const auto at = [](Vec3 position, Vec3 degrees, Vec3 scale) {
    Transform t;
    t.position = position;
    t.set_euler_degrees(degrees);
    t.scale = scale;
    return t;
  };
  const Vec3 one(1.0F);
  // Each level applies scale, then rotation, then position, from the child outwards. In the third
  // case, local (1, 0, 0) is scaled by the parent to (3, 0, 0) and moved to (4, 0, 0); the
  // grandparent scales that to (8, 0, 0), turns it to (0, 0, -8) and moves it to (10, 0, -8).
  const Case cases[] = {
      {"grandparent scaled",
       at({0, 0, 0}, {0, 0, 0}, {2, 2, 2}),
       at({1, 0, 0}, {0, 0, 0}, one),
       {1, 0, 0},
       {4, 0, 0}},
      {"both scaled",
       at({0, 0, 0}, {0, 0, 0}, {2, 3, 1}),
       at({1, 1, 0}, {0, 0, 0}, {1, 2, 1}),
       {1, 1, 1},
       {4, 9, 1}},
      // A quarter turn of yaw takes +x to -z.
      {"grandparent turned, moved and scaled",
       at({10, 0, 0}, {0, 90, 0}, {2, 2, 2}),
       at({1, 0, 0}, {0, 0, 0}, {3, 1, 1}),
       {1, 0, 0},
       {10, 0, -8}},
      {"parent turned under a scaled grandparent",
       at({0, 5, 0}, {0, 0, 0}, {2, 2, 2}),
       at({0, 0, 0}, {0, 90, 0}, one),
       {1, 0, 0},
       {0, 5, -2}},
  };
  for (const Case& c : cases) {
    Object& grandparent = world.create("grandparent");
    grandparent.transform() = c.grandparent;
    Object& parent = world.create("parent", &grandparent);
    parent.transform() = c.parent;
    Object& child = world.create("child", &parent);
    child.transform().position = c.local;
    const Vec3 got = child.world_position();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(got[axis], c.world[axis], 1e-4F) << c.what << " axis " << axis;
    }
    // Setting it back is the inverse: the same world point gives the same local one.
    child.transform().position = Vec3(0.0F);
    // The local position was zeroed just before, so the values checked below can come only from
    // this call.
    child.set_world_position(c.world);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(child.transform().position[axis], c.local[axis], 1e-4F) << c.what << " axis " << axis;
    }
    // Marks the whole chain. No frame runs in this test, so the next pass works through its own
    // references and not through lookups by name.
    world.destroy(grandparent);
  }
}

TEST_F(ObjectsTest, AxisScaledToZeroKeepsItsLocalPosition) {
  Object& flat = world.create("flat");
  flat.transform().scale = Vec3(2, 0, 2);
  Object& child = world.create("child", &flat);
  child.transform().position = Vec3(1, 7, 1);
  // On x and z the parent's scale divides out: 4 / 2 = 2 and 6 / 2 = 3. On y there is no inverse
  // of zero, so the local 7 is kept.
  child.set_world_position(Vec3(4, 3, 6));
  EXPECT_EQ(child.transform().position, Vec3(2, 7, 3));
  EXPECT_EQ(child.world_position(), Vec3(4, 0, 6)); // the flattened axis cannot be reached
}

TEST_F(ObjectsTest, LookupsSkipObjectsMarkedForDestruction) {
  // The car made first would win every lookup by creation order, so finding the second one proves
  // that marked objects are passed over.
  Object& old_car = world.create("car");
  Object& old_seat = world.create("seat", &old_car);
  old_car.set_tag("Player");
  old_car.add<Text>().text = "old";
  old_seat.add<Text>().text = "old seat";
  Object& new_car = world.create("car");
  Object& new_seat = world.create("seat", &new_car);
  new_car.set_tag("Player");
  new_car.add<Text>().text = "new";
  new_seat.add<Text>().text = "new seat";
  Object& holder = world.create("holder");
  Object& doomed_child = world.create("child", &holder);
  doomed_child.add<Text>().text = "doomed child";
  Object& kept_child = world.create("child", &holder);
  kept_child.add<Text>().text = "kept child";

  // No frame follows, so the marked objects still exist during all the checks below.
  world.destroy(old_car);
  world.destroy(doomed_child);
  EXPECT_EQ(world.find("car"), &new_car);
  EXPECT_EQ(world.find("car/seat"), &new_seat);
  EXPECT_EQ(world.find_with_tag("Player"), std::vector<Object*>{&new_car});
  EXPECT_EQ(world.find_first<Text>()->text, "new");
  EXPECT_EQ(world.find_first<Text>(true)->text, "new");
  EXPECT_EQ(world.find_all<Text>().size(), 3U);
  // Six labels were made and three are on marked objects, old_seat through its parent. Asking for
  // inactive objects as well does not bring marked ones back.
  EXPECT_EQ(world.find_all<Text>(true).size(), 3U);
  EXPECT_EQ(holder.find_child("child"), &kept_child);
  EXPECT_EQ(holder.find("child"), &kept_child);
  EXPECT_EQ(holder.get_in_children<Text>()->text, "kept child");

  world.destroy(new_car);
  world.destroy(kept_child);
  EXPECT_EQ(world.find("car"), nullptr);
  EXPECT_TRUE(world.find_with_tag("Player").empty());
  EXPECT_EQ(holder.find_child("child"), nullptr);
  EXPECT_EQ(holder.get_in_children<Text>(true), nullptr);
}

// Every octant of yaw and roll, with pitches on both sides of level: each
// angle reads back as set (in 0 to 360), and setting what was read gives the
// same rotation. A yaw past a quarter turn read back as its mirror before.
TEST_F(ObjectsTest, EulerAnglesRoundTripOverEveryOctant) {
  const auto same_angle = [](float read, float set) {
    // Measures the distance around the circle: 359.9995 read for 0 set is 359.9995 apart, which
    // the next line turns into 0.0005.
    const float apart = std::fmod(std::abs(read - set), 360.0F);
    return std::min(apart, 360.0F - apart) < 1e-3F;
  };
  // Stops at 89 because at 90 yaw and roll turn about the same axis and can no longer be told
  // apart; 300 and 330 are the pitches of -60 and -30.
  const float pitches[] = {0.0F, 30.0F, 60.0F, 300.0F, 330.0F, 89.0F};
  const float turns[] = {0.0F,   22.5F,  45.0F,  90.0F,  112.5F, 135.0F, 180.0F,
                         202.5F, 225.0F, 270.0F, 292.5F, 315.0F, 359.5F};
  for (const float pitch : pitches) {
    for (const float yaw : turns) {
      for (const float roll : {0.0F, 45.0F, 135.0F, 225.0F, 315.0F}) {
        Transform t;
        t.set_euler_degrees({pitch, yaw, roll});
        const Vec3 read = t.euler_degrees();
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_GE(read[axis], 0.0F);
          EXPECT_LT(read[axis], 360.0F);
        }
        EXPECT_TRUE(same_angle(read.x, pitch) && same_angle(read.y, yaw) && same_angle(read.z, roll))
            << "set (" << pitch << ", " << yaw << ", " << roll << ") read (" << read.x << ", " << read.y
            << ", " << read.z << ")";
        Transform again;
        again.set_euler_degrees(read);
        // A quaternion and its negative describe the same rotation, so a dot product of -1 counts
        // as equal too.
        EXPECT_NEAR(std::abs(glm::dot(again.rotation, t.rotation)), 1.0F, 1e-5F);
      }
    }
  }
  // Negative angles set read back on the circle; straight up keeps the yaw.
  Transform back;
  back.set_euler_degrees({-30.0F, -90.0F, 0.0F});
  EXPECT_NEAR(back.euler_degrees().x, 330.0F, 1e-3F);
  EXPECT_NEAR(back.euler_degrees().y, 270.0F, 1e-3F);
  Transform up;
  up.set_euler_degrees({90.0F, 120.0F, 0.0F});
  EXPECT_NEAR(up.euler_degrees().x, 90.0F, 1e-2F);
  EXPECT_NEAR(up.euler_degrees().y, 120.0F, 1e-2F);
}

TEST_F(ObjectsTest, ButtonsCallTheirBoundOperation) {
  Journal journal;
  Object& target = world.create("target");
  Probe& probe = target.add<Probe>(journal, "t");
  Button& button = world.create("button").add<Button>();
  button.on_click = bind(probe, "ping");
  EXPECT_TRUE(button.press());
  button.interactable = false;
  EXPECT_FALSE(button.press());
  // Enabled again so that the next refusal can come only from the unknown operation name.
  button.interactable = true;
  // Binding an unknown name is accepted here; it shows up when press() returns false.
  button.on_click = bind(probe, "no_such_operation");
  EXPECT_FALSE(button.press());
  // Of the three presses, only the first reached the probe.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "t:ping"), 1);
}

} // namespace
} // namespace tav::testing
