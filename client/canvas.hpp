#pragma once
// The 1280x720 reference canvas fitted whole inside a window of any size:
// scaled to fit and centred, with bars on the sides or at the top and
// bottom. Only what must show the canvas whole uses it (the ad cards); the
// widgets hold to the screen's edges by their anchors (platform/ui.hpp).

#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace tav::client {

using CanvasFit = Placement;

/// How the canvas fits a window of `width` by `height` pixels; a window of no
/// size keeps scale 1 so nothing divides by zero.
[[nodiscard]] CanvasFit fit_canvas(float width, float height);

} // namespace tav::client
