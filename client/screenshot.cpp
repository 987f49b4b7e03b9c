/*
 * Reads the framebuffer back as RGBA bytes, turns the rows over, forces full alpha and encodes a
 * PNG, with any failure returned as a message.
 */
#include "client/screenshot.hpp"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tav::client {

std::optional<std::string> write_screenshot(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) {
    return "the window has no size to take a picture of";
  }
  const auto row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  // Rows arrive with no padding, matching the buffer's size. The setting stays in force after the
  // call.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom up, a PNG's top down; and the picture is opaque
  // whatever alpha the drawing left.
  std::vector<std::uint8_t> flipped(pixels.size());
  // With a height of 3, row 0 is filled from row 2, and row 1 from itself.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  for (std::size_t i = 3; i < flipped.size(); i += 4) {
    flipped[i] = 255;
  }
  if (stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
    return "cannot write " + file.string();
  }
  return std::nullopt;
}

} // namespace tav::client
