// The script protocol against a small scene of the test's own, so these tests
// pin down the protocol and not the game's content.

#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "sim/session.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace tav::sim {
namespace {

// Stands in for a game's statistics, with a field of each kind the commands must read and set:
// integer, float, flag and text. The defaults are the values the tests expect after start.
struct stats_record {
  // The name scripts use in "global get game_stats.fuel_price". The fixture also hands it to the
  // session, which makes plain "stats" mean this record.
  static constexpr std::string_view record_name = "game_stats";
  std::int32_t time_left = 780;
  std::int32_t presses = 0;
  float fuel_price = 30.0F;
  bool night = false;
  std::string rank = "Rookie";
  // Pairs each script name with its member, whose type decides how a new value is read. The order
  // shows in the error that lists the fields.
  static constexpr auto fields() {
    using r = stats_record;
    return std::tuple{field("time_left", &r::time_left), field("presses", &r::presses),
                      field("fuel_price", &r::fuel_price), field("night", &r::night),
                      field("rank", &r::rank)};
  }
};

// A second record, so that listing and naming records is tried with more than one.
struct ui_record {
  static constexpr std::string_view record_name = "ui_manager";
  float ttv = 0.0F;
  static constexpr auto fields() { return std::tuple{field("ttv", &ui_record::ttv)}; }
};

// Counts frames into a label and offers the operations the buttons call.
class counter final : public ComponentOf<counter> {
public:
  int frames = 0;
  // The text changes with each frame, which gives "until" something to wait for. The label is
  // looked up by path each time, and a scene without it is simply passed over.
  void on_frame() override {
    ++frames;
    if (Object* clock = world().find("hud/clock")) {
      clock->get<Text>()->text = "frame " + std::to_string(frames);
    }
  }
  void press_me() { ++process().globals().get<stats_record>().presses; }
  // Leaves one trace in the ads and one in the log. The frame count in the log line lets a test
  // tell when it was written.
  void fail() {
    process().ads().note("onlevelFailnew");
    process().log().line("level failed after " + std::to_string(frames) + " frames");
  }
  // Asks for the scene only; the change comes with the next frame, and until then "state" reports
  // 1 as pending.
  void go_next() { process().scenes().load(1); }
  // Only operations listed here can be called by name. The error for an unknown one repeats this
  // list in this order.
  static auto operations() {
    return std::array{Operation<counter>{"press_me", &counter::press_me},
                      Operation<counter>{"fail", &counter::fail},
                      Operation<counter>{"go_next", &counter::go_next}};
  }
};

// A null target leaves on_click unbound, the case a press must refuse. The button is returned so
// that the caller can switch it off or hide it.
Button& add_button(Object& parent, const std::string& name, counter* target, const std::string& operation) {
  Object& object = parent.world().create(name, &parent);
  auto& button = object.add<Button>();
  if (target != nullptr) {
    button.on_click = tav::bind(*target, operation);
  }
  return button;
}

// The order of creation is part of what the tests check: logic and hud are roots 0 and 1, and
// label, clock and go are children 0, 1 and 2 of hud. A new child belongs at the end, and the
// expected count of 11 must grow with it.
void build_opening(Process& process) {
  World& world = process.world();
  // Both records are asked for here so that they exist before a command names them.
  process.globals().get<stats_record>();
  process.globals().get<ui_record>();
  auto& logic = world.create("logic").add<counter>();
  Object& hud = world.create("hud");
  hud.transform().position = Vec3{1.0F, 2.0F, 3.0F};
  auto& label = world.create("label", &hud).add<Text>();
  label.text = "hello world";
  label.color = Color{1.0F, 0.0F, 0.0F, 1.0F};
  world.create("clock", &hud).add<Text>();
  add_button(hud, "go", &logic, "press_me");
  add_button(hud, "fail", &logic, "fail");
  add_button(hud, "next", &logic, "go_next");
  // The locked and the hidden button are bound like a working one, so a refusal to press them can
  // only come from their flags.
  add_button(hud, "locked", &logic, "press_me").interactable = false;
  add_button(hud, "hidden", &logic, "press_me").object().set_active(false);
  add_button(hud, "unbound", nullptr, "");
  world.create("sound", &hud).add<Toggle>();
  auto& volume = world.create("volume", &hud).add<Slider>();
  // The upper end of the range, to which "slider hud/volume 7" is clamped.
  volume.max_value = 1.0F;
  Object& bar = world.create("bar", &hud);
  auto& image = bar.add<Image>();
  image.sprite = make_sprite("fuel_bar");
  image.fill_amount = 0.5F;
}

class SessionTest : public ::testing::Test {
protected:
  // The scenes are only registered here. None is loaded until a test sends "start", so a test can
  // also look at the state before that.
  SessionTest() : process(std::make_unique<MemoryStore>()), session(process, frames) {
    process.scenes().add(0, "opening", build_opening);
    process.scenes().add(1, "second", [](Process& p) { p.world().create("only"); });
    session.name_stats_record(stats_record::record_name);
  }

