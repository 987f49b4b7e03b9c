#include "client/window.hpp"

#include "client/fonts.hpp"
#include "client/gl_profile.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tav::client {

namespace {
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

constexpr int aspect_w = 16;
constexpr int aspect_h = 9;

/// Mesa's software renderer takes large blocks for each frame's bins and
/// vertices and frees them at its end. By default the C library hands such
/// memory back to the system at once, and the next frame faults fresh zeroed
/// pages in again: at 1280x720 that was some 2 ms of every frame. Kept, the
/// memory is reused; what the game itself holds is unchanged.
void keep_freed_memory() {
#if defined(__GLIBC__)
  constexpr int mmap_from = 32 << 20;  // blocks this large or larger are mapped apart
  constexpr int trim_from = 256 << 20; // a free top of the heap this large goes back
  constexpr int top_pad = 64 << 20;    // taken with each growth, kept at each trim
  mallopt(M_MMAP_THRESHOLD, mmap_from);
  mallopt(M_TRIM_THRESHOLD, trim_from);
  mallopt(M_TOP_PAD, top_pad);
#endif
}

WindowSize desktop_size() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
    return {};
  }
  return {mode.w, mode.h};
}
} // namespace

WindowSize window_size_within(WindowSize desktop, float share) {
  if (desktop.width <= 0 || desktop.height <= 0) {
    return reference_window;
  }
  const auto room_w = static_cast<int>(static_cast<float>(desktop.width) * share);
  const auto room_h = static_cast<int>(static_cast<float>(desktop.height) * share);
  const int unit = std::min(room_w / aspect_w, room_h / aspect_h);
  return unit > 0 ? WindowSize{unit * aspect_w, unit * aspect_h} : WindowSize{room_w, room_h};
}

Window::Window(const WindowOptions& options) {
  keep_freed_memory();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fail("cannot start SDL video");
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl_profile::major_version);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl_profile::minor_version);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gl_profile::profile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const WindowSize desktop = desktop_size();
  WindowSize size = window_size_within(desktop, desktop_share);
  // The widgets hold to the window's edges, so a picture or a timing may take
  // the whole screen whatever its shape.
  if (options.fill_screen && desktop.width > 0) {
    size = desktop;
  }
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Without a window manager the window keeps the size it was made with:
    // made at the desktop's, it draws for the size it has.
    if (desktop.width > 0) {
      size = desktop;
    }
  }
  window_ = SDL_CreateWindow("Tavlomir", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (window_ == nullptr) {
    SDL_Quit();
    fail("cannot open a window");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    SDL_DestroyWindow(window_);
    SDL_Quit();
    fail(std::string("cannot make an ") + gl_profile::name + " context");
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr; // nothing of the window layout is worth a file
  ImGui::StyleColorsDark();
  label_font_ = load_game_font(*io.Fonts);
  imgui_sdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  imgui_gl_ = ImGui_ImplOpenGL3_Init(gl_profile::glsl_version);
}

Window::~Window() {
  if (imgui_gl_) {
    ImGui_ImplOpenGL3_Shutdown();
  }
  if (imgui_sdl_) {
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

int Window::pixel_width() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::pixel_height() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

void Window::begin_ui_frame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::end_ui_frame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

} // namespace tav::client
