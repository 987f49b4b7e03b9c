#pragma once
// How finely the 3D scene is drawn, from how long frames take: the share of
// the canvas's pixels the scene gets (the widgets are always drawn at the
// canvas's own), lowered while frames run over their budget and raised again
// when there is room. Pure arithmetic on frame intervals, so it is the same
// in the browser, where it runs, and in its tests.

namespace tav::client {

class DynamicResolution {
public:
  /// The interval the frames should keep to: one refresh at 60 Hz.
  static constexpr double budget_ms = 1000.0 / 60.0;

  /// `lowest`: the smallest share it may go to, 0 to 1.
  explicit DynamicResolution(float lowest = 0.5F) { set_lowest(lowest); }
  void set_lowest(float lowest);
  /// The share of the canvas's width and height the scene is drawn at.
  [[nodiscard]] float scale() const { return scale_; }
  /// One frame's interval (from the one before to this one), in ms.
  void frame_took(double ms);

private:
  float lowest_ = 0.5F;
  float scale_ = 1.0F;
  int long_ = 0;  ///< long frames less short ones, since the last change
  int short_ = 0; ///< frames in a row with room to spare
};

} // namespace tav::client