  // For lines that must be answered. A missing answer is recorded as a failure and null is
  // returned, because ASSERT cannot be used in a function that returns a value.
  json run(std::string_view line) {
    const auto answer = session.handle(line);
    EXPECT_TRUE(answer.has_value()) << line;
    return answer ? json::parse(*answer) : json();
  }
  // The flag says that the command could be carried out, no more. An expectation that proves
  // untrue still answers ok, with "pass" false, so tests of "expect" must look at "pass" or at the
  // session's counts.
  json ok(std::string_view line) {
    json answer = run(line);
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
    return answer;
  }
  /// Each line fails with an error that says `part`, and the answer names the line.
  void fails_with(std::span<const std::pair<const char*, const char*>> cases) {
    for (const auto& [line, part] : cases) {
      const json answer = run(line);
      EXPECT_FALSE(answer["ok"].get<bool>()) << line;
      // Without an "error" key the fallback is an empty text, in which no part is found, so the
      // check fails with the answer printed.
      EXPECT_NE(answer.value("error", "").find(part), std::string::npos) << line << " -> " << answer.dump();
      EXPECT_TRUE(answer.contains("line")) << line;
    }
  }

  // The order matters: the session is given the process and the frames, so it is built after them
  // and destroyed before them.
  Process process;
  HeadlessFrames frames;
  Session session;
};

TEST_F(SessionTest, BadInputAnswersAnErrorAndTheRunGoesOn) {
  ok("start");
  const std::pair<const char*, const char*> cases[] = {
      {"dance", "unknown command"},
      {"dance", "commands: start load frames"}, // the choices, to correct a slip
      {"\"start\"", "unknown command"},         // a quoted word is a value, never a command
      {"store get \"status 1", "unterminated quote"},
      {"frames abc", "not a frame count"},
      {"frames -1", "not a frame count"},
      {"frames 99999999999", "at most 10000000 frames"},
      {"frames 1 2", "usage: frames"},
      {"run -1", "not a number of seconds"},
      {"run 1e12", "more than"},
      {"run 1 minutes", "usage: run"},
      {"run-game", "usage: run-game"},
      {"run-game 1 max", "max <N>"},
      {"run-game 1 max 5 seconds", "max <N>"},
      {"load 99", "no scene 99"},
      {"load nowhere", "no scene 'nowhere'"},
      {"press", "usage: press"},
      {"press nowhere/x", "no root object named 'nowhere'"},
      {"press hud/gone", "'hud' has no child 'gone'"},
      {"press hud/label", "has no Button"},
      {"press hud/locked", "not interactable"},
      {"press hud/hidden", "not active"},
      {"press hud/unbound", "bound to nothing"},
      {"toggle hud/sound maybe", "'on' or 'off'"},
      {"toggle hud/label on", "has no Toggle"},
      {"slider hud/volume loud", "not a number"},
      {"pointer sideways 1 2", "down, drag, up or move"},
      {"pointer down 1", "usage: pointer"},
      {"pointer down 1 inf", "not a number"},
      {"touches 11", "0 to 10"},
      {"touches down 10 0 0", "a finger is 0 to 9"},
      {"touches down 1 2", "usage: touches"},
      {"touches down 1 2 inf", "not a number"},
      {"touches up 5", "finger 5 is not down"},
      {"touches drag 2 1 1", "finger 2 is not down"},
      {"timescale fast", "not a number"},
      {"store", "usage: store"},
      {"store set bool k true", "int, float or string"},
      {"store set int k 1.5", "not a 32-bit integer"},
      {"store set int k 3000000000", "not a 32-bit integer"},
      {"store set float k nan", "not a finite"},
      {"store set float k 1e40", "not a finite"},
      {"store set float k 3.4028236e+38", "not a finite"},
      {"store set int \xff\xfe 1", "valid UTF-8"},
      {"store set int \xc0\xaf 1", "valid UTF-8"},  // an overlong "/"
      {"store delete \xed\xa0\x80", "valid UTF-8"}, // a UTF-16 surrogate
      {"store get caf\xc3", "valid UTF-8"},         // cut off inside a character
      {"stats set no_such 1", "no field 'no_such' (fields: time_left, presses"},
      {"stats set time_left ten", "32-bit integer"},
      {"stats set night yes", "true or false"},
      {"global get nothing.x", "no record 'nothing' (records: game_stats, ui_manager)"},
      {"global get ui_manager", "<record>.<field>"},
      {"global set ui_manager.ttv", "usage: global set"},
      {"object", "usage: object"},
      {"tree a b", "usage: tree"},
      {"until state frame == 5 max 99999999999", "at most"},
      {"until state frame == 5 then", "max <N>"},
      {"until nothing == 5", "unknown query"},
      // A typo cannot go away by waiting: it fails at once, not after 100,000 frames.
      {"until state no_such == 5", "has no field 'no_such'"},
      {"state now", "usage: state"},
  };
  fails_with(cases);
  // Nothing above ran a frame, changed the scene or counted as an expectation.
  EXPECT_EQ(ok("state")["frame"], 1);
  EXPECT_EQ(session.summary(), "0 passed, 0 failed");
}

TEST_F(SessionTest, CallRunsAListedOperationAndSaysWhatIsThereWhenItCannot) {
  ok("start");
  EXPECT_EQ(ok("call logic counter press_me")["operation"], "press_me");
  EXPECT_EQ(process.globals().get<stats_record>().presses, 1);
  // Arguments are checked before the vehicle is looked for: a throttle of 2 is refused as out of
  // range although this scene has no vehicle, while a throttle of 1 gets as far as the missing
  // vehicle.
  const std::pair<const char*, const char*> cases[] = {
      {"call logic counter dance", "no operation 'dance' (operations: press_me, fail, go_next)"},
      {"call logic Text press_me", "has no component Text (it has: counter)"},
      {"call hud/label Text clear", "(operations: none)"},
      {"call nowhere counter press_me", "no root object named 'nowhere'"},
      {"call logic counter", "usage: call"},
      // The vehicle commands need the player's vehicle, which this scene has not.
      {"vehicle", "no player's vehicle"},
      {"drive throttle 1 for 1", "no player's vehicle"},
      {"collide 10", "no player's vehicle"},
      {"drive throttle 2 for 1", "not a throttle from 0"},
      {"drive for 601", "from 0 to 600"},
      {"drive throttle 1", "usage: drive"},
      {"drive gas 1 for 1", "usage: drive"},
      {"collide 10 normal 0 0 0", "cannot be 0 0 0"},
      {"collide 10 normal 0 1", "usage: collide"},
  };
  fails_with(cases);
  // Still the one press of the good call: a refused call must run nothing.
  EXPECT_EQ(process.globals().get<stats_record>().presses, 1);
}

TEST_F(SessionTest, BlankAndCommentLinesAnswerNothing) {
  for (const char* line : {"", "   ", "# a comment", "\t# indented comment"}) {
    EXPECT_FALSE(session.handle(line).has_value()) << line;
  }
  // A # opens a comment only at the start of a line; inside a quoted word it belongs to the value.
  ok(R"(store set string note "a # b")");
  EXPECT_EQ(ok("store get note")["value"], "a # b");
}

TEST_F(SessionTest, AnswersAreOneJsonLineWithOkFirst) {
  const auto answer = session.handle("start");
  ASSERT_TRUE(answer.has_value());
  // Searching backwards from position 0 can match only at the very start, so this checks that "ok"
  // is the first key.
  EXPECT_EQ(answer->rfind("{\"ok\":true,", 0), 0U) << *answer;
  // Readers take one answer per line, so a line break inside an answer would split it in two.
  EXPECT_EQ(answer->find('\n'), std::string::npos);
  // Invalid UTF-8 from a script is replaced, never thrown on.
  const auto odd = session.handle("stats set rank \xff\xfe");
  ASSERT_TRUE(odd.has_value());
  EXPECT_TRUE(json::parse(*odd)["ok"].get<bool>());
}

TEST_F(SessionTest, StartAndLoadRunOneFrame) {
  json answer = ok("start");
  EXPECT_EQ(answer["scene"], 0);
  EXPECT_EQ(answer["scene_name"], "opening");
  EXPECT_EQ(answer["frame"], 1);
  // The first frame's steps have run.
  EXPECT_EQ(ok("object hud/clock")["object"]["text"], "frame 1");

  // A scene can be named by its name or by its number. The frame count goes on across the change:
  // 1 after start, 2 after this load.
  answer = ok("load second");
  EXPECT_EQ(answer["scene"], 1);
  EXPECT_EQ(answer["frame"], 2);
  answer = ok("load 0");
  EXPECT_EQ(answer["scene_name"], "opening");
}

TEST_F(SessionTest, FramesAndTimeAreCountedExactly) {
  ok("start");
  // Start has run one frame, so ten more give 11. Without a number "frames" runs one, and 0 is
  // allowed and runs none.
  EXPECT_EQ(ok("frames 10")["frame"], 11);
  EXPECT_EQ(ok("frames")["frame"], 12);
  EXPECT_EQ(ok("frames 0")["frame"], 12);
  // 1 s at 1/60 s per frame is 60 frames, not 61 from rounding.
  EXPECT_EQ(ok("run 1 seconds")["frames"], 60);
  EXPECT_EQ(ok("timescale 0.5")["time_scale"], 0.5);
  // Here the second is measured in game time, which at half speed takes two real seconds: 120
  // frames of 1/60 s.
  EXPECT_EQ(ok("run-game 1")["frames"], 120);
  EXPECT_EQ(ok("timescale 1e-9")["time_scale"], 1e-9);
  // At a scale of 1e-9 fifty frames move the game clock by less than a billionth of a second, so
  // only the cap can end this command.
  const json stalled = run("run-game 1 max 50 frames");
  EXPECT_FALSE(stalled["ok"].get<bool>());
  EXPECT_NE(stalled["error"].get<std::string>().find("in 50 frames"), std::string::npos);
  // The 50 frames of the failed command stay counted: a cap stops the run but takes nothing back.
  EXPECT_EQ(ok("state")["frame"], 12 + 60 + 120 + 50);
  // The clock clamps the scale and the answer says so.
  EXPECT_EQ(ok("timescale 1000")["time_scale"], 100);
}

TEST_F(SessionTest, UntilStopsWhenTheConditionHoldsOrAtItsCap) {
  ok("start");
  json answer = ok(R"(until object hud/clock text == "frame 30")");
  // Start has already shown "frame 1", so 29 more frames bring the label to 30.
  EXPECT_EQ(answer["frames"], 29);
  EXPECT_EQ(answer["actual"], "frame 30");
  EXPECT_EQ(ok("until state frame >= 30")["frames"], 0); // already true: no frame runs

  // The frame is 30 here and only grows, so the condition cannot come true. The cap ends the wait
  // 20 frames later, at the 50 that "actual" reports.
  answer = run("until state frame == 1 max 20");
  EXPECT_FALSE(answer["ok"].get<bool>());
  EXPECT_NE(answer["error"].get<std::string>().find("within 20 frames"), std::string::npos);
  EXPECT_EQ(answer["actual"], 50);

  // A subject that does not exist yet is waited for; the error says why it never held.
  answer = run("until object hud/later name == later max 3");
  EXPECT_NE(answer["error"].get<std::string>().find("no child 'later'"), std::string::npos);
  // A value that can never compare fails at once instead of spinning to the cap.
  const std::uint64_t before = process.clock().frame();
  EXPECT_FALSE(run("until state frame == soon max 1000")["ok"].get<bool>());
  EXPECT_EQ(process.clock().frame(), before);
}

TEST_F(SessionTest, PressCallsTheBoundOperation) {
  ok("start");
  json answer = ok("press hud/go");
  EXPECT_EQ(answer["pressed"], "hud/go");
  // The answer names the bound operation and the component it is bound to, not just the path that
  // was pressed.
  EXPECT_EQ(answer["operation"], "press_me");
  EXPECT_EQ(answer["target"], "counter");
  ok("press hud/go");
  EXPECT_EQ(process.globals().get<stats_record>().presses, 2);

  ok("press hud/next");
  EXPECT_EQ(ok("state")["pending"], 1); // takes effect with the next frame
  ok("frames 1");
  EXPECT_EQ(ok("state")["scene_name"], "second");
  // The button went with its scene, so the same path that worked above is now an error.
  EXPECT_FALSE(run("press hud/go")["ok"].get<bool>());
}

TEST_F(SessionTest, TogglesSlidersPointerAndTouchesReachTheModels) {
  ok("start");
  EXPECT_EQ(ok("toggle hud/sound on")["on"], true);
  EXPECT_EQ(ok("object hud/sound")["object"]["on"], true);
  EXPECT_EQ(ok("slider hud/volume 0.25")["value"], 0.25);
  EXPECT_EQ(ok("slider hud/volume 7")["value"], 1); // clamped to the slider's range

  ok("pointer down 10 20");
  EXPECT_EQ(ok("pointer drag 15 20")["queued"], 2);
  ASSERT_EQ(process.input().pointer_events.size(), 2U);
  EXPECT_EQ(process.input().pointer_events[1].phase, PointerPhase::drag);
  EXPECT_EQ(process.input().pointer_events[1].position, (Vec2{15.0F, 20.0F}));
  ok("frames 1");
  EXPECT_TRUE(process.input().pointer_events.empty()); // they belonged to that one frame

  ok("touches 3");
  EXPECT_EQ(process.input().touch_count(), 3);
  ok("frames 1");
  EXPECT_EQ(process.input().touch_count(), 3); // fingers stay down until told otherwise
  ok("touches 0");
  EXPECT_EQ(process.input().touch_count(), 0);

  // A finger by its id is a pointer of its own: its events carry its id.
  ok("touches down 3 40 50");
  EXPECT_FALSE(run("touches down 3 40 50")["ok"].get<bool>()); // it is down already
  ok("touches drag 3 45 50");
  EXPECT_EQ(ok("touches up 3")["up"]["x"], 45);
  ASSERT_EQ(process.input().pointer_events.size(), 3U);
  for (const PointerEvent& event : process.input().pointer_events) {
    EXPECT_EQ(event.pointer, 3);
  }
  EXPECT_EQ(process.input().touches.size(), 0U);
  EXPECT_EQ(process.input().pointer_events[1].position, (Vec2{45.0F, 50.0F}));

  EXPECT_EQ(ok("background")["background"], true);
  EXPECT_TRUE(process.in_background());
  EXPECT_EQ(ok("foreground")["background"], false);
}

TEST_F(SessionTest, StoreCommandsKeepKinds) {
  EXPECT_EQ(ok("store get player_cash")["exists"], false);
  json answer = ok("store set int player_cash 100");
  EXPECT_EQ(answer["kind"], "int");
  EXPECT_EQ(answer["value"], 100);
  // Compared exactly: 0.3 stored as a float and widened to double would be 0.30000001192..., so
  // the answer must be written with the float's own short digits.
  EXPECT_EQ(ok("store set float volume 0.3")["value"], 0.3);
  ok(R"(store set string "status 1" unlock)");
  EXPECT_EQ(ok(R"(store get "status 1")")["value"], "unlock");
  EXPECT_EQ(process.store().get_int("player_cash"), 100);

  // The largest float prints as 3.4028235e+38 and reads back as itself.
  const float largest = std::numeric_limits<float>::max();
  const json printed = ok("store set float largest 3.4028235e+38")["value"];
  EXPECT_EQ(process.store().get_float("largest"), largest);
  // Feeds the printed text back in, to show that a script can copy a value out of an answer
  // without losing a bit.
  ok("store set float largest " + printed.dump());
  EXPECT_EQ(process.store().get_float("largest"), largest) << printed.dump();
  // Too small for a float is not an error like too large: 1e-50 is below the smallest float above
  // zero, about 1.4e-45, and becomes 0.
  EXPECT_EQ(ok("store set float tiny 1e-50")["value"], 0.0);
  ok("store delete largest");
  ok("store delete tiny");
  // The key holds a character of two bytes and one of four, both well formed, and must come back
  // byte for byte.
  EXPECT_EQ(ok("store set string \"Stra\xc3\x9f\xf0\x9f\x9a\x97\" x")["key"], "Stra\xc3\x9f\xf0\x9f\x9a\x97");
  ok("store delete \"Stra\xc3\x9f\xf0\x9f\x9a\x97\"");

  answer = ok("store set string player_cash lots"); // another kind replaces the old one
  EXPECT_EQ(answer["kind"], "string");

  const json entries = ok("store dump")["entries"];
  // What is left is player_cash, "status 1" and volume; the other keys were deleted on the way.
  EXPECT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries["volume"]["kind"], "float");
  EXPECT_EQ(ok("store delete volume")["existed"], true);
  // Deleting a missing key succeeds, and "existed" tells the two cases apart.
  EXPECT_EQ(ok("store delete volume")["existed"], false);
  EXPECT_FALSE(process.store().has("volume"));
}

TEST_F(SessionTest, RecordsAreReadAndSetByTheFieldsKind) {
  ok("start");
  json answer = ok("stats");
  EXPECT_EQ(answer["fields"]["time_left"], 780);
  EXPECT_EQ(answer["fields"]["rank"], "Rookie");
  ok("stats set time_left 5");
  ok("stats set night true");
  ok(R"(stats set rank "Taxi driver")");
  // The record is read directly, so this checks that the commands changed the game's own data and
  // not just their answers.
  const auto& stats = process.globals().get<stats_record>();
  EXPECT_EQ(stats.time_left, 5);
  EXPECT_TRUE(stats.night);
  EXPECT_EQ(stats.rank, "Taxi driver");

  // The text has no decimal point, yet the field is a float, and the field's kind decides.
  EXPECT_EQ(ok("global set ui_manager.ttv 780")["value"], 780);
  EXPECT_EQ(process.globals().get<ui_record>().ttv, 780.0F);
  EXPECT_EQ(ok("global get game_stats.fuel_price")["value"], 30);
  EXPECT_EQ(ok("globals")["records"]["ui_manager"]["ttv"], 780);
}

TEST_F(SessionTest, SetChangesAListedFieldOfAComponent) {
  ok("start");
  EXPECT_EQ(ok(R"(set hud/label Text.text "new words")")["value"], "new words");
  EXPECT_EQ(process.world().find("hud/label")->get<Text>()->text, "new words");
  ok(R"(set hud/label Text.colour {"r":0.3, "g":0.35, "b":0.5, "a":1})");
  // The documented form of a map value in expect.
  ok(R"(expect object hud/label Text.colour == {"r":0.3, "g":0.35, "b":0.5, "a":1})");
  // A false expectation would still have answered ok above, so the count of failures is what
  // proves that it held.
  EXPECT_EQ(session.failed(), 0);
  ok("set hud/bar Image.fill 0.25");
  EXPECT_EQ(process.world().find("hud/bar")->get<Image>()->fill_amount, 0.25F);

  // The refusals cover an unknown field, a missing component, a value of the wrong kind, a field
  // that cannot be set from text, a missing object and a name without its component.
  const std::pair<const char*, const char*> refused[] = {
      {"set hud/label Text.nothing 1", "Text has no field 'nothing' (fields: text, colour, font_size, rect)"},
      {"set hud/label Image.fill 1", "'hud/label' has no Image"},
      {"set hud/bar Image.fill lots", "fill holds a number, not 'lots'"},
      {"set hud/bar Image.sprite other", "a sprite of the scene"},
      {"set hud/label Text.colour red", "a colour is written as JSON"},
      {"set nowhere Text.text x", "no object 'nowhere'"},
      {"set hud/label text x", "name a field as <Component>.<field>"},
  };
  fails_with(refused);
}

TEST_F(SessionTest, ObjectAnswersCarryFlagsTransformAndWidgets) {
  ok("start");
  json object = ok("object hud/label")["object"];
  EXPECT_EQ(object["path"], "hud/label");
  EXPECT_EQ(object["active_self"], true);
  EXPECT_EQ(object["components"], json::array({"Text"}));
  // The label's text stands at the top of the object, while the full set of fields is found under
  // the component's name, as with font_size below.
  EXPECT_EQ(object["text"], "hello world");
  EXPECT_EQ(object["colour"]["r"], 1);
  EXPECT_EQ(object["Text"]["font_size"], 24);

  object = ok("object hud/bar")["object"];
  EXPECT_EQ(object["sprite"], "fuel_bar");
  EXPECT_EQ(object["fill"], 0.5);
  EXPECT_EQ(object["enabled"], true);

  object = ok("object hud/locked")["object"];
  EXPECT_EQ(object["interactable"], false);
  EXPECT_EQ(object["operation"], "press_me");

  object = ok("object hud/hidden")["object"];
  EXPECT_EQ(object["active_self"], false);
  // Shows the object's own flag together with its parents', so both must be false here.
  EXPECT_EQ(object["active_in_hierarchy"], false);

  // The turn is given in degrees about y and read back within 0.001, because the angle goes
  // through float arithmetic.
  process.world().find("hud")->transform().set_euler_degrees(Vec3{0.0F, 45.0F, 0.0F});
  object = ok("object hud")["object"];
  EXPECT_EQ(object["position"], (json{{"x", 1}, {"y", 2}, {"z", 3}}));
  EXPECT_NEAR(object["rotation"]["y"].get<double>(), 45.0, 1e-3);
  EXPECT_EQ(object["scale"]["x"], 1);

  const json tree = ok("tree")["tree"];
  // Without a path the answer is an array of the roots, logic and hud; with a path it is that one
  // object.
  ASSERT_EQ(tree.size(), 2U);
  EXPECT_EQ(tree[1]["name"], "hud");
  EXPECT_EQ(tree[1]["children"][0]["text"], "hello world");
  EXPECT_EQ(ok("tree hud")["tree"]["children"].size(), 11U);
}

TEST_F(SessionTest, StateLogHashAndAds) {
  json state = ok("state");
  EXPECT_EQ(state["scene"], -1); // nothing loaded before start
  ok("start");
  // Set after the first frame, so the game time is one full frame plus a thousandth of one, (1 +
  // 0.001) / 60, while the unscaled time is 2 / 60.
  ok("timescale 0.001");
  ok("frames 1");
  state = ok("state");
  EXPECT_EQ(state["scene_name"], "opening");
  EXPECT_EQ(state["time_scale"], 0.001);
  EXPECT_EQ(state["frame"], 2);
  EXPECT_NEAR(state["unscaled_time"].get<double>(), 2.0 / 60.0, 1e-12);
  EXPECT_NEAR(state["time"].get<double>(), (1.0 + 0.001) / 60.0, 1e-9);
  EXPECT_EQ(state["pending"], nullptr);
  EXPECT_EQ(state["saving_failed"], false);

  // Reads away whatever the log holds so far, so that the next "log" shows the lines of the press
  // alone.
  ok("log");
  ok("press hud/fail");
  EXPECT_EQ(ok("log")["lines"], json::array({"level failed after 2 frames"}));
  EXPECT_EQ(ok("log")["lines"], json::array()); // only what is new since the last `log`

  const json ads = ok("ads");
  EXPECT_EQ(ads["calls"], json::array({"onlevelFailnew"}));
  EXPECT_EQ(ads["counts"]["onlevelFailnew"], 1);
  EXPECT_EQ(ads["total"], 1);

  const std::string hash = ok("hash")["hash"];
  // A 64-bit hash as 16 hexadecimal digits; leading zeros must be kept for the length to hold.
  EXPECT_EQ(hash.size(), 16U);
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Asking twice gives the same hash, so a query does not disturb the state it describes. A frame
  // does change it.
  EXPECT_EQ(ok("hash")["hash"], hash);
  ok("frames 1");
  EXPECT_NE(ok("hash")["hash"], hash);
}

TEST_F(SessionTest, ExpectationsReachEveryQueryAndAreCounted) {
  ok("start");
  // Pressed after a single frame, which is why the log case below looks for "after 1 frames".
  ok("press hud/fail");
  ok("store set int player_cash 100");
  ok(R"(store set string "status 1" unlock)");
  // Two cases are meant to be untrue, the flag of the hidden button and 780 < 780, so that both
  // counts are put to the test.
  const std::pair<const char*, bool> cases[] = {
      {"expect object hud/label text == \"hello world\"", true},
      {"expect object hud/label text contains world", true},
      {"expect object hud/label colour.g == 0", true},
      {"expect object hud/label Text.font_size >= 24", true},
      {"expect object hud/bar sprite == fuel_bar", true},
      {"expect object hud/hidden active_self == true", false},
      {"expect object hud position.z == 3", true},
      {"expect object hud children.0 == label", true},
      {"expect object hud/gone exists == false", true},
      {"expect tree 1.name == hud", true},
      {"expect tree hud children.2.name == go", true},
      {"expect store player_cash == 100", true},
      {"expect store player_cash kind == int", true},
      {"expect store \"status 1\" == unlock", true},
      {"expect store nothing exists == false", true},
      {"expect store nothing == null", true},
      {"expect stats time_left == 780", true},
      {"expect stats time_left < 780", false},
      {"expect global ui_manager.ttv == 0", true},
      {"expect state scene_name == opening", true},
      {"expect state time_scale == 1", true},
      {"expect render fog == false", true},
      {"expect audio master_volume == 1", true},
      {"expect log contains \"level failed\"", true},
      {"expect log all contains \"after 1 frames\"", true},
      {"expect ads onlevelFailnew == 1", true},
      {"expect ads total == 1", true},
      {"expect ads calls contains onlevelFailnew", true},
      {"expect ads onStoreOpened == 0", true},
      {"expect hash != 0", true},
  };
  int want_passed = 0;
  int want_failed = 0;
  for (const auto& [line, pass] : cases) {
    const json answer = ok(line);
    EXPECT_EQ(answer["pass"].get<bool>(), pass) << line << " -> " << answer.dump();
    EXPECT_TRUE(answer.contains("actual")) << line;
    (pass ? want_passed : want_failed) += 1;
  }
  EXPECT_EQ(session.passed(), want_passed);
  EXPECT_EQ(session.failed(), want_failed);
  // One failed expectation is enough for exit code 1, however many passed.
  EXPECT_EQ(session.exit_code(), 1);

  const json failed = ok("expect stats time_left == 1");
  EXPECT_EQ(failed["actual"], 780);
  EXPECT_EQ(failed["expect"], "stats time_left");
  EXPECT_TRUE(failed.contains("line"));
}

TEST_F(SessionTest, BrokenExpectationsCountAsFailed) {
  ok("start");
  // These cannot be evaluated at all, unlike an untrue expectation: they answer ok false, and they
  // count as failed so that a typo in a script cannot let it pass.
  const char* cases[] = {
      "expect",
      "expect object hud/label text",     // no operator
      "expect object hud/label text ==",  // no value
      "expect object hud/label == x",     // no field
      "expect object hud/gone text == x", // no such object
      "expect object hud/label txt == x", // no such field
      "expect stats time_left == soon",   // not a number
      "expect state frame == 1 2",        // extra words
      "expect weather rain == true",      // no such query
  };
  for (const char* line : cases) {
    const json answer = run(line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << line;
    EXPECT_EQ(answer["pass"], false) << line;
  }
  EXPECT_EQ(session.summary(), "0 passed, " + std::to_string(std::size(cases)) + " failed");
  // Sent after the summary was checked, since it adds one more failure to the count.
  const json field = run("expect object hud/label txt == x");
  EXPECT_NE(field["error"].get<std::string>().find("fields: path, name"), std::string::npos);
}

TEST_F(SessionTest, AQuotedWordIsNeverTheOperator) {
  // An object with the operator's own spelling as its name. In the line below only the unquoted ==
  // may be taken as the operator; the quoted ones are the path and the value.
  process.world().create("==");
  const json answer = ok(R"(expect object "==" name == "==")");
  EXPECT_EQ(answer["pass"], true);
}

TEST_F(SessionTest, QuitEndsTheScript) {
  EXPECT_FALSE(session.quit_requested());
  // Quit only raises a flag. Whoever feeds the session its lines has to look at it and stop.
  ok("quit");
  EXPECT_TRUE(session.quit_requested());
}

} // namespace
} // namespace tav::sim

