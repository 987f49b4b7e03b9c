/*
 * Keeps the registered scenes and changes between them in two steps. Loading only notes the wanted
 * index, and apply_pending later unloads the old scene and runs the new builder, so a caller
 * inside the running scene keeps its objects until then.
 */
#include "platform/scenes.hpp"

#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <exception>

namespace tav {

void SceneManager::add(int index, std::string name, SceneBuilder builder) {
  scenes_.push_back(Scene{index, std::move(name), std::move(builder)});
}

// Searches in the order of adding, so the first of two scenes with one index wins. The pointer
// leads into scenes_, which add() may move.
const SceneManager::Scene* SceneManager::find(int index) const {
  for (const Scene& scene : scenes_) {
    if (scene.index == index) {
      return &scene;
    }
  }
  return nullptr;
}

std::optional<int> SceneManager::index_of(std::string_view name) const {
  for (const Scene& scene : scenes_) {
    if (scene.name == name) {
      return scene.index;
    }
  }
  return std::nullopt;
}

bool SceneManager::load(int index) {
  if (find(index) == nullptr) {
    return false;
  }
  pending_ = index;
  return true;
}

bool SceneManager::load(std::string_view name) {
  const auto index = index_of(name);
  return index && load(*index);
}

std::string_view SceneManager::active_name() const {
  const Scene* scene = find(active_);
  return scene == nullptr ? std::string_view{} : std::string_view{scene->name};
}

bool SceneManager::apply_pending(Process& process) {
  if (!pending_) {
    return false;
  }
  const Scene* scene = find(*pending_);
  // Cleared before the builder runs, so a load() the builder makes is kept for the next call.
  pending_.reset();
  World& world = process.world();
  world.unload_scene();
  process.render() = RenderSettings{}; // lighting belongs to the scene
  active_ = scene->index;
  world.begin_building();
  try {
    scene->builder(process);
    // A binding nothing can answer is a fault of the scene, found when it is
    // built rather than when a player first presses the button.
    for (const std::string& broken : broken_bindings(world)) {
      process.log().warning("scene " + scene->name + ": " + broken);
    }
  } catch (const std::exception& e) {
    // The switch still counts: the scene stays active with whatever was built before the
    // exception.
    process.log().warning("scene " + scene->name + " could not be built: " + e.what());
  }
  world.end_building();
  return true;
}

} // namespace tav
