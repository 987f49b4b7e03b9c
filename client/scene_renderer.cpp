#include "client/scene_renderer.hpp"

#include "client/beam_rect.hpp"
#include "client/frustum.hpp"
#include "client/scene_shaders.hpp"
#include "client/view_camera.hpp"
#include "platform/object.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace tav::client {

namespace {
// Fog thick enough to read from the driver's seat: the next crossing, 40 m
// off, is half hidden, the one after it gone.
constexpr float fog_start = 6.0F;
constexpr float fog_end = 85.0F;
// The shadow square's centre lies this far ahead of the eye, on the ground:
// the taxi, the street ahead and what stands beside it.
constexpr float focus_ahead = 20.0F;
// A sun this bright or brighter is day, this dim or dimmer night; lamps,
// headlights and windows shine in between, fully at night.
constexpr float day_sun = 0.8F;
constexpr float night_sun = 0.35F;
constexpr GLint shadow_unit = 1;
constexpr GLint pools_unit = 2;
constexpr GLint parts_unit = 3;
// The moving parts' passes, each with its own indices: into the shadow map, and in the view those a
// headlight may reach and the rest.
constexpr int sun_pass = 0;
constexpr int view_pass = 1;
constexpr int view_lit_pass = 2;
// How bright lamps and headlights are at full night, against their colours.
constexpr float lights_strength = 1.4F;
// Most headlights chosen a frame, nearest the middle of the view first.
constexpr std::size_t most_beams = 8;

/// The box both boxes hold (empty when they do not meet).
Bounds common(const Bounds& a, const Bounds& b) {
  Bounds both;
  if (a.meets(b)) {
    both.add(glm::max(a.min, b.min));
    both.add(glm::min(a.max, b.max));
  }
  return both;
}

void set_vec3(const GlShader& s, const char* name, Vec3 v) { glUniform3f(s.uniform(name), v.x, v.y, v.z); }
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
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
      part_depth_(shaders::with_options(shaders::part_depth_vertex, {}).c_str(),
                  shaders::with_options(shaders::depth_fragment, {}).c_str()),
      moving_(meshes_) {}

std::size_t SceneRenderer::lit_index(bool instances, int beams, bool fog) {
  // Beams -1 is the day's program: no lamps, no headlights.
  const auto variant = static_cast<std::size_t>(beams + 1);
  return ((instances ? 1U : 0U) * (shaders::beam_slots.size() + 1) + variant) * 2U + (fog ? 1U : 0U);
}

const GlShader& SceneRenderer::use_lit(bool instances, int beams, bool fog) {
  const std::size_t index = lit_index(instances, beams, fog);
  std::unique_ptr<GlShader>& program = lit_[index];
  if (!program) {
    std::vector<const char*> options{shaders::shadows};
    options.push_back(instances ? shaders::moving : shaders::windows);
    if (beams >= 0) {
      options.push_back(shaders::lights);
      options.push_back(shaders::beam_definitions[static_cast<std::size_t>(beams)]);
    }
    if (fog) {
      options.push_back(shaders::fog);
    }
    const std::string vertex = shaders::with_options(
        shaders::lit_vertex(instances ? shaders::part_vertex : shaders::batch_vertex), options);
    program = std::make_unique<GlShader>(vertex.c_str(),
                                         shaders::with_options(shaders::lit_fragment, options).c_str());
  }
  if (in_use_ != program.get()) {
    program->use();
    in_use_ = program.get();
  }
  if (!prepared_[index]) {
    prepared_[index] = true;
    set_frame(*program);
  }
  return *program;
}

void SceneRenderer::set_frame(const GlShader& lit) const {
  const FrameLight& f = frame_;
  set_matrix(lit, "view_projection", f.view_projection);
  set_matrix(lit, "shadow_projection", f.sun_view);
  glUniform1i(lit.uniform("shadow_map"), shadow_unit);
  glUniform1i(lit.uniform("parts"), parts_unit);
  set_vec3(lit, "to_sun", f.to_sun);
  set_vec3(lit, "sun", f.sun);
  set_vec3(lit, "ambient", f.ambient);
  set_vec3(lit, "eye", f.eye);
  set_vec3(lit, "fog_colour", f.fog_colour);
  glUniform2f(lit.uniform("fog_range"), fog_start, fog_end);
  glUniform1f(lit.uniform("night"), f.night);
  if (f.night > 0.0F) {
    const std::array<float, 3> area = pools_.area();
    glUniform1i(lit.uniform("light_pools"), pools_unit);
    glUniform3f(lit.uniform("pool_area"), area[0], area[1], area[2]);
    glUniform1f(lit.uniform("pool_strength"), LightPools::headroom * lights_strength * f.night);
  }
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::collect(const World& world, float time) {
  parts_.clear();
  lights_.clear();
  light_owners_.clear();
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
      light_owners_.push_back(object.id());
    }
    // What the scenery already holds was judged still before; only newcomers are looked at.
    const bool may_stay = scenery_.holds(object.id()) || may_stay_still(object, *renderer);
    objects_.push_back({object.id(), may_stay, first, static_cast<std::uint32_t>(parts_.size()) - first});
  }
}

