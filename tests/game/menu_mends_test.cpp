// The mends of the menu: purchases that charge only what they should, in
// one frame; mail links that keep their subject whole; quitting that saves
// first; and a desktop opener that no address can turn into a command.

#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "engine/android_desktop.hpp"
#include "game/feedback/mail_link.hpp"
#include "game/showroom/auto_manager.hpp"
#include "game/state/settings_keys.hpp"
#include "game/vehicle/vehicle_catalogue.hpp"
#include "platform/android.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tav::game {
namespace {

// Keeps each commit's changed keys, so a test sees which writes went together.
class WatchedStore final : public Store {
public:
  // One entry per persist() call, oldest first. Tests clear it after the menu is up, so that only
  // their own writes are counted.
  std::vector<std::vector<std::string>> commits;

protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) override {
    std::vector<std::string> keys;
    // The map is ordered by key, so the names come out sorted whatever the order of the writes.
    // Expected lists have to be sorted too.
    for (const auto& [key, value] : changes) {
      keys.push_back(key);
    }
    commits.push_back(std::move(keys));
  }
};

// One row: what is stored before the purchase, and the cash and status expected after it. The name
// becomes part of the test's name.
struct PurchaseCase {
  const char* name;
  std::int32_t vehicle;
  std::int32_t cash;
  std::int32_t rank;
  const char* status;
  std::int32_t cash_after;
  const char* status_after;
};

// A process on a watched store, with the content installed. The TEST_F cases below share this
// fixture but have no parameter, so they must not call GetParam().
class Purchase : public ::testing::TestWithParam<PurchaseCase> {
protected:
  Purchase() {
    auto owned = std::make_unique<WatchedStore>();
    // The plain pointer is taken before ownership moves into the process; afterwards owned is
    // empty.
    store = owned.get();
    process = std::make_unique<Process>(std::move(owned));
    content::install(*process);
    first_time_only(*store);
  }
  // A failed ASSERT here leaves only this helper, not the test that called it. The extra frame
  // lets the menu run once before anything is pressed.
  void menu() {
    ASSERT_TRUE(process->scenes().load(content::menu_scene));
    process->frame();
  }
  Button& buy_button() { return *process->world().find("auto_ui/buy/buy_m")->get<Button>(); }
  auto_manager& shop() { return *process->world().find_first<auto_manager>(); }

  // Not owned: it points into the process below and is valid only as long as that lives.
  WatchedStore* store;
  std::unique_ptr<Process> process;
};

// Vehicle, cash, rank and status are written before the menu starts, so both the menu and the
// purchase work from the row's values.
TEST_P(Purchase, ChargesOnlyALockedVehicleWhoseRequirementsHold) {
  const PurchaseCase c = GetParam();
  write(*store, keys::player_auto, c.vehicle);
  write(*store, keys::player_cash, c.cash);
  write(*store, keys::player_license, c.rank);
  // The status key comes from the catalogue entry, such as "status 4" for vehicle 4, and is
  // written as plain text because the row holds the stored spelling.
  store->set_string(find_vehicle(c.vehicle)->status.name(), c.status);
  menu();
  // Called directly: a stale confirmation or a script reaches it whatever the button says.
  shop().buy_auto();
  EXPECT_EQ(read(*store, keys::player_cash), c.cash_after);
  EXPECT_EQ(store->get_string(find_vehicle(c.vehicle)->status.name()), c.status_after);
  // The label has to agree with the store even when nothing was bought.
  EXPECT_EQ(process->world().find("main_ui/cash")->get<Text>()->text, "$ " + std::to_string(c.cash_after));
  // The notice tells of a purchase only, and the player can close it.
  Object& notice = *process->world().find("auto_ui/pur_img");
  // True only when the status changed from locked to "unlock". The owned_already row also ends in
  // "unlock" but started there, so no notice is expected.
  const bool bought = std::string(c.status) != "unlock" && std::string(c.status_after) == "unlock";
  EXPECT_EQ(notice.active_self(), bought);
  if (bought) {
    ASSERT_TRUE(process->world().find("auto_ui/pur_img/ok")->get<Button>()->on_click.fire());
    EXPECT_FALSE(notice.active_self());
  }
}

