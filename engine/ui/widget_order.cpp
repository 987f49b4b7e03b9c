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
  const Object* modal = top_modal(order);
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

bool beneath_modal(const World& world, const Object& object) {
  WidgetOrder order;
  order_widgets(world, order);
  return beneath_modal(order, object);
}

} // namespace tav
