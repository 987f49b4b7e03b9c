// The ad cards without a window: where banners go, what a video card says
// as it plays, and that only a release on a closable card's button closes it.

#include "client/ad_cards.hpp"
#include "platform/process.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace tav::client {
namespace {

TEST(AdCards, AVideoCardCountsDownAndMayBeClosedOnlyAfterItsWait) {
  // Shown at 10.0, 15 s long and closable after 5 s. At 12.0 two seconds have gone, so 13 s are
  // left and 3 s until it may close; at 16.0 six have gone, which leaves 9 s and a progress of 6 /
  // 15 = 0.4.
  const ShowingAd video{AdNetwork::video_service, AdKind::video, true, "rewardedVideo", 10.0, 15.0, 5.0};
  const FullScreenCard early = full_screen_card(video, 12.0, 100);
  EXPECT_FALSE(early.closable);
  EXPECT_EQ(early.countdown, "13 s   (close in 3 s)");
  EXPECT_EQ(early.reward, "Watch it to the end for a reward of $ 100");
  EXPECT_TRUE(full_screen_card(video, 12.0).reward.empty()) << "a rewarded video the game pays nothing for";
  const FullScreenCard later = full_screen_card(video, 16.0);
  EXPECT_TRUE(later.closable);
  EXPECT_EQ(later.countdown, "9 s");
  EXPECT_NEAR(later.progress, 0.4F, 1e-5F);
  // With no length and no wait the card is closable at the very moment it shows, and there is
  // nothing to count down.
  const ShowingAd still{AdNetwork::admob, AdKind::interstitial, false, {}, 10.0, 0.0, 0.0};
  const FullScreenCard interstitial = full_screen_card(still, 10.0);
  EXPECT_TRUE(interstitial.closable) << "an interstitial closes at once";
  EXPECT_TRUE(interstitial.countdown.empty());
  EXPECT_TRUE(interstitial.reward.empty());
}

// The casts drop the fraction, as SDL's mouse positions are whole pixels; the tests aim 5 pixels
// inside the button, so this cannot push a point off it.
SDL_Event release_at(float x, float y) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = static_cast<int>(x);
  event.button.y = static_cast<int>(y);
  return event;
}

TEST(AdCards, AReleaseOnTheCloseButtonClosesTheAdAndNothingElseDoes) {
  Process process{std::make_unique<MemoryStore>(), ProcessOptions{1, 1.0 / 60.0, AdProfile::house}};
  HeyzapSdk& heyzap = process.ads().networks().heyzap();
  heyzap.fetch_interstitial();
  // The interstitial fetched above needs frames to load before it can be shown.
  for (int i = 0; i < 120; ++i) {
    process.frame();
  }
  heyzap.show_interstitial();
  ASSERT_TRUE(AdCards::modal(process));
  // At scale 1 with no offset, window pixels and canvas units are the same, so the card's own rect
  // can be used to aim the mouse.
  const CanvasFit fit{1.0F, Vec2{0.0F}};
  const FullScreenCard card = full_screen_card(*process.ads().networks().simulation().showing(), 0.0);
  AdCards cards;
  // The two events that must not close the ad come first, since the closing release ends it and
  // leaves nothing to test them on.
  cards.handle(release_at(640.0F, 360.0F), process, fit);
  EXPECT_TRUE(AdCards::modal(process)) << "a release on the card itself";
  SDL_Event press = release_at(card.close.x + 5.0F, card.close.y + 5.0F);
  press.type = SDL_MOUSEBUTTONDOWN;
  cards.handle(press, process, fit);
  EXPECT_TRUE(AdCards::modal(process)) << "a press is not yet a close";
  cards.handle(release_at(card.close.x + 5.0F, card.close.y + 5.0F), process, fit);
  EXPECT_FALSE(AdCards::modal(process));
}

TEST(AdCards, BannersGoWhereTheirNetworksPutThemOnceLoaded) {
  Process process{std::make_unique<MemoryStore>(), ProcessOptions{1, 1.0 / 60.0, AdProfile::test}};
  AdMobSdk& admob = process.ads().networks().admob();
  const AdHandle banner = admob.create_banner(SecretText{}, standard_banner, AdPosition::TopLeft);
  admob.load_banner(banner, {});
  admob.show_banner(banner);
  process.ads().networks().startapp().add_banner(StartAppBannerType::three_d, StartAppBannerPosition::bottom);
  EXPECT_TRUE(banner_cards(process.ads().networks().simulation()).empty()) << "nothing before the load";
  process.frame();
  const auto cards = banner_cards(process.ads().networks().simulation());
  ASSERT_EQ(cards.size(), 2U);
  EXPECT_EQ(cards[0].rect.x, 0.0F);
  EXPECT_EQ(cards[0].rect.y, 0.0F);
  EXPECT_EQ(cards[0].rect.w, 320.0F);
  EXPECT_EQ(cards[0].rect.h, 50.0F);
  // The second banner is centred at the bottom of the 1280x720 canvas: 720 - 50 = 670 down and
  // (1280 - 320) / 2 = 480 across.
  EXPECT_EQ(cards[1].rect.y, 670.0F);
  EXPECT_EQ(cards[1].rect.x, 480.0F);
  admob.hide_banner(banner);
  EXPECT_EQ(banner_cards(process.ads().networks().simulation()).size(), 1U);
}

} // namespace
} // namespace tav::client
