/*
 * Answers two kinds of question from fixed tables: which colours a role has, and what a named
 * sprite looks like. A sprite name is searched for in the sprite table, and the row found is
 * copied into an Appearance that make_sprite receives with the name and tint. The row carries a
 * role, not a colour, so the colours come separately through theme_colour and theme_ink. The last
 * two functions write to an object's Look component, adding it on first use, and each leaves the
 * other's fields alone.
 */
#include "content/looks.hpp"

#include "platform/object.hpp"
#include "platform/ui.hpp"

#include <array>

namespace tav::content {

namespace {
struct RoleColours {
  Color board;
  Color ink;
};

// Dark ink goes with the light orange, yellow and gold boards, white ink with the others, so words
// stay readable.
constexpr Color white_ink{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color dark_ink{0.1F, 0.08F, 0.05F, 1.0F};

// By ColourRole's order.
constexpr std::array<RoleColours, colour_role_count> theme{{
    {{0.11F, 0.14F, 0.23F, 0.94F}, white_ink}, // plain
    {{0.16F, 0.44F, 0.86F, 0.96F}, white_ink}, // primary
    {{0.96F, 0.58F, 0.12F, 0.96F}, dark_ink},  // accent
    {{0.17F, 0.62F, 0.3F, 0.96F}, white_ink},  // good
    {{0.8F, 0.18F, 0.16F, 0.96F}, white_ink},  // bad
    {{0.98F, 0.78F, 0.12F, 0.96F}, dark_ink},  // warning
    {{0.42F, 0.44F, 0.5F, 0.92F}, white_ink},  // muted
    {{0.05F, 0.07F, 0.12F, 0.78F}, white_ink}, // dark
    {{1.0F, 0.8F, 0.12F, 1.0F}, dark_ink},     // gold
    {{0.1F, 0.22F, 0.48F, 1.0F}, white_ink},   // sky
}};

// The text is a view of a literal, which lets the table be constexpr; sprite() makes the owned
// copy.
struct SpriteLook {
  std::string_view name;
  LookKind kind;
  Icon icon;
  ColourRole role;
  std::string_view text;
  // 0 in the "off" row of a pair, 1 in every other row.
  float amount;
};

// Every sprite a scene shows or the game switches, and what it looks like.
// Faces go from happiest (0) to unhappiest (5).
constexpr std::array sprite_looks{
    SpriteLook{"switch_on", LookKind::toggle, Icon::none, ColourRole::good, "On", 1.0F},
    SpriteLook{"switch_off", LookKind::toggle, Icon::none, ColourRole::muted, "Off", 0.0F},
    SpriteLook{"arrows_on", LookKind::icon, Icon::arrows, ColourRole::good, "Arrows", 1.0F},
    SpriteLook{"arrows_off", LookKind::icon, Icon::arrows, ColourRole::muted, "Arrows", 0.0F},
    SpriteLook{"tilt_on", LookKind::icon, Icon::tilt, ColourRole::good, "Tilt", 1.0F},
    SpriteLook{"tilt_off", LookKind::icon, Icon::tilt, ColourRole::muted, "Tilt", 0.0F},
    SpriteLook{"north_up_on", LookKind::toggle, Icon::none, ColourRole::good, "North up", 1.0F},
    SpriteLook{"north_up_off", LookKind::toggle, Icon::none, ColourRole::muted, "North up", 0.0F},
    SpriteLook{"heading_up_on", LookKind::toggle, Icon::none, ColourRole::good, "Heading up", 1.0F},
    SpriteLook{"heading_up_off", LookKind::toggle, Icon::none, ColourRole::muted, "Heading up", 0.0F},
    SpriteLook{"face_0", LookKind::icon, Icon::happy, ColourRole::good, {}, 1.0F},
    SpriteLook{"face_1", LookKind::icon, Icon::happy, ColourRole::gold, {}, 1.0F},
    SpriteLook{"face_2", LookKind::icon, Icon::content, ColourRole::gold, {}, 1.0F},
    SpriteLook{"face_3", LookKind::icon, Icon::content, ColourRole::accent, {}, 1.0F},
    SpriteLook{"face_4", LookKind::icon, Icon::sad, ColourRole::accent, {}, 1.0F},
    SpriteLook{"face_5", LookKind::icon, Icon::sad, ColourRole::bad, {}, 1.0F},
    SpriteLook{"star_lit", LookKind::icon, Icon::star, ColourRole::gold, {}, 1.0F},
    SpriteLook{"lock", LookKind::icon, Icon::lock, ColourRole::gold, {}, 1.0F},
    SpriteLook{"status_locked", LookKind::banner, Icon::lock, ColourRole::bad, "Locked", 1.0F},
    SpriteLook{"purchase_stamp", LookKind::banner, Icon::check, ColourRole::good, "Yours", 1.0F},
    SpriteLook{"loading_screen", LookKind::image, Icon::none, ColourRole::sky, "TAVLOMIR", 1.0F},
    SpriteLook{"loading_bar", LookKind::bar, Icon::none, ColourRole::good, {}, 1.0F},
    SpriteLook{"loader", LookKind::panel, Icon::none, ColourRole::dark, {}, 1.0F},
    SpriteLook{"loader_bar", LookKind::bar, Icon::none, ColourRole::good, {}, 1.0F},
    SpriteLook{"progress_bar", LookKind::bar, Icon::none, ColourRole::gold, {}, 1.0F},
    SpriteLook{"gauge_segment", LookKind::bar, Icon::none, ColourRole::accent, {}, 1.0F},
    SpriteLook{"loading_ring", LookKind::gauge, Icon::clock, ColourRole::accent, {}, 1.0F},
    SpriteLook{"engine_1", LookKind::icon, Icon::engine, ColourRole::muted, {}, 1.0F},
    SpriteLook{"engine_2", LookKind::icon, Icon::engine, ColourRole::plain, {}, 1.0F},
    SpriteLook{"engine_3", LookKind::icon, Icon::engine, ColourRole::primary, {}, 1.0F},
    SpriteLook{"engine_4", LookKind::icon, Icon::engine, ColourRole::accent, {}, 1.0F},
    SpriteLook{"engine_5", LookKind::icon, Icon::engine, ColourRole::gold, {}, 1.0F},
    SpriteLook{"home", LookKind::icon, Icon::check, ColourRole::good, {}, 1.0F},
    SpriteLook{"indicator", LookKind::icon, Icon::seat, ColourRole::bad, {}, 1.0F},
};

// Exact, case-sensitive search from the top: a second row with the same name would never be
// reached. The pointer is into a constant table, so it stays valid.
const SpriteLook* listed(std::string_view name) {
  for (const SpriteLook& row : sprite_looks) {
    if (row.name == name) {
      return &row;
    }
  }
  return nullptr;
}
} // namespace

// The role's value is the row index, so a role of value 2 gets the third row, orange under dark
// ink. Rows must move with the enum; at() throws for a value past the end.
Color theme_colour(ColourRole role) { return theme.at(static_cast<std::size_t>(role)).board; }
Color theme_ink(ColourRole role) { return theme.at(static_cast<std::size_t>(role)).ink; }

SpriteRef sprite(std::string_view name, Color tint) {
  const SpriteLook* row = listed(name);
  if (row == nullptr) {
    return make_sprite(std::string(name), Appearance{}, tint);
  }
  // Appearance takes text before icon and role, unlike the row's own order. "tilt_off" becomes an
  // icon look with "Tilt", the tilt icon, the muted role and amount 0.
  return make_sprite(std::string(name),
                     Appearance{row->kind, std::string(row->text), row->icon, row->role, row->amount}, tint);
}

// Layer and modal are overwritten on every call, so restyling a modal overlay with the defaults
// puts it back on the screen layer and makes it non-modal.
Look& set_look(Object& object, Appearance appearance, Layer layer, bool modal) {
  Look* look = object.get<Look>();
  if (look == nullptr) {
    look = &object.add<Look>();
  }
  // The anchor is left out on purpose here: the title screen's stand-by buttons are anchored first
  // and restyled afterwards, and must keep their corner.
  look->look = std::move(appearance);
  look->layer = layer;
  look->modal = modal;
  return *look;
}

// Only the anchor changes, so this may run before or after set_look with the same result.
Look& anchor_to(Object& object, Anchor anchor) {
  Look* look = object.get<Look>();
  if (look == nullptr) {
    look = &object.add<Look>();
  }
  look->anchor = anchor;
  return *look;
}

} // namespace tav::content
