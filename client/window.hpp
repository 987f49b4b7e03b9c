#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context and Dear ImGui on
// its SDL2 and OpenGL3 backends. One per run; it owns SDL, the context and
// ImGui's context and takes them down in reverse order.

#include <string>

struct SDL_Window;
struct ImFont;

namespace tav::client {

struct WindowOptions {
  bool fullscreen = false; ///< the desktop's own mode
  /// The whole screen, whatever its shape, for pictures and timings; else
  /// 16:9 within a share of it, so the window fits on any desktop.
  bool fill_screen = false;
  bool vsync = true;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

/// The share of the desktop a window opens on.
inline constexpr float desktop_share = 0.8F;
/// Used where the desktop's size cannot be read.
inline constexpr WindowSize reference_window{1280, 720};

/// The largest 16:9 size within `share` of a desktop of `desktop` pixels;
/// the reference size for a desktop of no size.
[[nodiscard]] WindowSize window_size_within(WindowSize desktop, float share);

class Window {
public:
  /// Throws std::runtime_error with SDL's reason when no window or context can be made.
  explicit Window(const WindowOptions& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  [[nodiscard]] SDL_Window* sdl() const { return window_; }
  /// The drawable size in pixels (larger than the window size on high-density screens).
  [[nodiscard]] int pixel_width() const;
  [[nodiscard]] int pixel_height() const;
  /// The label font, made large so scaled-down text stays sharp; ImGui's own when no TrueType font is found.
  [[nodiscard]] ImFont* label_font() const { return label_font_; }

  void begin_ui_frame();
  void end_ui_frame();
  void swap();

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  ImFont* label_font_ = nullptr;
  bool imgui_sdl_ = false;
  bool imgui_gl_ = false;
};

} // namespace tav::client
