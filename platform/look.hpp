#pragma once
// What a widget looks like, as the scene declares it: a kind the client knows
// how to draw, the words and the icon on it, and a colour role from the one
// theme. Sprites carry one too, so a picture the game switches (a switch, a
// face, a lock) is drawn from its look and never from its name. The names of
// the values and the field list are in platform/ui.hpp.

#include <cstdint>
#include <string>

namespace tav {

enum class LookKind : std::uint8_t {
  none,   ///< drawn by nothing: state the game keeps in a widget
  button, ///< a board with its icon and words centred
  panel,  ///< a board with a title bar
  label,  ///< words only
  icon,   ///< one icon, tinted by its role
  image,  ///< a picture filling its rect, its words as a large title
  gauge,  ///< a dial from empty to full, its icon beside the needle's hub
  bar,    ///< a track filled from the left by the widget's progress
  toggle, ///< a switch, on while the look's amount is above a half
  slider, ///< a track with a knob at the value
  popup,  ///< a panel that asks something of the player before the game goes on
  screen, ///< a whole menu page: the 3D scene shows through, darkened at the edges
  shade,  ///< darkens everything beneath it
  banner, ///< a warning strip: icon and words on the role's colour
  sign,   ///< a round road sign with the widget's words in it
  count,  ///< not a value: how many there are, for the name table's check
};
inline constexpr int look_kind_count = static_cast<int>(LookKind::count);

enum class Icon : std::uint8_t {
  none,
  play,
  pause,
  restart,
  next,
  menu,
  close,
  settings,
  share,
  rate,
  quit,
  help,
  back,
  left,
  right,
  star,
  clock,
  fuel,
  money,
  fine,
  seat,
  deliveries,
  rank,
  lock,
  warning,
  speed,
  video,
  web,
  sound,
  music,
  arrows,
  tilt,
  happy,
  content,
  sad,
  check,
  mail,
  car,
  engine,
  road,
  sun,
  moon,
  evening,
  rain,
  snow,
  fog,
  trophy,
  count, ///< not a value: how many there are, for the name table's check
};
inline constexpr int icon_count = static_cast<int>(Icon::count);

/// Colour roles of the theme; the colours themselves are in one table in content/.
enum class ColourRole : std::uint8_t {
  plain,
  primary,
  accent,
  good,
  bad,
  warning,
  muted,
  dark,
  gold,
  sky,
  count
};
inline constexpr int colour_role_count = static_cast<int>(ColourRole::count);

/// Top-level objects are drawn in this order, the last on top, whatever
/// order the scene made them in.
enum class Layer : std::uint8_t { screen, hud, controls, overlay, popup, loading, notice, count };
inline constexpr int layer_count = static_cast<int>(Layer::count);

/// The edge or corner of the screen a widget holds to as the screen's shape
/// changes; `inherit` takes the nearest ancestor's, and a widget with none
/// is centred. `fill` holds each edge of the rect to the screen's own edge,
/// for a backdrop that covers any screen; what stands on it is centred.
enum class Anchor : std::uint8_t {
  inherit,
  centre,
  top,
  bottom,
  left,
  right,
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  fill,
  count, ///< not a value: how many there are, for the name table's check
};
inline constexpr int anchor_count = static_cast<int>(Anchor::count);

struct Appearance {
  LookKind kind = LookKind::none;
  std::string text; ///< a title, a caption or a banner's words; a widget's own Text wins where it has one
  Icon icon = Icon::none;
  ColourRole role = ColourRole::plain;
  float amount = 1.0F; ///< a fixed reading: a switch's 0 or 1
  /// Listed in platform/ui.hpp, where the field machinery is.
  static constexpr auto fields();
};

} // namespace tav