// The first row sits on the limit: 2500 in cash at rank 4 buys vehicle 2 and leaves 0, so a price
// or rank that is met exactly is enough. The 3999 row has the rank but not the cash, and the rank
// 12 row has the cash but not the rank. Vehicle 1 stays locked even with plenty of both.
INSTANTIATE_TEST_SUITE_P(
    Table, Purchase,
    ::testing::Values(PurchaseCase{"exact_price_and_rank", 2, 2500, 4, "lock", 0, "unlock"},
                      PurchaseCase{"owned_already", 3, 9000, 14, "unlock", 9000, "unlock"},
                      PurchaseCase{"too_little_cash", 3, 3999, 14, "lock", 3999, "lock"},
                      PurchaseCase{"rank_too_low", 5, 9000, 12, "lock", 9000, "lock"},
                      PurchaseCase{"vehicle_one", 1, 9000, 14, "lock", 9000, "lock"}),
    [](const auto& info) { return std::string(info.param.name); });

// Vehicle 4 takes 5500 of the 6000, leaving 500. The unlock and the charge must reach persist() in
// one call, so that a run ending between two commits cannot save one without the other.
TEST_F(Purchase, TheUnlockAndTheChargeAreSavedTogetherAndOnlyOnce) {
  write(*store, keys::player_auto, 4);
  write(*store, keys::player_cash, 6000);
  write(*store, keys::player_license, 10);
  menu();
  ASSERT_TRUE(process->world().find("main_ui/play")->get<Button>()->press()); // to the showroom
  // Drops the commits made while the menu started and the showroom opened.
  store->commits.clear();
  ASSERT_TRUE(buy_button().press());
  // The pending writes are committed as the frame runs, so the commits are looked at after it.
  process->frame();
  ASSERT_EQ(store->commits.size(), 1U);
  EXPECT_EQ(store->commits[0], (std::vector<std::string>{"player_cash", "status 4"}));
  EXPECT_EQ(read(*store, keys::player_cash), 500);
  EXPECT_FALSE(buy_button().interactable);
  // The status is "unlock" by now, and that alone must stop a second charge.
  shop().buy_auto(); // a second press that got through anyway
  process->frame();
  EXPECT_EQ(read(*store, keys::player_cash), 500);
}

TEST_F(Purchase, QuittingSavesWhatIsPendingFirst) {
  menu();
  store->commits.clear();
  write(*store, keys::player_cash, 77);
  // No frame runs between the write and this click, so the one commit seen below must come from
  // the quit itself.
  ASSERT_TRUE(process->world().find("panel/quit/yes")->get<Button>()->on_click.fire());
  EXPECT_TRUE(process->quit_requested());
  ASSERT_EQ(store->commits.size(), 1U);
  EXPECT_EQ(store->commits[0], std::vector<std::string>{"player_cash"});
}

// Android as the headless bridge plays it, but with no activity to be had.
class NoActivity final : public AndroidBridge {
public:
  // This and the next three calls pass straight to the headless bridge, which answers them and
  // records them.
  AndroidResult new_object(std::string_view class_name, std::span<const AndroidValue> args) override {
    return android.new_object(class_name, args);
  }
  AndroidResult get_static(std::string_view class_name, std::string_view field) override {
    return android.get_static(class_name, field);
  }
  AndroidResult call_static(std::string_view class_name, std::string_view method,
                            std::span<const AndroidValue> args) override {
    return android.call_static(class_name, method, args);
  }
  AndroidResult call(AndroidObject target, std::string_view method,
                     std::span<const AndroidValue> args) override {
    return android.call(target, method, args);
  }
  // The one call that is not passed on. An empty result is how a bridge reports a call that
  // failed.
  AndroidResult current_activity() override { return std::nullopt; }

  // Holds the record of calls that the test reads; current_activity() leaves no trace in it.
  HeadlessAndroid android;
};

