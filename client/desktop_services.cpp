/*
 * Connects the process's link and share hooks to the desktop, and keeps a single timed notice. The
 * constructor installs the handlers; a share or an outside caller then sets the text, and
 * paint_notice draws it each frame until its time runs out.
 */
#include "client/desktop_services.hpp"

#include <SDL.h>
#include <imgui.h>

namespace tav::client {

namespace {
constexpr std::chrono::seconds notice_shown_for{6};
// The window's font is made large for the labels (window.cpp); a notice reads at this size.
constexpr float notice_font_pixels = 22.0F;
} // namespace

DesktopServices::DesktopServices(Process& process) : opener_(process.log()) {
  Process* p = &process;
  process.android().set_urls(opener_);
  // These handlers run after the constructor has returned and hold plain pointers to this object
  // and the process, so neither may move or go away while they can be called.
  process.android().headless_bridge().set_chooser_handler(desktop_chooser(DesktopShell{
      [this](const std::string& text) { show_notice(text); },
      [p](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
          p->log().line(std::string("client: the shared text was not copied: ") + SDL_GetError());
        }
      }}));
}

// A newer notice replaces the current one and starts the six seconds afresh; nothing queues.
void DesktopServices::show_notice(const std::string& text) {
  notice_ = text;
  notice_until_ = clock::now() + notice_shown_for;
}

void DesktopServices::paint_notice() {
  if (notice_.empty() || clock::now() > notice_until_) {
    return;
  }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The pivot (0.5, 0) centres the window across the screen and lets longer text grow downwards.
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y * 0.08F), ImGuiCond_Always, ImVec2(0.5F, 0.0F));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(display.x * 0.8F, display.y * 0.5F));
  ImGui::SetNextWindowBgAlpha(0.9F);
  ImGui::Begin("Shared", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav);
  ImGui::SetWindowFontScale(notice_font_pixels / ImGui::GetFont()->FontSize);
  ImGui::PushTextWrapPos(display.x * 0.75F);
  ImGui::TextUnformatted(notice_.c_str());
  ImGui::PopTextWrapPos();
  ImGui::End();
}

} // namespace tav::client