void SceneRenderer::update_batches(const World& world) {
  if (scenery_.update(world, meshes_, objects_, parts_)) {
    ++counts_.rebuilds;
    pools_stale_ = true;
    shadow_.forget();
    const std::vector<PartBatch>& batches = scenery_.batches();
    scenery_buffers_.resize(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i) {
      scenery_buffers_[i].upload(batches[i]);
    }
  }
  moving_list_.clear();
  counts_.moving_objects = 0;
  for (const ObjectParts& o : objects_) {
    if (!scenery_.holds(o.id)) {
      ++counts_.moving_objects;
      for (std::uint32_t i = 0; i < o.count; ++i) {
        moving_list_.push_back(o.first + i);
      }
    }
  }
  moving_.update(parts_, moving_list_);
  counts_.still_batches = scenery_.batches().size();
}

void SceneRenderer::draw_scenery(const glm::mat4& view_projection, Vec3 eye, bool lit, std::size_t& drawn) {
  // Nearest first, each square's ground after what stands on it, so the depth
  // test spares the software renderer shading what a nearer wall hides.
  const Frustum frustum(view_projection);
  in_sight_.clear();
  const std::vector<PartBatch>& batches = scenery_.batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const Bounds& box = batches[i].bounds();
    if ((lit || scenery_.standing(i) > 0) && frustum.may_see(box)) {
      in_sight_.emplace_back(glm::distance((box.min + box.max) * 0.5F, eye), i);
    }
  }
  std::sort(in_sight_.begin(), in_sight_.end());
  // The moving parts and the nearest squares cover most of the screen: handed
  // over once they are sent, they are shaded by the software renderer's
  // threads while the rest is sent (a millisecond of a 1280x720 frame).
  const std::size_t hand_over_before = lit ? in_sight_.size() / 8 : in_sight_.size();
  for (std::size_t k = 0; k < in_sight_.size(); ++k) {
    const std::size_t i = in_sight_[k].second;
    if (k == hand_over_before) {
      glFlush();
    }
    if (lit) {
      draw_lit_batch(i, frustum);
    } else {
      scenery_buffers_[i].draw_first(static_cast<GLsizei>(scenery_.standing(i)));
    }
  }
  drawn = in_sight_.size();
}

void SceneRenderer::choose_lights(Vec3 focus, float night, const ScreenView& screen) {
  lamps_.clear();
  beams_.clear();
  if (night <= 0.0F) {
    return;
  }
  // What stands still shines into the pools; what moves is summed per pixel.
  nearest_.clear();
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    if (scenery_.holds(light_owners_[i])) {
      lamps_.push_back(lights_[i]);
      continue;
    }
    // How near its reach comes to the middle of the view.
    const float d = glm::distance(lights_[i].at, focus) - lights_[i].range;
    if (d < 2.0F * ShadowMap::moving_reach) {
      nearest_.emplace_back(d, i);
    }
  }
  // Nothing drawn lies lower, so no beam lights anything beneath it.
  float lowest = moving_.lowest();
  for (const PartBatch& batch : scenery_.batches()) {
    lowest = std::min(lowest, batch.bounds().min.y);
  }
  const auto chosen = std::min<std::size_t>(nearest_.size(), most_beams);
  std::partial_sort(nearest_.begin(), nearest_.begin() + static_cast<std::ptrdiff_t>(chosen), nearest_.end());
  for (std::size_t k = 0; k < chosen; ++k) {
    const SceneLight& light = lights_[nearest_[k].second];
    beams_.push_back({light, reach_of(light), lit_rect(light, lowest, screen)});
  }
  pools_.update(lamps_, pools_stale_, focus);
  pools_stale_ = false;
}

