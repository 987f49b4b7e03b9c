#pragma once
// Scenes by build index and by name. A load asked for during a frame takes
// effect at the start of the next one, so no frame ever sees half a scene.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class Process;

using SceneBuilder = std::function<void(Process&)>;

class SceneManager {
public:
  /// Registers the scene with build index `index` (0, 1, 2 ... in order).
  void add(int index, std::string name, SceneBuilder builder);

  /// Asks for a load at the start of the next frame; false for an unknown scene.
  bool load(int index);
  bool load(std::string_view name);

  /// -1 until the first scene has loaded.
  [[nodiscard]] int active_index() const { return active_; }
  [[nodiscard]] std::string_view active_name() const;
  [[nodiscard]] std::optional<int> pending() const { return pending_; }
  [[nodiscard]] std::optional<int> index_of(std::string_view name) const;
  [[nodiscard]] std::size_t count() const { return scenes_.size(); }

  /// Frame step 1: unloads the old scene, builds the new one and runs every
  /// creation step. True when a scene was loaded.
  bool apply_pending(Process& process);

private:
  struct Scene {
    int index;
    std::string name;
    SceneBuilder builder;
  };
  [[nodiscard]] const Scene* find(int index) const;

  std::vector<Scene> scenes_;
  std::optional<int> pending_;
  int active_ = -1;
};

} // namespace tav
