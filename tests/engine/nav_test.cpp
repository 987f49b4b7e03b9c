/*
 * Checks walking agents by frame arithmetic: at 1/60 s a frame, speed and distance fix the frame
 * of arrival, and the tests look one frame before it and on it. Agents get a destination, go
 * straight or along a graph of linked points, and are moved by one pass shared through the
 * process, not by hooks of their own. The fixture loads an empty scene, so a test creates whatever
 * it needs, and a second scene serves to check that the pass ends with the first.
 */
#include "platform/nav.hpp"
#include "probe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tav::testing {
namespace {

class Nav : public ::testing::Test {
protected:
  Nav() {
    p->scenes().add(0, "empty", [](Process&) {});
    p->scenes().add(1, "other", [](Process&) {});
    p->scenes().load(0);
    p->frame();
  }
  // The world owns the agent; the reference is good only until its object is destroyed or its
  // scene is left.
  NavAgent& walker(Vec3 at, float speed = 1.5F, const std::string& name = "walker") {
    Object& o = p->world().create(name);
    o.transform().position = at;
    auto& agent = o.add<NavAgent>();
    agent.speed = speed;
    return agent;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      p->frame();
    }
  }
  // Turns the forward axis +z by the object's rotation and takes the heading of the result: 0 for
  // +z, 90 for +x, and 180 or -180 for -z.
  static float yaw_degrees(const Object& o) {
    const Vec3 forward = o.world_rotation() * Vec3(0.0F, 0.0F, 1.0F);
    return glm::degrees(heading_of(forward));
  }
  std::unique_ptr<Process> p = fresh_process();
};

void expect_near(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3F) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3F) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3F) << what;
}

TEST_F(Nav, StraightWalkArrivesOnTheFrameItsPaceGives) {
  // Frames are 1/60 s, so a walk of d metres at v m/s, stopping s short,
  // takes (d - s) / v * 60 frames.
  struct Case {
    float speed;
    float distance;
    float stopping;
    int frames;
  };
  // By the formula: 3 / 1.5 * 60 = 120, (3 - 0.5) / 1.5 * 60 = 100 and 0.25 / 3 * 60 = 5. In the
  // last case the stopping distance of 1 m exceeds the 0.5 m to go, so the agent has arrived
  // before any frame runs.
  for (const Case c : {Case{1.5F, 3.0F, 0.0F, 120}, Case{1.5F, 3.0F, 0.5F, 100}, Case{3.0F, 0.25F, 0.0F, 5},
                       Case{1.0F, 0.5F, 1.0F, 0}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " distance " + std::to_string(c.distance) +
                 " stopping " + std::to_string(c.stopping));
    NavAgent& agent = walker({0.0F, 0.7F, 0.0F}, c.speed);
    agent.stopping_distance = c.stopping;
    // The destination's height does not matter: walkers keep their own.
    agent.set_destination({c.distance, 0.0F, 0.0F});
    EXPECT_FLOAT_EQ(agent.remaining_distance(), c.distance);
    EXPECT_EQ(agent.has_arrived(), c.frames == 0);
    if (c.frames > 0) {
      frames(c.frames - 1);
      EXPECT_FALSE(agent.has_arrived());
      // One frame short of arrival, one step is left on top of the stopping distance: 0.5 + 1.5 /
      // 60 = 0.525 m in the second case. Remaining distance runs to the destination itself, not to
      // the stopping point.
      EXPECT_NEAR(agent.remaining_distance(), c.stopping + c.speed / 60.0F, 1e-3F);
      frames(1);
    }
    EXPECT_TRUE(agent.has_arrived());
    const Vec3 at = agent.object().world_position();
    frames(30);
    expect_near(agent.object().world_position(), at, "an arrived walker stands still");
    // The lower limit of 0 is for the case that starts within its stopping distance: the agent
    // stays put and does not back away to 1 m.
    expect_near(at, {std::max(c.distance - c.stopping, 0.0F), 0.7F, 0.0F}, "where it stops");
    if (c.frames > 0) {
      EXPECT_NEAR(yaw_degrees(agent.object()), 90.0F, 0.01F) << "it faces +x, the way it walked";
    }
    p->world().destroy(agent.object());
    frames(1);
  }
}

