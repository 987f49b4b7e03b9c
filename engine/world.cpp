#include "platform/world.hpp"

#include "platform/process.hpp"

#include <algorithm>

namespace tav {

bool is_alive(const World* world, ObjectId object) { return world != nullptr && world->alive(object); }

World::~World() = default;

// [SECTION] creating and destroying

Object& World::make_object(std::string name, Object* parent) {
  std::uint32_t index = 0;
  if (free_slots_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_slots_.back();
    free_slots_.pop_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new Object(*this, ObjectId{index, slot.generation}, std::move(name)));
  Object& object = *slot.object;
  order_.push_back(&object);
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    object.active_in_hierarchy_ = parent->active_in_hierarchy_;
  }
  return object;
}

Object& World::create(std::string name, Object* parent) { return make_object(std::move(name), parent); }

Object& World::instantiate(const Object& source, Object* parent) {
  // Copies wait for their creation step until the whole tree exists, so a
  // copy's creation step sees its children and remapped references.
  const bool was_building = building_;
  building_ = true;
  CloneMap map;
  std::vector<Object*> copies;
  copy_tree(source, parent, map, copies, true);
  building_ = was_building;
  for (Object* copy : copies) {
    for (const auto& c : copy->components_) {
      c->on_cloned(map);
    }
  }
  if (!building_) {
    run_owed_creation();
  }
  return *copies.front();
}

void World::copy_tree(const Object& source, Object* parent, CloneMap& map, std::vector<Object*>& copies,
                      bool root) {
  Object& copy = make_object(root ? source.name_ + "(Clone)" : source.name_, parent);
  copy.tag_ = source.tag_;
  copy.transform_ = source.transform_;
  copy.active_self_ = source.active_self_;
  copy.active_in_hierarchy_ = (parent == nullptr || parent->active_in_hierarchy_) && source.active_self_;
  map.add(source.id_, copy);
  copies.push_back(&copy);
  for (const auto& c : source.components_) {
    copy.attach(c->clone());
  }
  for (const Object* child : source.children_) {
    copy_tree(*child, &copy, map, copies, false);
  }
}

void World::destroy(Object& object) {
  if (object.pending_destroy_) {
    return;
  }
  object.pending_destroy_ = true;
  for (const auto& c : object.components_) {
    c->refresh_runs();
  }
  doomed_.push_back(object.id_);
  for (Object* c : object.children_) {
    destroy(*c);
  }
}

void World::keep_on_load(Object& object) {
  if (object.parent_ != nullptr) {
    object.set_parent(nullptr);
  }
  object.survives_load_ = true;
}

void World::flush_destroyed() {
  if (doomed_.empty()) {
    return;
  }
  doomed_.clear();
  for (Object* object : order_) {
    if (object->pending_destroy_ && object->parent_ != nullptr && !object->parent_->pending_destroy_) {
      std::erase(object->parent_->children_, object);
    }
  }
  for (Component*& c : components_) {
    if (c != nullptr && c->object_->pending_destroy_) {
      c = nullptr;
      ++dead_components_;
    }
  }
  std::vector<ObjectId> gone;
  std::erase_if(order_, [&gone](const Object* o) {
    if (o->pending_destroy_) {
      gone.push_back(o->id_);
    }
    return o->pending_destroy_;
  });
  for (const ObjectId id : gone) {
    Slot& slot = slots_[id.index];
    slot.object.reset();
    ++slot.generation;
    free_slots_.push_back(id.index);
  }
  compact();
  process_->scheduler().drop_dead_owners();
}

void World::unload_scene() {
  for (Object* root : roots()) {
    if (!root->survives_load_) {
      destroy(*root);
    }
  }
  flush_destroyed();
  process_->unload_physics();
}

void World::unload_everything() {
  for (Object* root : roots()) {
    destroy(*root);
  }
  flush_destroyed();
}

void World::compact() {
  if (dead_components_ < 64 || dead_components_ * 2 < components_.size()) {
    return;
  }
  std::erase(components_, nullptr);
  dead_components_ = 0;
}

// [SECTION] lookup

Object* World::get(ObjectId id) const {
  if (id.index >= slots_.size()) {
    return nullptr;
  }
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

Object* World::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view root_name = path.substr(0, slash);
  for (Object* object : order_) {
    if (object->parent_ == nullptr && object->name_ == root_name) {
      return slash == std::string_view::npos ? object : object->find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

std::vector<Object*> World::find_with_tag(std::string_view tag) const {
  std::vector<Object*> found;
  for (Object* object : order_) {
    if (object->active_in_hierarchy_ && object->tag_ == tag) {
      found.push_back(object);
    }
  }
  return found;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> found;
  for (Object* object : order_) {
    if (object->parent_ == nullptr) {
      found.push_back(object);
    }
  }
  return found;
}

std::size_t World::component_count() const { return components_.size() - dead_components_; }

// [SECTION] lifecycle

void World::register_component(Component& component) {
  components_.push_back(&component);
  if (!building_ && component.object_->active_in_hierarchy_) {
    run_creation(component);
  } else {
    owed_creation_.emplace_back(*this, component.object_->id_, &component);
  }
}

void World::run_creation(Component& component) {
  component.created_ = true;
  owed_first_frame_.emplace_back(*this, component.object_->id_, &component);
  component.on_create();
}

void World::on_activated(Object& object) {
  if (building_) {
    return;
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.created_) {
      run_creation(c);
    }
  }
}

void World::end_building() {
  building_ = false;
  run_owed_creation();
}

void World::run_owed_creation() {
  // Indexing, not iterators: creation steps may add components of their own.
  std::vector<Ref<Component>> still_owed;
  for (std::size_t i = 0; i < owed_creation_.size(); ++i) {
    const Ref<Component> ref = owed_creation_[i];
    Component* c = ref.get();
    if (c == nullptr || c->created_) {
      continue;
    }
    if (c->object_->active_in_hierarchy_) {
      run_creation(*c);
    } else {
      still_owed.push_back(ref);
    }
  }
  owed_creation_ = std::move(still_owed);
}

void World::run_first_frames() {
  std::vector<Ref<Component>> waiting;
  for (std::size_t i = 0; i < owed_first_frame_.size(); ++i) {
    const Ref<Component> ref = owed_first_frame_[i];
    Component* c = ref.get();
    if (c == nullptr) {
      continue;
    }
    if (!c->enabled_ || !c->object_->active_in_hierarchy_ || c->object_->pending_destroy_) {
      waiting.push_back(ref);
      continue;
    }
    c->started_ = true;
    c->refresh_runs();
    c->on_first_frame();
  }
  owed_first_frame_ = std::move(waiting);
}

void World::for_each_running(const std::function<void(Component&)>& step) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->runs_) {
      step(*c);
    }
  }
}

void World::for_each_running(void (Component::*step)()) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->runs_) {
      (c->*step)();
    }
  }
}

} // namespace tav
