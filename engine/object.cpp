#include "platform/object.hpp"

#include "platform/world.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tav {

namespace {
// One angle in 0 to 360; what rounds to 360 itself as a float reads 0, and so does -0.
float turn_of(double degrees) {
  double turned = std::fmod(degrees, 360.0);
  if (turned < 0.0) {
    turned += 360.0;
  }
  const auto single = static_cast<float>(turned);
  return single >= 360.0F || single == 0.0F ? 0.0F : single;
}
} // namespace

// Roll about z first, then pitch about x, then yaw about y, so the yaw a
// vehicle or a turntable turns by is the outermost angle and reads back over
// the whole circle. Only the pitch is limited to a quarter turn either way;
// each angle reads back in 0 to 360. From the rotation matrix with atan2,
// not asin, which read a quarter turn back as 89.98 degrees.
Vec3 Transform::euler_degrees() const {
  const glm::dmat3 m = glm::mat3_cast(glm::dquat(rotation)); // m[column][row]
  const double cos_x = std::hypot(m[0][1], m[1][1]);
  const double x = std::atan2(-m[2][1], cos_x);
  double y = 0.0;
  double z = 0.0;
  if (cos_x > 1e-6) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]); // straight up or down: put it all in the yaw
  }
  const glm::dvec3 degrees = glm::degrees(glm::dvec3(x, y, z));
  return {turn_of(degrees.x), turn_of(degrees.y), turn_of(degrees.z)};
}

void Transform::set_euler_degrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  rotation = glm::angleAxis(r.y, Vec3(0.0F, 1.0F, 0.0F)) * glm::angleAxis(r.x, Vec3(1.0F, 0.0F, 0.0F)) *
             glm::angleAxis(r.z, Vec3(0.0F, 0.0F, 1.0F));
}

Object::Object(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

Process& Object::process() const { return world_->process(); }

void Object::set_active(bool active) {
  if (active_self_ == active) {
    return;
  }
  active_self_ = active;
  refresh_active(parent_ == nullptr || parent_->active_in_hierarchy_);
}

void Object::refresh_active(bool parent_active) {
  const bool now = parent_active && active_self_;
  const bool was = active_in_hierarchy_;
  active_in_hierarchy_ = now;
  for (const auto& c : components_) {
    c->refresh_runs();
  }
  if (now && !was) {
    world_->on_activated(*this);
  }
  for (Object* c : children_) {
    c->refresh_active(now);
  }
}

// A point in this object's local space, in world space: this object's own
// scale, rotation and position, then its parent's, up to the root.
Vec3 Object::to_world(Vec3 local) const {
  const Vec3 in_parent = transform_.position + transform_.rotation * (transform_.scale * local);
  return parent_ == nullptr ? in_parent : parent_->to_world(in_parent);
}

// The inverse of to_world. An axis scaled to zero has lost its position, so
// that axis keeps the local point `keep` has there instead of a division by zero.
Vec3 Object::to_local(Vec3 world, Vec3 keep) const {
  const Vec3 in_parent =
      parent_ == nullptr
          ? world
          : parent_->to_local(world, transform_.position + transform_.rotation * (transform_.scale * keep));
  const Vec3 unrotated = glm::inverse(transform_.rotation) * (in_parent - transform_.position);
  Vec3 local = keep;
  for (int axis = 0; axis < 3; ++axis) {
    if (transform_.scale[axis] != 0.0F) {
      local[axis] = unrotated[axis] / transform_.scale[axis];
    }
  }
  return local;
}

Vec3 Object::world_position() const {
  return parent_ == nullptr ? transform_.position : parent_->to_world(transform_.position);
}

Quat Object::world_rotation() const {
  return parent_ == nullptr ? transform_.rotation : parent_->world_rotation() * transform_.rotation;
}

void Object::set_world_position(Vec3 position) {
  transform_.position = parent_ == nullptr ? position : parent_->to_local(position, transform_.position);
}

void Object::set_world_rotation(Quat rotation) {
  transform_.rotation = parent_ == nullptr ? rotation : glm::inverse(parent_->world_rotation()) * rotation;
}

void Object::set_parent(Object* parent) {
  for (Object* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      return; // would make a cycle
    }
  }
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  }
  refresh_active(parent_ == nullptr || parent_->active_in_hierarchy_);
}

Object* Object::find_child(std::string_view name) const {
  for (Object* c : children_) {
    if (!c->pending_destroy_ && c->name_ == name) {
      return c;
    }
  }
  return nullptr;
}

Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) {
      continue;
    }
    at = at->find_child(step);
    if (at == nullptr) {
      return nullptr;
    }
  }
  return const_cast<Object*>(at); // NOLINT(cppcoreguidelines-pro-type-const-cast): lookup only
}

std::string Object::path() const { return parent_ == nullptr ? name_ : parent_->path() + "/" + name_; }

void Object::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& added = *component;
  components_.push_back(std::move(component));
  world_->register_component(added);
}

} // namespace tav
