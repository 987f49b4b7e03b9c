#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace tav {

namespace {
const Look* look_of(const Object& object) {
  const Look* look = object.get<Look>();
  return look != nullptr && look->enabled() ? look : nullptr;
}

bool shown(const Object& object) { return object.active_in_hierarchy() && !object.is_pending_destroy(); }

Layer layer_of(const Object& root) {
  const Look* look = look_of(root);
  return look != nullptr ? look->layer : Layer::screen;
}

/// Appends `object` and its shown descendants; a modal below the start is
/// put aside in `modals` for later, with everything beneath it.
void visit(Object& object, WidgetOrder& order, std::vector<Object*>& modals, bool inside_modal) {
  if (!shown(object)) {
    return;
  }
  const Look* look = look_of(object);
  if (look != nullptr && look->modal && !inside_modal) {
    modals.push_back(&object);
    return;
  }
  order.drawn.push_back(&object);
  for (Object* child : object.children()) {
    visit(*child, order, modals, inside_modal);
  }
}
/// The last modal the order would set aside from `object`'s subtree, if any.
const Object* last_modal_in(const Object& object) {
  if (!shown(object)) {
    return nullptr;
  }
  const Look* look = look_of(object);
  if (look != nullptr && look->modal) {
    return &object;
  }
  const Object* last = nullptr;
  for (const Object* child : object.children()) {
    if (const Object* modal = last_modal_in(*child)) {
      last = modal;
    }
  }
  return last;
}

bool beneath(const Object* modal, const Object& object) {
  if (modal == nullptr) {
    return false;
  }
  for (const Object* at = &object; at != nullptr; at = at->parent()) {
    if (at == modal) {
      return false;
    }
  }
  return true;
}
} // namespace

void order_widgets(const World& world, WidgetOrder& order) {
  order.drawn.clear();
  order.modals.clear();
  for (int layer = 0; layer < layer_count; ++layer) {
    for (Object* object : world.objects()) {
      if (object->parent() == nullptr && static_cast<int>(layer_of(*object)) == layer) {
        visit(*object, order, order.modals, false);
      }
    }
  }
  order.modal_from = order.drawn.size();
  for (Object* modal : order.modals) {
    order.modal_from = order.drawn.size();
    visit(*modal, order, order.modals, true);
  }
}

const Object* top_modal(const WidgetOrder& order) {
  return order.modal_shown() ? order.drawn[order.modal_from] : nullptr;
}

bool beneath_modal(const WidgetOrder& order, const Object& object) {
  return beneath(top_modal(order), object);
}

// The same answer as ordering the widgets, without the storage: the topmost
// modal is the last one the order sets aside, so a press while driving
// allocates nothing.
bool beneath_modal(const World& world, const Object& object) {
  const Object* top = nullptr;
  for (int layer = 0; layer < layer_count; ++layer) {
    for (const Object* root : world.objects()) {
      if (root->parent() == nullptr && static_cast<int>(layer_of(*root)) == layer) {
        if (const Object* modal = last_modal_in(*root)) {
          top = modal;
        }
      }
    }
  }
  return beneath(top, object);
}

} // namespace tav
