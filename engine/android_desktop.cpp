/*
 * Turns a chooser's shared text into a clipboard copy and a notice, and starts an outside program
 * for addresses that address_refusal lets through. Started children are kept by pid until they are
 * reaped, which happens without waiting on each open and at destruction.
 */
#include "engine/android_desktop.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ; // NOLINT: POSIX hands the environment over this way

namespace tav {

// The handler owns the shell's callbacks. Copying comes first, so the notice speaks of something
// already done.
HeadlessAndroid::ChooserHandler desktop_chooser(DesktopShell shell) {
  return [shell = std::move(shell)](const SharedText& shared) {
    if (shell.copy_to_clipboard) {
      shell.copy_to_clipboard(shared.text);
    }
    if (shell.notice) {
      shell.notice(shared.title + ": " + shared.text + " (copied to the clipboard)");
    }
  };
}

XdgUrlOpener::~XdgUrlOpener() { reap_finished(); }

bool XdgUrlOpener::open(std::string_view address) {
  reap_finished();
  const std::string text(address);
  if (const std::string refusal = address_refusal(address); !refusal.empty()) {
    log_->line("links: not opening \"" + text + "\": " + refusal);
    return false;
  }
  // The argument vector needs writable char pointers, hence local copies that outlive the spawn
  // call.
  std::string program = program_;
  std::string argument = text;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t child = 0;
#if defined(__EMSCRIPTEN__)
  const int error = ENOSYS; // no programs to start in a browser or under node; the web host opens tabs
#else
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
#endif
  // posix_spawnp returns its error number instead of setting errno. Zero means the child was
  // started, not that the page opened.
  if (error != 0) {
    log_->line("links: could not start " + program_ + " for \"" + text + "\": " + std::strerror(error));
    return false;
  }
  children_.push_back(child);
  return true;
}

void XdgUrlOpener::reap_finished() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    // A result of 0 means still running, so the pid stays. ECHILD means there is no such child
    // left to wait for, so it is dropped too.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

void XdgUrlOpener::wait_for_children() {
  for (const pid_t child : children_) {
    int status = 0;
    // A signal can interrupt the wait, which then has to be taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

} // namespace tav
