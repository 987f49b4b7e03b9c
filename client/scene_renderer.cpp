#include "client/scene_renderer.hpp"

#include "client/frustum.hpp"
#include "client/view_camera.hpp"
#include "game/showroom/auto_manager.hpp"
#include "platform/object.hpp"
#include "platform/vehicle.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace tav::client {

namespace {
constexpr float fog_start = 15.0F;
constexpr float fog_end = 140.0F;
// Just above the road surface, so a shadow covers the lines it crosses.
constexpr float shadow_height = 0.075F;

// Lit per vertex: the town's faces are flat, so a vertex's light is its
// face's, and the round parts are fine enough not to show the difference.
const char* const lit_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 albedo;
uniform mat4 view_projection;
uniform vec3 to_sun;
uniform vec3 sun;
uniform vec3 ambient;
out vec3 lit;
out vec3 world_position;
void main() {
  float lambert = max(dot(normal, to_sun), 0.0);
  // A little light from the sky above even on faces turned from the sun.
  float sky = 0.75 + 0.25 * normal.y;
  lit = albedo * (ambient * 0.42 * sky + sun * 0.68 * lambert);
  world_position = position;
  gl_Position = view_projection * vec4(position, 1.0);
}
)";

// Fog stays per pixel: across a long road a per-vertex distance would be far off.
const char* const lit_fragment = R"(#version 330 core
in vec3 lit;
in vec3 world_position;
uniform vec3 eye;
uniform vec3 fog_colour;
uniform vec2 fog_range;
uniform int fog;
out vec4 colour;
void main() {
  vec3 c = lit;
  if (fog == 1) {
    float d = distance(world_position, eye);
    c = mix(c, fog_colour, clamp((d - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0));
  }
  colour = vec4(c, 1.0);
}
)";

// A unit square flat on the ground, its corners made from the vertex index.
const char* const blob_vertex = R"(#version 330 core
uniform mat4 model;
uniform mat4 view_projection;
out vec2 local;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) - 0.5;
  local = corner * 2.0;
  gl_Position = view_projection * model * vec4(corner.x, 0.0, corner.y, 1.0);
}
)";

