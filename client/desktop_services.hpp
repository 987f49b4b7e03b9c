#pragma once
// The phone's outward services on the desktop, plugged into a process: web
// and mail addresses go to xdg-open, and a share sheet becomes a notice in
// the window with the shared text copied to the clipboard. The notice shows
// for a few seconds of wall time, drawn over everything else.

#include "engine/android_desktop.hpp"
#include "platform/process.hpp"

#include <chrono>
#include <string>

namespace tav::client {

class DesktopServices {
public:
  /// Plugs the opener and the chooser into `process`. The services must
  /// outlive it: the process holds the opener by reference.
  explicit DesktopServices(Process& process);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  /// Shows `text` over the window for a few seconds (a share, progress moved aside or not saved).
  void show_notice(const std::string& text);
  /// The notice, while it is due; call between ImGui's frame start and end.
  void paint_notice();
  [[nodiscard]] const std::string& notice() const { return notice_; }

private:
  using clock = std::chrono::steady_clock;
  XdgUrlOpener opener_;
  std::string notice_;
  clock::time_point notice_until_{};
};

} // namespace tav::client
