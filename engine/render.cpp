/*
 * Adds light colour and intensity, and material names in list order, to a state hash; an unset
 * material adds an empty name.
 */
#include "platform/render.hpp"

#include "platform/hash.hpp"

namespace tav {

void Light::hash_state(StateHasher& hasher) const {
  hasher.add(color.r);
  hasher.add(color.g);
  hasher.add(color.b);
  hasher.add(intensity);
}

void MeshRenderer::hash_state(StateHasher& hasher) const {
  for (const MaterialRef& m : materials) {
    hasher.add(m ? std::string_view{m->name} : std::string_view{});
  }
}

} // namespace tav
