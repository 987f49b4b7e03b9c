// The rating panel with its five stars, the mail panel, and the title
// screen's button that opens the rating panel.

#include "content/menu/menu_parts.hpp"
#include "game/common/operation_names.hpp"
#include "game/common/refs.hpp"
#include "game/feedback/RatingBar.hpp"

#include <string>

namespace tav::content {

namespace {
using game::bind_operation;
using game::RatingBar;
using game::ref_of;

// Sets how many stars are built, and so how many entries `build_rating` appends to `rating.stars`.
// With five, the tap handler receives values from 0 to 4.
constexpr int star_count = 5;
} // namespace

// Both panels hang under the object that already carries the RatingBar, and each is handed to that
// component by reference once built. The component has to exist beforehand, because the buttons
// made here are bound to operations on it.
void build_rating(World& world, Object& title_screen, RatingBar& rating) {
  Object& root = rating.object();
  set_look(root, look(LookKind::none), Layer::popup);
  Object& panel = make_board(world, &root, "RatingBarpannel", {340.0F, 160.0F, 600.0F, 400.0F},
                             "rating_panel", look(LookKind::popup, "Rate us", Icon::rate), Layer::popup, true)
                      .object();
  panel.set_active(false);
  rating.RatingBarpannel = ref_of(panel);
  make_label(world, &panel, "question", {380.0F, 224.0F, 520.0F, 48.0F}, "Do you like Tavlomir?", 32.0F);
  Object& stars = world.create("stars", &panel);
  for (int i = 0; i < star_count; ++i) {
    // A step of 104 leaves 16 between stars 88 wide. Star 0 starts at x 390 and star 4 at 806,
    // ending at 894, inside the panel's 340..940. A sixth would start at 910 and end at 998, past
    // the edge.
    const UiRect at{390.0F + 104.0F * static_cast<float>(i), 280.0F, 88.0F, 88.0F};
    Object& star = world.create("star_" + std::to_string(i + 1), &stars);
    Image& lit = star.add<Image>();
    lit.rect = at;
    lit.sprite = sprite("star_lit");
    // Unlit, the star is drawn dim under where the lit one shows.
    set_look(star, look(LookKind::icon, {}, Icon::star, ColourRole::muted));
    // Unlit until the stored rating or a tap lights it.
    lit.set_enabled(false);
    Button& tap = star.add<Button>();
    tap.rect = at;
    // The bound value counts from 0 while the object's name counts from 1, so `star_3` passes 2.
    // The lit images are appended in the same loop order, so with a list that starts empty the
    // value is also the star's index in `rating.stars`.
    tap.on_click = bind_operation<&RatingBar::onStarCheck>(rating, std::int32_t{i});
    rating.stars.push_back(ref_of(lit));
  }
  make_button(world, &panel, "confirm", {380.0F, 460.0F, 240.0F, 64.0F},
              bind_operation<&RatingBar::checkmail>(rating), "Rate", Icon::rate, ColourRole::good);
  make_button(world, &panel, "cancel", {660.0F, 460.0F, 240.0F, 64.0F},
              bind_operation<&RatingBar::Cancel>(rating), "Later", Icon::close, ColourRole::muted);

  Object& mail = make_board(world, &root, "MailPannel", {340.0F, 160.0F, 600.0F, 400.0F}, "mail_panel",
                            look(LookKind::popup, "Tell us more", Icon::mail), Layer::popup, true)
                     .object();
  mail.set_active(false);
  rating.MailPannel = ref_of(mail);
  make_label(world, &mail, "question", {380.0F, 260.0F, 520.0F, 48.0F}, "What should we make better?", 30.0F);
  make_button(world, &mail, "send", {380.0F, 460.0F, 240.0F, 64.0F},
              bind_operation<&RatingBar::sendMail>(rating), "Write", Icon::mail, ColourRole::good);
  make_button(world, &mail, "no", {660.0F, 460.0F, 240.0F, 64.0F}, bind_operation<&RatingBar::nomail>(rating),
              "Back", Icon::back, ColourRole::muted);

  // This fills the slot that the title screen's own column leaves free: 24 + 80 * 2 = 184, between
  // share at 104 and more_games at 264. If the column's spacing changes, this rectangle has to
  // follow.
  anchor_to(make_button(world, &title_screen, "rate", {1076.0F, 184.0F, 180.0F, 64.0F},
                        bind_operation<&RatingBar::nomail>(rating), "Rate", Icon::rate)
                .object(),
            Anchor::top_right);
}

} // namespace tav::content
