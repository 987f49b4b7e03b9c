#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context and Dear ImGui on
// its SDL2 and OpenGL3 backends. One per run; it owns SDL, the context and
// ImGui's context and takes them down in reverse order.

#include <string>

struct SDL_Window;
struct ImFont;

namespace tav::client {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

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