TEST_F(Nav, GraphWalkTakesTheShortestLinksAroundTheCorner) {
  // A pavement round a block: (0,0) - (0,10) - (10,10) is 20 m; the other
  // way, by (10,-20), is 60 m. Straight across would be 14 m, through the block.
  auto& graph = p->world().create("pavements").add<NavGraph>();
  const auto a = graph.add_point({0.0F, 0.0F, 0.0F});
  const auto b = graph.add_point({0.0F, 0.0F, 10.0F});
  const auto c = graph.add_point({10.0F, 0.0F, 10.0F});
  const auto d = graph.add_point({10.0F, 0.0F, -20.0F});
  graph.link(a, b);
  graph.link(b, c);
  graph.link(a, d);
  graph.link(d, c);

  // Starts 1 m before point a and ends 1 m past point c, so the route includes the way onto the
  // graph and off it again.
  NavAgent& agent = walker({0.0F, 0.0F, -1.0F}, 2.0F);
  agent.graph = graph.object().ref_to(graph);
  agent.set_destination({11.0F, 0.0F, 10.0F});
  EXPECT_FLOAT_EQ(agent.remaining_distance(), 1.0F + 20.0F + 1.0F);
  ASSERT_EQ(agent.route().size(), 4U) << "a, b, c, then the destination";

  // From the start to corner b is 1 + 10 = 11 m, which takes 330 frames at 2 m/s.
  frames(329); // a frame short of 11 m: the first metre to a, then up towards the corner b
  EXPECT_NEAR(yaw_degrees(agent.object()), 0.0F, 0.01F) << "facing +z up the first pavement";
  frames(1);
  expect_near(agent.object().world_position(), {0.0F, 0.0F, 10.0F}, "at the corner");
  frames(150); // 5 m along the second
  expect_near(agent.object().world_position(), {5.0F, 0.0F, 10.0F}, "half way along the second pavement");
  EXPECT_NEAR(yaw_degrees(agent.object()), 90.0F, 0.01F) << "facing +x after turning";
  // 5 m of pavement and the last metre to the destination; at 2 m/s that is the 180 frames run
  // below.
  EXPECT_NEAR(agent.remaining_distance(), 6.0F, 1e-3F);
  frames(179);
  EXPECT_FALSE(agent.has_arrived());
  frames(1);
  EXPECT_TRUE(agent.has_arrived());
  expect_near(agent.object().world_position(), {11.0F, 0.0F, 10.0F}, "at the destination");
}

TEST_F(Nav, GraphThatCannotJoinTheEndsIsReportedAndTheWalkGoesStraight) {
  Object& pavements = p->world().create("pavements");
  // Links are checked in the creation step, which waits for the object to be shown. Added to an
  // active object, the graph would be checked while still empty and the bad link below would go
  // unreported.
  pavements.set_active(false); // built before its creation step, as a scene builds it
  auto& graph = pavements.add<NavGraph>();
  graph.add_point({0.0F, 0.0F, 0.0F});
  graph.add_point({10.0F, 0.0F, 0.0F});
  graph.link(0, 7); // names a point the graph does not have
  pavements.set_active(true);
  NavAgent& agent = walker({0.0F, 0.0F, 0.0F}, 2.0F);
  agent.graph = pavements.ref_to(graph);
  agent.set_destination({10.0F, 0.0F, 0.0F});
  // The only link is the bad one, so the two points are not joined and the route holds just the
  // destination.
  EXPECT_EQ(agent.route().size(), 1U);
  EXPECT_FLOAT_EQ(agent.remaining_distance(), 10.0F);
  const auto& lines = p->log().lines();
  const auto logged = [&lines](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](std::string_view l) { return l.starts_with(start); });
  };
  EXPECT_TRUE(logged("NavGraph: pavements has 1 link(s) naming a point it does not have"));
  EXPECT_TRUE(logged("NavAgent: walker finds no way along pavements to its destination; it walks straight"));
  frames(300);
  EXPECT_TRUE(agent.has_arrived());
}

TEST_F(Nav, NewDestinationMidWalkTurnsAtOnceFromWhereTheAgentStands) {
  NavAgent& agent = walker({0.0F, 0.0F, 0.0F});
  agent.set_destination({10.0F, 0.0F, 0.0F});
  frames(60);
  expect_near(agent.object().world_position(), {1.5F, 0.0F, 0.0F}, "one second in");
  // At a right angle to the first leg and 3 m long, so any leftover of the old route would show in
  // the distance, the position or the heading.
  agent.set_destination({1.5F, 0.0F, 3.0F});
  EXPECT_FLOAT_EQ(agent.remaining_distance(), 3.0F);
  frames(119);
  EXPECT_FALSE(agent.has_arrived());
  frames(1);
  EXPECT_TRUE(agent.has_arrived());
  expect_near(agent.object().world_position(), {1.5F, 0.0F, 3.0F}, "at the new destination");
  EXPECT_NEAR(yaw_degrees(agent.object()), 0.0F, 0.01F);
}

