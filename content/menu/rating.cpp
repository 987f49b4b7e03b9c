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

constexpr int star_count = 5;
} // namespace

void build_rating(World& world, Object& title_screen, RatingBar& rating) {
  Object& root = rating.object();
  Object& panel =
      make_panel(world, &root, "RatingBarpannel", {340.0F, 160.0F, 600.0F, 400.0F}, "rating_panel").object();
  panel.set_active(false);
  rating.RatingBarpannel = ref_of(panel);
  make_label(world, &panel, "question", {380.0F, 190.0F, 520.0F, 48.0F}, "Do you like Tavlomir?", 32.0F);
  Object& stars = world.create("stars", &panel);
  for (int i = 0; i < star_count; ++i) {
    const UiRect at{390.0F + 104.0F * static_cast<float>(i), 280.0F, 88.0F, 88.0F};
    Object& star = world.create("star_" + std::to_string(i + 1), &stars);
    Image& lit = star.add<Image>();
    lit.rect = at;
    lit.sprite = make_sprite("star_lit");
    // Unlit until the stored rating or a tap lights it.
    lit.set_enabled(false);
    Button& tap = star.add<Button>();
    tap.rect = at;
    tap.on_click = bind_operation<&RatingBar::onStarCheck>(rating, std::int32_t{i});
    rating.stars.push_back(ref_of(lit));
  }
  make_button(world, &panel, "confirm", {380.0F, 460.0F, 240.0F, 64.0F},
              bind_operation<&RatingBar::checkmail>(rating), "Rate");
  make_button(world, &panel, "cancel", {660.0F, 460.0F, 240.0F, 64.0F},
              bind_operation<&RatingBar::Cancel>(rating), "Later");

  Object& mail =
      make_panel(world, &root, "MailPannel", {340.0F, 160.0F, 600.0F, 400.0F}, "mail_panel").object();
  mail.set_active(false);
  rating.MailPannel = ref_of(mail);
  make_label(world, &mail, "question", {380.0F, 190.0F, 520.0F, 48.0F}, "Tell us what to make better?",
             32.0F);
  make_button(world, &mail, "send", {380.0F, 460.0F, 240.0F, 64.0F},
              bind_operation<&RatingBar::sendMail>(rating), "Write");
  make_button(world, &mail, "no", {660.0F, 460.0F, 240.0F, 64.0F}, bind_operation<&RatingBar::nomail>(rating),
              "Back");

  make_button(world, &title_screen, "rate", {1180.0F, 288.0F, 76.0F, 76.0F},
              bind_operation<&RatingBar::nomail>(rating), "Rate");
}

} // namespace tav::content