// Sharing ends at the first call that fails: without an activity there is no
// chooser to make.
TEST_F(Purchase, SharingStopsWhenThereIsNoActivity) {
  NoActivity bridge;
  // Set before the menu starts, so the share button's calls go to this bridge.
  process->android().set_bridge(bridge);
  menu();
  ASSERT_TRUE(process->world().find("panel/share/yes")->get<Button>()->on_click.fire());
  process->frame();
  const auto& calls = bridge.android.calls();
  // Some calls must have been made, or the loop below would pass without sharing having begun.
  EXPECT_FALSE(calls.empty());
  for (const std::string& call : calls) {
    EXPECT_EQ(call.find("createChooser"), std::string::npos) << call;
  }
  const auto& lines = process->log().lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](std::string_view line) {
                           return line.find("sharing stopped, Android refused the current activity") !=
                                  std::string_view::npos;
                         }),
            lines.end());
}

// The address stays as it is, while subject and body are percent-encoded. Left raw, the & in "Fish
// & chips" would end the subject early and the % would read as the start of an escape. A space
// becomes %20, not a plus sign, and the line break becomes %0A.
TEST(MailLink, SubjectAndBodyArriveWhole) {
  EXPECT_EQ(mail_link("fb@example.com", "Tavlomir", ""), "mailto:fb@example.com?subject=Tavlomir&body=");
  EXPECT_EQ(mail_link("fb@example.com", "Fish & chips? 100%", "a=b\nc"),
            "mailto:fb@example.com?subject=Fish%20%26%20chips%3F%20100%25&body=a%3Db%0Ac");
  // Letters, digits and these four marks pass unchanged.
  EXPECT_EQ(percent_encode("-._~AZaz09"), "-._~AZaz09");
  // Encoding goes byte by byte, so one character of two UTF-8 bytes gives two escapes.
  EXPECT_EQ(percent_encode("\xC3\xA9"), "%C3%A9");
}

// An address passes if it is a web address or a mail link with a recipient and no fields beyond
// subject and body.
TEST(Addresses, OnlyWebAndMailAreOpenable) {
  // Scheme and field names match in either case, an escaped line break is allowed, and so is a
  // trailing &.
  for (const char* good :
       {"https://example.com/", "HTTP://example.com", "mailto:a@example.com",
        "mailto:a@example.com?subject=Hi&body=line%0Aline", "mailto:a@example.com?SUBJECT=x&"}) {
    EXPECT_TRUE(openable_address(good)) << good;
  }
  // These fail for another scheme or none, for missing slashes or a missing recipient, for a raw
  // control character anywhere, or for a mail field other than subject and body. One unwanted
  // field is enough, even after a permitted one.
  for (const char* bad :
       {"", "file:///etc/passwd", "javascript:alert(1)", "https:", "http:/x", "mailto:", "example.com",
        "-n https://example.com", "https://example.com/\nSet-Cookie: a=b", "https://example.com/\r",
        "https://example.com/\x1b]0;title\x07", "https://example.com/\x7f", "mailto:a@example.com?body=a\nb",
        "mailto:a@example.com?attach=/home/player/.ssh/id_rsa", "mailto:a@example.com?subject=x&attach=y",
        "mailto:a@example.com?cc=b@example.com", "mailto:?subject=x"}) {
    EXPECT_FALSE(openable_address(bad)) << bad;
  }
}

TEST(Addresses, TheHeadlessOpenerRefusesWhatTheDesktopRefuses) {
  HeadlessUrlOpener opener;
  EXPECT_FALSE(opener.open("javascript:alert(1)"));
  EXPECT_FALSE(opener.open("mailto:a@example.com?attach=x"));
  EXPECT_TRUE(opener.open("https://example.com/"));
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com/"});
  EXPECT_EQ(opener.refused(),
            (std::vector<std::string>{"javascript:alert(1)", "mailto:a@example.com?attach=x"}));
}