namespace tav::sim {
namespace {

// Fails each attempt to write, which puts the session in front of a full disk without needing one.
class RefusingStore final : public Store {
protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& /*changes*/) override {
    throw StoreError("disk full");
  }
};

TEST(SessionState, ShowsWhenSavingFails) {
  Process process(std::make_unique<RefusingStore>());
  HeadlessFrames frames;
  Session session(process, frames);
  const auto state = [&] { return json::parse(*session.handle("state")); };
  // Nothing has been written yet, so there is no failure to report even with this store.
  EXPECT_EQ(state()["saving_failed"], false);
  (void)session.handle("store set int a 1");
  (void)session.handle("frames 1");
  // The failure is told through the state and does not escape as an exception from handle().
  EXPECT_EQ(state()["saving_failed"], true);
}

// The protocol knows no game: until a game names its statistics, `stats` says so.
TEST(SessionStats, AnUnnamedRecordIsAnError) {
  Process process(std::make_unique<MemoryStore>());
  // The record exists, so the error can only come from the session not having been told its name.
  process.globals().get<stats_record>();
  HeadlessFrames frames;
  Session session(process, frames);
  for (const char* line : {"stats", "stats set time_left 5", "expect stats time_left == 780"}) {
    const json answer = json::parse(*session.handle(line));
    EXPECT_FALSE(answer["ok"].get<bool>()) << line;
    EXPECT_NE(answer.value("error", "").find("names no statistics record"), std::string::npos)
        << answer.dump();
  }
  // The refused "stats set" must leave the default in place.
  EXPECT_EQ(process.globals().get<stats_record>().time_left, 780);
}

} // namespace
} // namespace tav::sim
