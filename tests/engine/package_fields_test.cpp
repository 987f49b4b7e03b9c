// The navigation, animation and minimap components list every member, so
// the simulator, the state hash and template copies see all of them.

#include "platform/animation.hpp"
#include "platform/minimap.hpp"
#include "platform/nav.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

namespace tav::testing {
namespace {

TEST(PackageFields, EachComponentListsAllItsMembers) {
  auto p = fresh_process();
  Object& o = p->world().create("all");
  const Component* all[] = {&o.add<NavGraph>(), &o.add<NavAgent>(),  &o.add<ClipAnimation>(),
                            &o.add<Animator>(), &o.add<MapMarker>(), &o.add<Minimap>()};
  for (const Component* c : all) {
    EXPECT_EQ(c->unlisted_fields(), "") << c->type_name();
  }
}

} // namespace
} // namespace tav::testing