// Puts a small shell script in place of the desktop's opener program. The script writes each
// argument it gets on a line of its own to the file args, which shows exactly what was handed
// over.
class DesktopOpener : public ::testing::Test {
protected:
  DesktopOpener() {
    // Process id and clock reading together keep test runs at the same time out of each other's
    // directories.
    dir = std::filesystem::temp_directory_path() /
          ("tav_opener_" + std::to_string(::getpid()) + "_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    program = dir / "opener";
    // The stream is a temporary, so the file is closed at the end of this statement. A script
    // still open for writing could fail to start.
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                  (dir / "args").string() + "\"\n";
    // A newly written file is not executable; this gives the owner that right.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  ~DesktopOpener() override { std::filesystem::remove_all(dir); }
  // Gives an empty string if the script never ran, since the file is then missing.
  std::string args() {
    std::ifstream in(dir / "args");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir;
  std::filesystem::path program;
  Log log;
};

// Spaces, a semicolon, $( ) and backticks would split the address or run commands if a shell read
// it. One line in args, equal to the address, proves that it arrived whole.
TEST_F(DesktopOpener, HandsTheAddressOverAsOneArgumentNoShellReads) {
  XdgUrlOpener opener(log, program.string());
  const std::string address = "https://example.com/?a=1;touch pwned&b=$(id) `id`";
  ASSERT_TRUE(opener.open(address));
  // The script runs as a child process, so args is complete only once that has ended.
  opener.wait_for_children();
  EXPECT_EQ(args(), address + "\n");
  // The touch in the address would have made this file in the working directory.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopOpener, RefusesControlCharactersWithALogLineThatSaysSo) {
  XdgUrlOpener opener(log, program.string());
  EXPECT_FALSE(opener.open("https://example.com/\nx"));
  // Waiting after a refusal too gives a wrongly started child time to write args, so the check
  // below cannot pass just by being early.
  opener.wait_for_children();
  EXPECT_FALSE(std::filesystem::exists(dir / "args"));
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_NE(log.lines()[0].find("control character"), std::string::npos);
}

TEST_F(DesktopOpener, RefusesOtherSchemesWithALogLine) {
  XdgUrlOpener opener(log, program.string());
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  opener.wait_for_children();
  EXPECT_FALSE(std::filesystem::exists(dir / "args"));
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_NE(log.lines()[0].find("only http, https and mailto"), std::string::npos);
}

TEST_F(DesktopOpener, AMissingProgramIsALogLine) {
  XdgUrlOpener opener(log, (dir / "no_such_program").string());
  // The failed start must show in the return value itself; nothing is waited for here.
  EXPECT_FALSE(opener.open("https://example.com/"));
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_NE(log.lines()[0].find("could not start"), std::string::npos);
}

// Walks through the calls a share makes on Android: an intent with a text, a chooser around it,
// then startActivity. On the desktop that last step copies the text and shows a notice.
TEST(DesktopShare, TheChooserShowsANoticeAndCopiesTheText) {
  HeadlessAndroid android;
  std::string notice;
  std::string clipboard;
  // Both callbacks write to locals of this test, so they are good only while it runs.
  android.set_chooser_handler(desktop_chooser(
      {[&](const std::string& n) { notice = n; }, [&](const std::string& c) { clipboard = c; }}));
  const AndroidObject intent = std::get<AndroidObject>(*android.new_object("android.content.Intent", {}));
  const AndroidValue key = *android.get_static("android.content.Intent", "EXTRA_TEXT");
  ASSERT_TRUE(
      android.call(intent, "putExtra", std::array{key, AndroidValue{std::string("https://x.example/")}}));
  const AndroidValue chooser =
      *android.call_static("android.content.Intent", "createChooser",
                           std::array{AndroidValue{intent}, AndroidValue{std::string("Share Via")}});
  const AndroidObject activity = std::get<AndroidObject>(*android.current_activity());
  ASSERT_TRUE(android.call(activity, "startActivity", std::array{chooser}));
  EXPECT_EQ(clipboard, "https://x.example/");
  // Built from the chooser's title, the shared text and a fixed ending.
  EXPECT_EQ(notice, "Share Via: https://x.example/ (copied to the clipboard)");
  // A call Android would refuse fails and is written as failed.
  EXPECT_FALSE(android.get_static("android.content.Intent", "EXTRA_NOTHING"));
  EXPECT_NE(android.calls().back().find("-> failed"), std::string::npos);
}

} // namespace
} // namespace tav::game
