#include "platform/world.hpp"

#include "engine/fields/field_walks.hpp"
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
      remap_into_copy(*c, map);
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
  for (auto& [type, list] : by_type_) {
    std::erase_if(list, [](const Component* c) { return c->object_->pending_destroy_; });
  }
  const auto doomed = [](const auto& hooked) { return hooked.component->object_->pending_destroy_; };
  std::erase_if(physics_step_, doomed);
  std::erase_if(frame_, doomed);
  std::erase_if(frame_woken_, [](const Component* c) { return c->object_->pending_destroy_; });
  std::erase_if(after_frame_, doomed);
  std::erase_if(background_, doomed);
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
  process_->unload_nav();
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
    if (object->parent_ == nullptr && !object->pending_destroy_ && object->name_ == root_name) {
      return slash == std::string_view::npos ? object : object->find(path.substr(slash + 1));
    }
  }
  return nullptr;
}

namespace {
bool tagged(const Object& object, std::string_view tag) {
  return object.active_in_hierarchy() && !object.is_pending_destroy() && object.tag() == tag;
}
} // namespace

std::vector<Object*> World::find_with_tag(std::string_view tag) const {
  std::vector<Object*> found;
  for (Object* object : order_) {
    if (tagged(*object, tag)) {
      found.push_back(object);
    }
  }
  return found;
}

Object* World::first_with_tag(std::string_view tag, bool (*accept)(const Object&)) const {
  for (Object* object : order_) {
    if (tagged(*object, tag) && (accept == nullptr || accept(*object))) {
      return object;
    }
  }
  return nullptr;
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
  by_type_[std::type_index(typeid(component))].push_back(&component);
  component.creation_order_ = next_creation_order_++;
  if (!building_ && component.object_->active_in_hierarchy_) {
    run_creation(component);
  } else {
    owed_creation_.emplace_back(*this, component.object_->id_, &component);
  }
}

void World::run_creation(Component& component) {
  component.created_ = true;
  owed_first_frame_.emplace_back(*this, component.object_->id_, &component);
  report_missing_configuration(component);
  first_frames_due_ = true;
  component.on_create();
}

void World::report_missing_configuration(Component& component) {
  // Once a process, at the first creation: a half-built scene loses those
  // effects and says so, instead of the same line at every level and from
  // every copy of the component.
  const std::string missing = missing_configuration(component);
  if (missing.empty()) {
    return;
  }
  std::string line =
      component.type_name() + ": the scene supplies no " + missing + "; what they would show is skipped";
  if (missing_reported_.insert(line).second) {
    process_->log().line(std::move(line));
  }
}

void World::on_activated(Object& object) {
  first_frames_due_ = true;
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
  if (!first_frames_due_) {
    return;
  }
  // Cleared first: a step below that shows an object already passed over
  // makes the next frame look again.
  first_frames_due_ = false;
  // Compacted in place, indexing as it goes: a first-frame step may add
  // components, whose first frames then come in this same pass.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < owed_first_frame_.size(); ++i) {
    const Ref<Component> ref = owed_first_frame_[i];
    Component* c = ref.get();
    if (c == nullptr) {
      continue;
    }
    if (!c->enabled_ || !c->object_->active_in_hierarchy_ || c->object_->pending_destroy_) {
      owed_first_frame_[kept++] = ref;
      continue;
    }
    c->started_ = true;
    c->refresh_runs();
    join_hooks(*c);
    c->on_first_frame();
  }
  owed_first_frame_.erase(owed_first_frame_.begin() + static_cast<std::ptrdiff_t>(kept),
                          owed_first_frame_.end());
}

// A component joins its hooks' lists when it starts, not when it is added:
// one that waits hidden for its first frame costs the passes nothing.
void World::join_hooks(Component& component) {
  const HookSteps steps = component.hook_steps();
  const auto join = [&component](auto& list, auto step) {
    if (step == nullptr) {
      return;
    }
    // Mostly components start in the order they were made; one that waited
    // goes back to its place among the others.
    const auto before = [](const auto& hooked, const Component* c) {
      return hooked.component->creation_order_ < c->creation_order_;
    };
    if (list.empty() || before(list.back(), &component)) {
      list.push_back({&component, step});
    } else {
      list.insert(std::lower_bound(list.begin(), list.end(), &component, before), {&component, step});
    }
  };
  join(physics_step_, steps.physics_step);
  if (!component.resting_ && steps.frame != nullptr) {
    component.in_frame_pass_ = true;
    join(frame_, steps.frame);
    // Room for all of them to come back at once, taken now: a wake during play allocates nothing.
    frame_woken_.reserve(frame_.capacity());
  }
  join(after_frame_, steps.after_frame);
  join(background_, steps.background);
}

template <class Step, class... Args> void World::run_hook(const HookList<Step>& list, Args... args) {
  // Components join only at their first-frame step, so none made during a
  // pass is visited in it; indexing and rereading the size because a step
  // may still unload the scene.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    const Hooked<Step> hooked = list[i];
    if (hooked.component->runs_) {
      hooked.step(*hooked.component, args...);
    }
  }
}

void World::run_physics_step() { run_hook(physics_step_); }

void World::run_frame() {
  settle_frame_list();
  run_hook(frame_);
}

void World::rejoin_frame(Component& component) {
  if (component.hook_steps().frame == nullptr) {
    return;
  }
  component.in_frame_pass_ = true;
  frame_woken_.push_back(&component);
}

void World::wake_all() {
  for (Component* c : components_) {
    if (c != nullptr) {
      c->wake();
    }
  }
}

// Before a frame pass: the components that came to rest leave the list, and
// the ones woken since the last pass go back to their places in creation order.
void World::settle_frame_list() {
  const auto settle = [](Component* c) {
    c->in_frame_pass_ = !c->resting_;
    return c->resting_;
  };
  if (frame_sweep_due_) {
    frame_sweep_due_ = false;
    std::erase_if(frame_, [&settle](const Hooked<HookSteps::Step>& h) { return settle(h.component); });
  }
  if (frame_woken_.empty()) {
    return;
  }
  std::erase_if(frame_woken_, settle);
  std::sort(frame_woken_.begin(), frame_woken_.end(),
            [](const Component* a, const Component* b) { return a->creation_order_ < b->creation_order_; });
  // Merged from the back, in the list's own storage: a wake allocates nothing once it has grown.
  std::size_t from = frame_.size();
  std::size_t woken = frame_woken_.size();
  frame_.resize(from + woken, Hooked<HookSteps::Step>{nullptr, nullptr});
  for (std::size_t to = frame_.size(); woken > 0; --to) {
    Component* next = frame_woken_[woken - 1];
    if (from > 0 && frame_[from - 1].component->creation_order_ > next->creation_order_) {
      frame_[to - 1] = frame_[--from];
    } else {
      frame_[to - 1] = {next, next->hook_steps().frame};
      --woken;
    }
  }
  frame_woken_.clear();
}

void World::run_after_frame() { run_hook(after_frame_); }

void World::run_background(bool going_away) { run_hook(background_, going_away); }

} // namespace tav