TEST_F(Nav, StoppedOrHiddenAgentsHoldAndWalkOnFromWhereTheyAreLeft) {
  NavAgent& agent = walker({0.0F, 0.0F, 0.0F});
  agent.set_destination({0.0F, 0.0F, 6.0F});
  frames(60);
  agent.stop();
  frames(60);
  expect_near(agent.object().world_position(), {0.0F, 0.0F, 1.5F}, "stopped a second in");
  agent.resume();
  frames(60);
  expect_near(agent.object().world_position(), {0.0F, 0.0F, 3.0F}, "a second after resuming");

  // As a passenger's figure is: hidden, placed elsewhere, shown again.
  agent.object().set_active(false);
  agent.object().transform().position = {0.0F, 0.0F, 4.5F};
  frames(60);
  // A hidden agent keeps its destination but takes no steps; the 60 frames above would otherwise
  // have covered the last 1.5 m.
  EXPECT_TRUE(agent.has_destination());
  agent.object().set_active(true);
  frames(1);
  // Placed at 4.5 m of 6, it has 1.5 m left, less the step of 0.025 m taken in the one frame since
  // it was shown.
  EXPECT_NEAR(agent.remaining_distance(), 1.5F - 1.5F / 60.0F, 1e-3F) << "walks on from where it was put";
  frames(59);
  EXPECT_TRUE(agent.has_arrived());

  agent.clear_destination();
  // Without a destination there is nothing to have arrived at, so the answer goes back to false
  // although the agent stands where it stopped.
  EXPECT_FALSE(agent.has_arrived());
  EXPECT_EQ(agent.remaining_distance(), 0.0F);
}

TEST_F(Nav, ManyAgentsWalkInOnePassAndGoWithTheirScene) {
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    const auto k = static_cast<float>(i);
    NavAgent& agent = walker({k, 0.0F, 0.0F}, 1.5F, "walker " + std::to_string(i));
    agent.set_destination({k, 0.0F, -3.0F});
    agents.push_back(&agent);
  }
  // Moving happens in the shared pass; a hook here would mean a separate visit to each agent on
  // every frame.
  EXPECT_EQ(agents.front()->hook_steps().frame, nullptr) << "no per-frame hook of its own";
  ASSERT_NE(p->nav(), nullptr);
  EXPECT_EQ(p->nav()->agent_count(), 200U);
  frames(119);
  EXPECT_TRUE(std::none_of(agents.begin(), agents.end(), [](NavAgent* a) { return a->has_arrived(); }));
  frames(1);
  EXPECT_TRUE(std::all_of(agents.begin(), agents.end(), [](NavAgent* a) { return a->has_arrived(); }));
  // Facing -z may come out as 180 or as -180, hence the absolute value.
  EXPECT_NEAR(std::abs(yaw_degrees(agents.back()->object())), 180.0F, 0.01F) << "facing -z";

  p->world().destroy(agents[7]->object());
  frames(1);
  EXPECT_EQ(p->nav()->agent_count(), 199U);
  p->scenes().load(1);
  frames(1);
  EXPECT_EQ(p->nav(), nullptr) << "the pass goes with the scene";
}

TEST_F(Nav, PausedTimeWalksNobody) {
  NavAgent& agent = walker({0.0F, 0.0F, 0.0F});
  agent.set_destination({0.0F, 0.0F, 3.0F});
  p->clock().set_time_scale(0.0F);
  // At normal time 120 frames would finish this walk of 3 m, so an unchanged distance shows that
  // agents move by scaled time.
  frames(120);
  EXPECT_FLOAT_EQ(agent.remaining_distance(), 3.0F);
}

TEST_F(Nav, StandingAgentsCostThePassNothingUntilOneIsSentOff) {
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    agents.push_back(&walker({static_cast<float>(i), 0.0F, 0.0F}, 1.5F, "walker " + std::to_string(i)));
  }
  frames(10);
  // The ten idle frames come first so that the pass has already settled on having no work; setting
  // a destination has to bring this agent back into it.
  agents[13]->set_destination({13.0F, 0.0F, 3.0F}); // after passes that found nobody walking
  frames(120);
  EXPECT_TRUE(agents[13]->has_arrived());
  expect_near(agents[13]->object().world_position(), {13.0F, 0.0F, 3.0F}, "the one sent off");
  expect_near(agents[12]->object().world_position(), {12.0F, 0.0F, 0.0F}, "one left standing");
  agents[13]->clear_destination();
  p->world().destroy(agents[5]->object());
  frames(1);
  EXPECT_EQ(p->nav()->agent_count(), 19U);
  // Sent off after one agent was destroyed and another cleared, to show that the pass still finds
  // the right agent once its numbers have changed. 1.5 m at 1.5 m/s takes the 60 frames below.
  agents[2]->set_destination({2.0F, 0.0F, -1.5F});
  frames(60);
  EXPECT_TRUE(agents[2]->has_arrived());
}

} // namespace
} // namespace tav::testing
