#pragma once
// The phone's outward services in a browser: web and mail addresses open in
// a new tab (http, https and mailto only, as on the desktop), and the share
// chooser becomes the browser's share sheet where it has one; where it has
// none, the desktop's notice shows the text, which also goes to the clipboard.

#include "client/desktop_services.hpp"
#include "platform/android.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

#include <string_view>

namespace tav::web {

class TabUrlOpener final : public UrlOpener {
public:
  explicit TabUrlOpener(Log& log) : log_(&log) {}
  bool open(std::string_view address) override;

private:
  Log* log_;
};

class WebServices {
public:
  /// Plugs the opener and the share sheet into `process` over what `desktop`
  /// plugged in. Both must outlive the process.
  WebServices(Process& process, client::DesktopServices& desktop);
  WebServices(const WebServices&) = delete;
  WebServices& operator=(const WebServices&) = delete;

private:
  TabUrlOpener opener_;
};

} // namespace tav::web
