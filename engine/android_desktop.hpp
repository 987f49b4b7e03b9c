#pragma once
// The phone's outward services on a desktop. The share sheet becomes a
// notice with the shared text, which is also put on the clipboard; web and
// mail addresses go to xdg-open. The desktop client supplies the notice and
// the clipboard and plugs these into the process's AndroidServices.

#include "platform/android.hpp"
#include "platform/log.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tav {

/// What the desktop shows and copies; either may be empty.
struct DesktopShell {
  std::function<void(const std::string&)> notice;
  std::function<void(const std::string&)> copy_to_clipboard;
};

/// A chooser handler for HeadlessAndroid: the notice reads the chooser's
/// title and the shared text, and the text goes to the clipboard.
[[nodiscard]] HeadlessAndroid::ChooserHandler desktop_chooser(DesktopShell shell);

/// Opens http, https and mailto addresses with `program` (xdg-open), started
/// with posix_spawnp and an argument vector: the address is one argument and
/// no shell ever reads it. Anything else is refused with a log line.
class XdgUrlOpener final : public UrlOpener {
public:
  explicit XdgUrlOpener(Log& log, std::string program = "xdg-open")
      : log_(&log), program_(std::move(program)) {}
  XdgUrlOpener(const XdgUrlOpener&) = delete;
  XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;
  ~XdgUrlOpener() override;

  bool open(std::string_view address) override;
  /// Waits for every opener still running (tests; the game never waits).
  void wait_for_children();

private:
  void reap_finished();

  Log* log_;
  std::string program_;
  std::vector<pid_t> children_;
};

} // namespace tav
