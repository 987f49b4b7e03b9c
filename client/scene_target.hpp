#pragma once
// Where the 3D scene is drawn when it is drawn coarser than the canvas: a
// framebuffer of the scaled size, stretched onto the canvas afterwards, so
// the widgets drawn over it keep the canvas's full resolution.

#include <epoxy/gl.h>

namespace tav::client {

class SceneTarget {
public:
  SceneTarget() = default;
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;
  ~SceneTarget();

  /// Binds a framebuffer of `width` x `height` (made or remade as needed).
  void bind(int width, int height);
  /// Stretches it onto the window's framebuffer of `width` x `height`, which is bound after.
  void show(int width, int height) const;
  [[nodiscard]] GLuint framebuffer() const { return framebuffer_; }

private:
  void release();

  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

} // namespace tav::client