const char* const blob_fragment = R"(#version 330 core
in vec2 local;
out vec4 colour;
void main() {
  float r = length(local);
  colour = vec4(0.0, 0.0, 0.0, 0.55 * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

void set_vec3(const GlShader& s, const char* name, Vec3 v) { glUniform3f(s.uniform(name), v.x, v.y, v.z); }
void set_vec3(const GlShader& s, const char* name, Color c) { glUniform3f(s.uniform(name), c.r, c.g, c.b); }

struct Sun {
  Vec3 to_sun{0.3F, 0.8F, 0.2F};
  Color color = white;
};

Sun find_sun(const World& world) {
  Sun sun;
  sun.to_sun = glm::normalize(sun.to_sun);
  if (const Light* light = world.find_first<Light>()) {
    sun.to_sun = -(light->object().world_rotation() * Vec3{0.0F, 0.0F, 1.0F});
    const float i = std::max(light->intensity, 0.0F);
    sun.color = {light->color.r * i, light->color.g * i, light->color.b * i, 1.0F};
  }
  return sun;
}
} // namespace

SceneRenderer::SceneRenderer() : lit_(lit_vertex, lit_fragment), blob_(blob_vertex, blob_fragment) {
  glGenVertexArrays(1, &empty_vao_);
}

SceneRenderer::~SceneRenderer() { glDeleteVertexArrays(1, &empty_vao_); }

void SceneRenderer::collect(const World& world) {
  parts_.clear();
  objects_.clear();
  blobs_.clear();
  // The showroom's models are plain boxes to the game; they are drawn as the vehicles they stand for.
  showroom_models_.clear();
  for (const game::auto_manager* shop : world.find_all<game::auto_manager>()) {
    for (const Ref<Object>& model : shop->veh_auto) {
      if (const Object* o = model.get()) {
        showroom_models_.push_back(o);
      }
    }
  }
  for (const MeshRenderer* renderer : world.find_all<MeshRenderer>()) {
    if (!renderer->enabled()) {
      continue;
    }
    const Object& object = renderer->object();
    const glm::mat4 to_world = world_matrix(object);
    const bool model =
        std::find(showroom_models_.begin(), showroom_models_.end(), &object) != showroom_models_.end();
    const auto first = static_cast<std::uint32_t>(parts_.size());
    mesh_parts(object, *renderer, parts_, model);
    for (std::size_t i = first; i < parts_.size(); ++i) {
      parts_[i].local = to_world * parts_[i].local;
    }
    // What the scenery already holds was judged still before; only newcomers are looked at.
    const bool may_stay = !model && (scenery_.holds(object.id()) || may_stay_still(object, *renderer));
    objects_.push_back({object.id(), may_stay, first, static_cast<std::uint32_t>(parts_.size()) - first});
    if (object.get<VehicleController>() != nullptr) {
      // Flat on the ground under the body, turned with its heading only.
      const Vec3 at = object.world_position();
      const Vec3 ahead = object.world_rotation() * Vec3{0.0F, 0.0F, 1.0F};
      const float yaw = std::atan2(ahead.x, ahead.z);
      glm::mat4 m = glm::translate(glm::mat4{1.0F}, Vec3{at.x, shadow_height, at.z});
      m = glm::rotate(m, yaw, Vec3{0.0F, 1.0F, 0.0F});
      blobs_.push_back(glm::scale(m, Vec3{renderer->size.x * 1.5F, 1.0F, renderer->size.z * 1.3F}));
    }
  }
}

void SceneRenderer::draw_batches(const World& world, const glm::mat4& view_projection, Vec3 eye) {
  if (scenery_.update(world, meshes_, objects_, parts_)) {
    ++counts_.rebuilds;
    const std::vector<PartBatch>& batches = scenery_.batches();
    scenery_buffers_.resize(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) {
      scenery_buffers_[i].upload(batches[i]);
    }
  }
  moving_.clear();
  counts_.moving_objects = 0;
  for (const ObjectParts& o : objects_) {
    if (!scenery_.holds(o.id)) {
      ++counts_.moving_objects;
      for (std::uint32_t i = 0; i < o.count; ++i) {
        moving_.add(meshes_, parts_[o.first + i]);
      }
    }
  }
  moving_buffer_.upload(moving_);
  // The moving batch is mostly the taxi and what is round it, so it goes
  // first; then the squares nearest first, so the depth test spares the
  // software renderer shading what a nearer wall hides.
  moving_buffer_.draw();
  const Frustum frustum(view_projection);
  in_sight_.clear();
  const std::vector<PartBatch>& batches = scenery_.batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const Bounds& box = batches[i].bounds();
    if (frustum.may_see(box)) {
      in_sight_.emplace_back(glm::distance((box.min + box.max) * 0.5F, eye), i);
    }
  }
  std::sort(in_sight_.begin(), in_sight_.end());
  for (const auto& [distance, i] : in_sight_) {
    scenery_buffers_[i].draw();
  }
  counts_.still_batches = batches.size();
  counts_.drawn_batches = in_sight_.size();
}

void SceneRenderer::draw(Process& process, int width, int height) {
  const World& world = process.world();
  const RenderSettings& settings = process.render();
  const ViewCamera view =
      view_camera(world, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  const glm::mat4 view_projection = view.projection * view.view;
  collect(world);

  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // No colour clear: the sky covers whatever the objects leave.
  glClear(GL_DEPTH_BUFFER_BIT);
  const Sun sun = find_sun(world);
  lit_.use();
  glUniformMatrix4fv(lit_.uniform("view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  set_vec3(lit_, "to_sun", sun.to_sun);
  set_vec3(lit_, "sun", sun.color);
  set_vec3(lit_, "ambient", settings.ambient_sky_color);
  set_vec3(lit_, "eye", view.eye);
  set_vec3(lit_, "fog_colour", settings.fog_color);
  glUniform2f(lit_.uniform("fog_range"), fog_start, fog_end);
  glUniform1i(lit_.uniform("fog"), settings.fog ? 1 : 0);
  // The meshes wind counter-clockwise round their outward normals in the
  // game's left-handed world, which is clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  draw_batches(world, view_projection, view.eye);
  glDisable(GL_CULL_FACE);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!blobs_.empty()) {
    blob_.use();
    glUniformMatrix4fv(blob_.uniform("view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
    glBindVertexArray(empty_vao_);
    for (const glm::mat4& blob : blobs_) {
      glUniformMatrix4fv(blob_.uniform("model"), 1, GL_FALSE, glm::value_ptr(blob));
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
  }
  // Last of the opaque things, so only the pixels it shows are shaded.
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  sky_.draw_sky(view, sky_colors(settings));
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glEnable(GL_PROGRAM_POINT_SIZE);
  sky_.draw_weather(view, precipitation(world), static_cast<float>(process.clock().time()), sun.color);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

} // namespace tav::client
