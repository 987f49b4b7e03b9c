#include "client/scene_renderer.hpp"

#include "client/frustum.hpp"
#include "client/scene_shaders.hpp"
#include "client/view_camera.hpp"
#include "platform/object.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace tav::client {

namespace {
constexpr float fog_start = 15.0F;
constexpr float fog_end = 140.0F;
// The shadow square's centre lies this far ahead of the eye, on the ground:
// the taxi, the street ahead and what stands beside it.
constexpr float focus_ahead = 20.0F;
// A sun this bright or brighter is day, this dim or dimmer night; lamps,
// headlights and windows shine in between, fully at night.
constexpr float day_sun = 0.8F;
constexpr float night_sun = 0.35F;
constexpr GLint shadow_unit = 1;

void set_vec3(const GlShader& s, const char* name, Vec3 v) { glUniform3f(s.uniform(name), v.x, v.y, v.z); }
void set_vec3(const GlShader& s, const char* name, Color c) { glUniform3f(s.uniform(name), c.r, c.g, c.b); }
void set_matrix(const GlShader& s, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(s.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

struct Sun {
  Vec3 to_sun{0.3F, 0.8F, 0.2F};
  Color color = white;
};

Sun find_sun(const World& world, const ViewCamera& view) {
  Sun sun;
  // Without a light of its own (the showroom) the scene is lit from over the viewer's shoulder.
  const Vec3 behind{-view.view[0][2], 0.0F, -view.view[2][2]};
  const Vec3 right{view.view[0][0], 0.0F, view.view[2][0]};
  sun.to_sun = glm::normalize(behind + 0.4F * right + Vec3{0.0F, 1.3F, 0.0F});
  if (const Light* light = world.find_first<Light>()) {
    sun.to_sun = -(light->object().world_rotation() * Vec3{0.0F, 0.0F, 1.0F});
    const float i = std::max(light->intensity, 0.0F);
    sun.color = {light->color.r * i, light->color.g * i, light->color.b * i, 1.0F};
  }
  return sun;
}

/// 0 by day to 1 at night, from how bright the sun is.
float darkness(Color sun) {
  const float brightness = 0.3F * sun.r + 0.59F * sun.g + 0.11F * sun.b;
  return std::clamp((day_sun - brightness) / (day_sun - night_sun), 0.0F, 1.0F);
}

Vec3 view_focus(const ViewCamera& view) {
  // The third row of a left-handed view matrix is the direction it looks in.
  Vec3 ahead{view.view[0][2], 0.0F, view.view[2][2]};
  const float length = glm::length(ahead);
  ahead = length > 1e-4F ? ahead / length : Vec3{0.0F, 0.0F, 1.0F};
  return Vec3{view.eye.x, 0.0F, view.eye.z} + ahead * focus_ahead;
}
} // namespace

SceneRenderer::SceneRenderer()
    : batch_depth_(shaders::with_options(shaders::batch_depth_vertex, {}).c_str(),
                   shaders::with_options(shaders::depth_fragment, {}).c_str()),
      instance_depth_(shaders::with_options(shaders::instance_depth_vertex, {}).c_str(),
                      shaders::with_options(shaders::depth_fragment, {}).c_str()),
      moving_(meshes_) {}

const GlShader& SceneRenderer::lit_program(bool instances, bool lights, bool fog) {
  std::unique_ptr<GlShader>& program = lit_[(instances ? 4U : 0U) + (lights ? 2U : 0U) + (fog ? 1U : 0U)];
  if (!program) {
    std::vector<const char*> options{shaders::shadows};
    if (!instances) {
      options.push_back(shaders::windows);
    }
    if (lights) {
      options.push_back(shaders::lights);
    }
    if (fog) {
      options.push_back(shaders::fog);
    }
    const std::string vertex = shaders::with_options(
        shaders::lit_vertex(instances ? shaders::instance_vertex : shaders::batch_vertex), options);
    program = std::make_unique<GlShader>(vertex.c_str(),
                                         shaders::with_options(shaders::lit_fragment, options).c_str());
  }
  return *program;
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::collect(const World& world, float time) {
  parts_.clear();
  lights_.clear();
  objects_.clear();
  for (const MeshRenderer* renderer : world.find_all<MeshRenderer>()) {
    if (!renderer->enabled()) {
      continue;
    }
    const Object& object = renderer->object();
    const glm::mat4 to_world = world_matrix(object);
    const auto first = static_cast<std::uint32_t>(parts_.size());
    const std::size_t first_light = lights_.size();
    mesh_parts(object, *renderer, time, {parts_, lights_});
    for (std::size_t i = first; i < parts_.size(); ++i) {
      parts_[i].local = to_world * parts_[i].local;
    }
    for (std::size_t i = first_light; i < lights_.size(); ++i) {
      SceneLight& light = lights_[i];
      light.at = Vec3{to_world * glm::vec4(light.at, 1.0F)};
      const Vec3 direction = glm::mat3(to_world) * light.direction;
      const float length = glm::length(direction);
      light.direction = length > 1e-6F ? direction / length : Vec3{0.0F, -1.0F, 0.0F};
    }
    // What the scenery already holds was judged still before; only newcomers are looked at.
    const bool may_stay = scenery_.holds(object.id()) || may_stay_still(object, *renderer);
    objects_.push_back({object.id(), may_stay, first, static_cast<std::uint32_t>(parts_.size()) - first});
  }
}

void SceneRenderer::update_batches(const World& world) {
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
        moving_.add(parts_[o.first + i]);
      }
    }
  }
  moving_.upload();
  counts_.moving_parts = moving_.size();
  counts_.still_batches = scenery_.batches().size();
}

