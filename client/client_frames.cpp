#include "client/client_frames.hpp"

#include "client/widget_painter.hpp"

#include <SDL.h>
#include <algorithm>
#include <imgui.h>
#include <imgui_impl_sdl.h>

namespace tav::client {

namespace {
bool is_release(const SDL_Event& event) {
  return event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP;
}

bool takes_input_from(const SDL_Event& event) {
  switch (event.type) {
  case SDL_KEYDOWN:
  case SDL_KEYUP:
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
  case SDL_MOUSEMOTION:
  case SDL_MOUSEWHEEL:
  case SDL_FINGERDOWN:
  case SDL_FINGERUP:
  case SDL_FINGERMOTION:
    return true;
  default:
    return false;
  }
}

} // namespace

void ClientFrames::pump_events(Process& process) {
  // SDL's mouse and finger positions are in window units, not drawable pixels.
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_.sdl(), &w, &h);
  const CanvasFit fit = fit_canvas(static_cast<float>(w), static_cast<float>(h));
  // The widgets are placed on the window as it is now, by the game's hit
  // tests and by the painter alike.
  process.input().screen = Vec2{static_cast<float>(w), static_cast<float>(h)};
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (AdCards::modal(process) && takes_input_from(event)) {
      ads_.handle(event, process, fit);
      if (!is_release(event)) {
        continue; // the ad takes the press; a release still lets go of what was held
      }
    }
    switch (input_.handle(event, process)) {
    case WindowRequest::none:
      break;
    case WindowRequest::quit:
      quit_ = true;
      break;
    case WindowRequest::toggle_help:
      help_ = !help_;
      break;
    case WindowRequest::pause:
      // As a phone does when the player leaves the game and comes back: the
      // level opens its pause panel.
      process.send_to_background(true);
      process.send_to_background(false);
      break;
    }
  }
}

void ClientFrames::step(Process& process) {
  input_.before_frame(process);
  ads_away_.before_frame(process);
  process.frame();
  ads_away_.after_frame(process);
  audio_.sync(process.world());
}

void ClientFrames::draw(Process& process) {
  const int width = window_.pixel_width();
  const int height = window_.pixel_height();
  const int scene_width = std::max(1, static_cast<int>(static_cast<float>(width) * scene_scale_));
  const int scene_height = std::max(1, static_cast<int>(static_cast<float>(height) * scene_scale_));
  if (scene_width < width || scene_height < height) {
    scene_target_.bind(scene_width, scene_height);
    renderer_.draw(process, scene_width, scene_height);
    scene_target_.show(width, height);
  } else {
    renderer_.draw(process, width, height);
  }
  window_.begin_ui_frame();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  paint_widgets(process.world(), process.input().screen, *ImGui::GetBackgroundDrawList(),
                window_.label_font(), painted_, nullptr, &input_.keys());
  ads_.paint(process, fit_canvas(display.x, display.y), *ImGui::GetForegroundDrawList(),
             window_.label_font());
  if (help_) {
    help_overlay_.paint(*ImGui::GetForegroundDrawList(), window_.label_font(), process.input().screen);
  }
  if (services_ != nullptr) {
    services_->paint_notice();
  }
  window_.end_ui_frame();
}

void ClientFrames::run_frame(Process& process) {
  pump_events(process);
  step(process);
  draw(process);
  present();
}

} // namespace tav::client
