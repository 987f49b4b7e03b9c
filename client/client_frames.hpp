#pragma once
// One game frame in the window, for the script protocol and the play loop
// alike: the window's events go into the Input model, the process runs its
// frame (a full-screen ad sending it to the background, host/full_screen_ads),
// the sounds follow, and the frame is drawn (3D view, widgets, the
// controls overlay) and shown.

#include "client/ad_cards.hpp"
#include "client/desktop_services.hpp"
#include "client/help_overlay.hpp"
#include "client/pointer_input.hpp"
#include "client/scene_renderer.hpp"
#include "client/scene_target.hpp"
#include "client/sdl_audio.hpp"
#include "client/widget_painter.hpp"
#include "client/window.hpp"
#include "host/full_screen_ads.hpp"
#include "platform/ui.hpp"
#include "sim/frame_driver.hpp"

namespace tav::client {

class ClientFrames final : public sim::FrameDriver {
public:
  ClientFrames(Window& window, SdlAudioOutput& audio) : window_(window), audio_(audio) {}

  /// Events, one frame, drawing and showing it.
  void run_frame(Process& process) override;

  /// Takes the window's events: input for the game, or requests of the program.
  void pump_events(Process& process);
  /// One game frame with what is held set for it.
  void step(Process& process);
  /// Draws the latest state into the back buffer.
  void draw(Process& process);
  void present() { window_.swap(); }

  /// The window closed, or the game ended itself.
  [[nodiscard]] bool quit_requested(const Process& process) const {
    return quit_ || process.quit_requested();
  }
  /// The share of the drawable's width and height the 3D scene is drawn at
  /// (0 to 1, stretched to fill it); the widgets keep the full resolution.
  void set_scene_scale(float scale) { scene_scale_ = scale > 0.0F && scale < 1.0F ? scale : 1.0F; }
  /// Shows or hides the controls overlay, as F1 does.
  void show_controls(bool shown) { help_ = shown; }
  /// Draws the notices of `services` over each frame from now on.
  void show_notices_of(DesktopServices& services) { services_ = &services; }

private:
  Window& window_;
  SdlAudioOutput& audio_;
  SceneRenderer renderer_;
  SceneTarget scene_target_;
  float scene_scale_ = 1.0F;
  PointerInput input_;
  AdCards ads_;
  host::FullScreenAdsAway ads_away_;
  WidgetPaintKept painted_;
  HelpOverlay help_overlay_;
  DesktopServices* services_ = nullptr;
  bool help_ = false;
  bool quit_ = false;
};

} // namespace tav::client