bool SceneRenderer::can_light(std::size_t beam, const Bounds* box) const {
  const Beam& b = beams_[beam];
  if (b.rect.empty() || box == nullptr) {
    return !b.rect.empty();
  }
  // Where it can light what the box holds within its reach.
  return b.reach.meets(*box) && !b.rect.met(box_rect(common(b.reach.box, *box), screen_)).empty();
}

SceneRenderer::BeamSet SceneRenderer::beams_for(const Bounds* reaching) const {
  // The nearest whose reach meets it take the slots, those that light
  // nothing of it in sight too: what it holds is lit the same whichever
  // ranges of it are drawn together.
  BeamSet set;
  std::size_t taken = 0;
  for (std::size_t k = 0; k < beams_.size() && taken < set.beams.size(); ++k) {
    if (reaching != nullptr && !beams_[k].reach.box.meets(*reaching)) {
      continue;
    }
    ++taken;
    if (can_light(k, reaching)) {
      set.beams[set.count++] = k;
    }
  }
  return set;
}

SceneRenderer::BeamSet SceneRenderer::narrowed(const BeamSet& set, const Bounds& box) const {
  BeamSet within;
  for (std::size_t k = 0; k < set.count; ++k) {
    if (can_light(set.beams[k], &box)) {
      within.beams[within.count++] = set.beams[k];
    }
  }
  return within;
}

void SceneRenderer::use_lit_with(bool instances, const BeamSet& set) {
  if (frame_.night <= 0.0F) {
    use_lit(instances, -1, frame_.fog);
    return;
  }
  std::array<glm::vec4, shaders::max_lights> at{};
  std::array<glm::vec4, shaders::max_lights> dir{};
  std::array<glm::vec3, shaders::max_lights> colour{}; // black in the slots left over
  for (std::size_t k = 0; k < set.count; ++k) {
    const SceneLight& light = beams_[set.beams[k]].light;
    at[k] = glm::vec4(light.at, 1.0F / (light.range * light.range));
    // As the shader takes them: both times minus the cone's softness.
    dir[k] = -shaders::cone_softness * glm::vec4(light.direction, light.cone);
    colour[k] = rgb(light.color) * (lights_strength * frame_.night);
  }
  std::size_t variant = 0;
  while (static_cast<std::size_t>(shaders::beam_slots[variant]) < set.count) {
    ++variant;
  }
  const GlShader& lit = use_lit(instances, static_cast<int>(variant), frame_.fog);
  const auto slots = static_cast<GLsizei>(shaders::beam_slots[variant]);
  if (slots > 0) {
    glUniform4fv(lit.uniform("light_at"), slots, glm::value_ptr(at.front()));
    glUniform4fv(lit.uniform("light_dir"), slots, glm::value_ptr(dir.front()));
    glUniform3fv(lit.uniform("light_colour"), slots, glm::value_ptr(colour.front()));
  }
}

void SceneRenderer::draw_lit_batch(std::size_t i, const Frustum& frustum) {
  const BatchBuffer& buffer = scenery_buffers_[i];
  const BeamSet all = beams_for(&scenery_.batches()[i].bounds());
  // Each run of ranges in sight lit by the same beams in one draw; the
  // ranges out of sight cost the software renderer no vertices.
  const std::span<const StaticScenery::Piece> pieces = scenery_.pieces(i);
  std::size_t from = 0;
  BeamSet run;
  bool open = false;
  for (std::size_t k = 0; k <= pieces.size(); ++k) {
    const bool seen = k < pieces.size() && frustum.may_see(pieces[k].bounds);
    const BeamSet set = seen && all.count > 0 ? narrowed(all, pieces[k].bounds) : BeamSet{};
    if (open && (!seen || set != run)) {
      use_lit_with(false, run);
      const std::uint32_t first = pieces[from].first;
      buffer.draw_range(static_cast<GLsizei>(first),
                        static_cast<GLsizei>(pieces[k - 1].first + pieces[k - 1].count - first));
      open = false;
    }
    if (seen && !open) {
      from = k;
      run = set;
      open = true;
    }
  }
}

