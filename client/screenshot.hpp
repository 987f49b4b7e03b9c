#pragma once
// The picture in the window's back buffer as a PNG file.

#include <filesystem>
#include <optional>
#include <string>

namespace tav::client {

/// Reads `width` by `height` pixels of the framebuffer just drawn and writes
/// them to `file`. Returns why it could not, or nothing when it did.
[[nodiscard]] std::optional<std::string> write_screenshot(const std::filesystem::path& file, int width,
                                                          int height);

} // namespace tav::client