void SceneRenderer::draw_scenery(const glm::mat4& view_projection, Vec3 eye, std::size_t& drawn) {
  // Nearest first, so the depth test spares the software renderer shading
  // what a nearer wall hides.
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
  drawn = in_sight_.size();
}

void SceneRenderer::choose_lights(Vec3 focus, float night) {
  light_at_.clear();
  light_dir_.clear();
  light_colour_.clear();
  if (night <= 0.0F) {
    return;
  }
  nearest_.clear();
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    // How near its reach comes to the middle of the view: a headlight's long
    // beam before a lamp's pool at the same distance.
    const float d = glm::distance(lights_[i].at, focus) - lights_[i].range;
    if (d < 2.0F * ShadowMap::half_side) {
      nearest_.emplace_back(d, i);
    }
  }
  const auto chosen = std::min<std::size_t>(nearest_.size(), shaders::max_lights);
  std::partial_sort(nearest_.begin(), nearest_.begin() + static_cast<std::ptrdiff_t>(chosen), nearest_.end());
  for (std::size_t k = 0; k < chosen; ++k) {
    const SceneLight& light = lights_[nearest_[k].second];
    light_at_.emplace_back(light.at, 1.0F / (light.range * light.range));
    light_dir_.emplace_back(light.direction, light.cone);
    light_colour_.emplace_back(Vec3{light.color.r, light.color.g, light.color.b} * (1.4F * night));
  }
}

void SceneRenderer::draw(Process& process, int width, int height) {
  const World& world = process.world();
  const RenderSettings& settings = process.render();
  const ViewCamera view =
      view_camera(world, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  const glm::mat4 view_projection = view.projection * view.view;
  collect(world, static_cast<float>(process.clock().time()));
  update_batches(world);
  const Sun sun = find_sun(world, view);
  const float night = darkness(sun.color);
  const Vec3 focus = view_focus(view);
  choose_lights(focus, night);
  counts_.lights = light_at_.size();

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The meshes wind counter-clockwise round their outward normals in the
  // game's left-handed world, which is clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);

  // The sun's depth from the faces turned away from it: what a lit face
  // compares with lies behind it, so it never shadows itself.
  const glm::mat4 sun_view = ShadowMap::fit(sun.to_sun, focus);
  shadow_.begin();
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0F, 1.0F);
  instance_depth_.use();
  set_matrix(instance_depth_, "view_projection", sun_view);
  moving_.draw();
  batch_depth_.use();
  set_matrix(batch_depth_, "view_projection", sun_view);
  draw_scenery(sun_view, focus + sun.to_sun * 100.0F, counts_.shadow_batches);
  glDisable(GL_POLYGON_OFFSET_FILL);
  ShadowMap::end();

  glViewport(0, 0, width, height);
  glCullFace(GL_BACK);
  // No colour clear: the sky covers whatever the objects leave.
  glClear(GL_DEPTH_BUFFER_BIT);
  shadow_.bind(GL_TEXTURE0 + shadow_unit);
  const auto lights = static_cast<GLsizei>(light_at_.size());
  // Without a lamp or headlight to sum, the programs without their loop.
  const GlShader& instance_lit = lit_program(true, lights > 0, settings.fog);
  const GlShader& batch_lit = lit_program(false, lights > 0, settings.fog);
  for (const GlShader* lit : {&instance_lit, &batch_lit}) {
    lit->use();
    set_matrix(*lit, "view_projection", view_projection);
    set_matrix(*lit, "shadow_projection", sun_view);
    glUniform1i(lit->uniform("shadow_map"), shadow_unit);
    set_vec3(*lit, "to_sun", sun.to_sun);
    set_vec3(*lit, "sun", sun.color);
    set_vec3(*lit, "ambient", settings.ambient_sky_color);
    set_vec3(*lit, "eye", view.eye);
    set_vec3(*lit, "fog_colour", settings.fog_color);
    glUniform2f(lit->uniform("fog_range"), fog_start, fog_end);
    glUniform1f(lit->uniform("night"), night);
    glUniform1i(lit->uniform("light_count"), lights);
    if (lights > 0) {
      glUniform4fv(lit->uniform("light_at"), lights, glm::value_ptr(light_at_.front()));
      glUniform4fv(lit->uniform("light_dir"), lights, glm::value_ptr(light_dir_.front()));
      glUniform3fv(lit->uniform("light_colour"), lights, glm::value_ptr(light_colour_.front()));
    }
  }
  // The moving parts are mostly the taxi and what is round it, so they go first.
  instance_lit.use();
  moving_.draw();
  batch_lit.use();
  draw_scenery(view_projection, view.eye, counts_.drawn_batches);
  glDisable(GL_CULL_FACE);

  // Last of the opaque things, so only the pixels it shows are shaded.
  glDepthFunc(GL_LEQUAL);
  sky_.draw_sky(view, sky_colors(settings));
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_PROGRAM_POINT_SIZE);
  sky_.draw_weather(view, precipitation(world), static_cast<float>(process.clock().time()), sun.color);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

} // namespace tav::client
