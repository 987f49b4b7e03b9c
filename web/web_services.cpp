#include "web/web_services.hpp"

#include <emscripten.h>

#include <string>

namespace tav::web {

namespace {
// JavaScript, which clang-format would take for C++:
// clang-format off
// noopener: the new tab gets no handle on the game's page.
EM_JS(void, open_in_new_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener,noreferrer"); });

// The share sheet wants the player's touch: the frame that handles the tap
// runs within the browser's grace period after it.
EM_JS(int, browser_share, (const char* title, const char* text), {
  if (typeof navigator === "undefined" || !navigator.share) {
    return 0;
  }
  navigator.share({title : UTF8ToString(title), text : UTF8ToString(text)}).catch(function(error) {
    console.log("share: " + error);
  });
  return 1;
});

EM_JS(void, copy_to_clipboard, (const char* text), {
  if (typeof navigator !== "undefined" && navigator.clipboard) {
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(error) {
      console.log("clipboard: " + error);
    });
  }
});
// clang-format on
} // namespace

bool TabUrlOpener::open(std::string_view address) {
  const std::string text(address);
  if (!openable_address(address)) {
    log_->line("links: not opening \"" + text + "\": only http, https and mailto addresses are opened");
    return false;
  }
  open_in_new_tab(text.c_str());
  return true;
}

WebServices::WebServices(Process& process, client::DesktopServices& /*desktop*/) : opener_(process.log()) {
  process.android().set_urls(opener_);
  auto& bridge = process.android().headless_bridge();
  bridge.set_chooser_handler([notice = bridge.chooser_handler()](const SharedText& shared) {
    const std::string& title = shared.subject.empty() ? shared.title : shared.subject;
    if (browser_share(title.c_str(), shared.text.c_str()) != 0) {
      return;
    }
    copy_to_clipboard(shared.text.c_str());
    if (notice) {
      notice(shared);
    }
  });
}

} // namespace tav::web
