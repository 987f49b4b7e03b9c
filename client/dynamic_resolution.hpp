#pragma once
// How finely a frame is drawn, from how long frames take, in two densities
// of pixels per CSS pixel: the canvas's (the widgets are drawn at it) and the
// 3D scene's (drawn into a share of the canvas and stretched over it). While
// frames run over their budget the scene goes coarser first, down to one of
// its pixels per two CSS pixels; then the canvas, down to one pixel per CSS
// pixel, the scene held at its coarsest. With room again, the canvas rises
// first, back to the device's ratio (at most 2), then the scene, up to the
// canvas's. So a phone at ratio 3 that runs long ends drawing what one at
// ratio 1 would. Pure arithmetic on frame intervals, so it is the same in the
// browser, where it runs, and in its tests.

namespace tav::client {

class DynamicResolution {
public:
  /// The interval the frames should keep to: one refresh at 60 Hz.
  static constexpr double budget_ms = 1000.0 / 60.0;
  /// The finest canvas: a phone at ratio 3 would draw 2.25 times the pixels
  /// of ratio 2 for a picture few can tell apart.
  static constexpr float finest_canvas = 2.0F;
  /// The coarsest scene, in its pixels per CSS pixel.
  static constexpr float coarsest_scene = 0.5F;

  /// `device_ratio`: the screen's device pixels per CSS pixel.
  explicit DynamicResolution(float device_ratio = 1.0F) { set_device_ratio(device_ratio); }
  /// The screen's ratio, as the browser reports it (it changes when the
  /// window moves to another screen or the page is zoomed): a new one
  /// starts again from the finest drawing it allows.
  void set_device_ratio(float device_ratio);
  /// The canvas's pixels per CSS pixel.
  [[nodiscard]] float canvas_ratio() const { return canvas_; }
  /// The share of the canvas's width and height the scene is drawn at.
  [[nodiscard]] float scale() const { return scene_ / canvas_; }
  /// One frame's interval (from the one before to this one), in ms.
  void frame_took(double ms);

private:
  void lower();
  void raise();

  float device_ = 0.0F; ///< none until the first set_device_ratio
  float canvas_ = 1.0F; ///< from min(device, 1) to min(device, finest_canvas)
  float scene_ = 1.0F;  ///< from min(canvas, coarsest_scene) to canvas_
  int long_ = 0;        ///< long frames less short ones, since the last change
  int short_ = 0;       ///< frames in a row with room to spare
};

} // namespace tav::client