void SceneRenderer::draw(Process& process, int width, int height) {
  // The shadow passes bind their own framebuffers; the view goes back to the caller's.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  const World& world = process.world();
  const RenderSettings& settings = process.render();
  const ViewCamera view =
      view_camera(world, static_cast<float>(width) / static_cast<float>(std::max(height, 1)), &clear_view_,
                  static_cast<float>(process.clock().delta_time()));
  const glm::mat4 view_projection = view.projection * view.view;
  collect(world, static_cast<float>(process.clock().time()));
  update_batches(world);
  const Sun sun = find_sun(world, view);
  const float night = darkness(sun.color);
  const Vec3 focus = view_focus(view);
  screen_ = {view_projection, width, height};
  choose_lights(focus, night, screen_);
  counts_.lights = beams_.size();
  counts_.lamps = lamps_.size();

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
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0F, 1.0F);
  counts_.shadow_batches = 0;
  if (!shadow_.covers(sun.to_sun, focus)) {
    shadow_.begin_still(sun.to_sun, focus);
    batch_depth_.use();
    set_matrix(batch_depth_, "view_projection", shadow_.sun_view());
    draw_scenery(shadow_.sun_view(), focus + sun.to_sun * 100.0F, false, counts_.shadow_batches);
    ++counts_.shadow_redraws;
  }
  const glm::mat4& sun_view = shadow_.sun_view();
  shadow_.begin_frame(focus);
  part_depth_.use();
  set_matrix(part_depth_, "view_projection", sun_view);
  glUniform1i(part_depth_.uniform("parts"), parts_unit);
  // What moves casts its shadow near the focus only; the still map reaches further.
  moving_.draw(Frustum(ShadowMap::fit(sun.to_sun, focus, ShadowMap::moving_reach)), sun_pass,
               GL_TEXTURE0 + parts_unit, {}, {});
  glDisable(GL_POLYGON_OFFSET_FILL);
  ShadowMap::end();

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  glCullFace(GL_BACK);
  // No colour clear: the sky covers whatever the objects leave.
  glClear(GL_DEPTH_BUFFER_BIT);
  shadow_.bind(GL_TEXTURE0 + shadow_unit);
  pools_.bind(GL_TEXTURE0 + pools_unit);
  frame_ = {view_projection,
            sun_view,
            sun.to_sun,
            rgb(sun.color),
            rgb(settings.ambient_sky_color),
            view.eye,
            rgb(settings.fog_color),
            night,
            settings.fog};
  prepared_.fill(false);
  in_use_ = nullptr;
  // The moving parts are mostly the taxi and what is round it, so they go first.
  // Those a headlight may reach with the headlights, the rest without.
  const BeamSet all = beams_for(nullptr);
  std::array<LightReach, shaders::max_lights> reaches{};
  for (std::size_t k = 0; k < std::min(all.count, reaches.size()); ++k) {
    reaches[k] = beams_[all.beams[k]].reach;
  }
  const Frustum in_view(view_projection);
  const std::span<const LightReach> reached = std::span(reaches).first(all.count);
  use_lit_with(true, all);
  moving_.draw(in_view, view_lit_pass, GL_TEXTURE0 + parts_unit, {true, view.eye}, {reached, true});
  use_lit_with(true, {});
  moving_.draw(in_view, view_pass, GL_TEXTURE0 + parts_unit, {true, view.eye}, {reached, false});
  counts_.moving_parts = moving_.drawn(view_pass) + moving_.drawn(view_lit_pass);
  draw_scenery(view_projection, view.eye, true, counts_.drawn_batches);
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
  // The software renderer shades what it is given only once it is handed
  // over: handed over now, the rest of the scene is shaded while the widgets
  // are laid out and sent (another millisecond).
  glFlush();
}

} // namespace tav::client
