/*
 * Builds the four unit meshes on the CPU and uploads each into its own vertex array, vertex buffer
 * and index buffer. Small builder functions return plain lists of vertices and triangle indices;
 * the constructor copies them to the GPU, after which the lists are dropped. Drawing then needs
 * just the vertex array and the stored index count. A GL context has to be current when the
 * library is built, used and destroyed.
 */
#include "client/mesh_library.hpp"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tav::client {

namespace {
struct Vertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  /// A quad of four vertices in order round its edge, facing `normal`.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Indices count from the start of the whole mesh, so the quad's offset is taken before its
    // vertices go in. A second quad starts at 4 and gives 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vec3& p : {a, b, c, d}) {
      vertices.push_back({p, normal});
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
};

MeshData box() {
  MeshData m;
  const float h = 0.5F;
  // Corners run counter-clockwise seen from outside, so the winding agrees with the normal. Faces
  // share no vertices, as each corner needs a different normal on each of its three faces.
  m.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  m.quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  m.quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  m.quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  m.quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  m.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData plane() {
  MeshData m;
  const float h = 0.5F;
  m.quad({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  return m;
}

MeshData sphere() {
  constexpr int rings = 12;
  constexpr int segments = 18;
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    // Runs from the top pole (r = 0, y = 1) through the equator (r = 6) to the bottom pole (r =
    // 12).
    const float theta = glm::pi<float>() * static_cast<float>(r) / rings;
    // The last column lies on the first, at a full turn, so each ring holds 19 vertices and the
    // index loop needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      m.vertices.push_back({n * 0.5F, n});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // `a` is on ring r and `b` straight below it on the next ring. For r = 1 and s = 2, a is 1 *
      // 19 + 2 = 21 and b is 40.
      const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
      const auto b = a + segments + 1;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return m;
}

MeshData cylinder() {
  constexpr int segments = 18;
  MeshData m;
  for (int s = 0; s < segments; ++s) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(s) / segments;
    const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / segments;
    const Vec3 p0{std::cos(a0) * 0.5F, 0, std::sin(a0) * 0.5F};
    const Vec3 p1{std::cos(a1) * 0.5F, 0, std::sin(a1) * 0.5F};
    const Vec3 up{0, 0.5F, 0};
    // One normal for the whole facet, halfway between its edges: the first facet spans 0 to 20
    // degrees and faces 10. The sides are therefore shaded flat.
    const Vec3 side = glm::normalize(p0 + p1);
    m.quad(p0 - up, p0 + up, p1 + up, p1 - up, side);
    // A cap slice is a triangle passed as a quad whose last corner repeats the first, so its
    // second triangle has no area and draws nothing.
    m.quad(up, p1 + up, p0 + up, up, {0, 1, 0});
    m.quad(-up, p0 - up, p1 - up, -up, {0, -1, 0});
  }
  return m;
}
} // namespace

MeshLibrary::MeshLibrary() {
  // The order must match UnitMesh, because draw() uses the enum's value as the index.
  const std::array<MeshData, 4> data{box(), sphere(), cylinder(), plane()};
  for (std::size_t i = 0; i < data.size(); ++i) {
    Buffers& b = meshes_[i];
    glGenVertexArrays(1, &b.vao);
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data[i].vertices.size() * sizeof(Vertex)),
                 data[i].vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &b.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data[i].indices.size() * sizeof(std::uint32_t)),
                 data[i].indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    b.indices = static_cast<GLsizei>(data[i].indices.size());
  }
  glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary() {
  for (Buffers& b : meshes_) {
    glDeleteBuffers(1, &b.ibo);
    glDeleteBuffers(1, &b.vbo);
    glDeleteVertexArrays(1, &b.vao);
  }
}

// Leaves the mesh's vertex array bound, so code that changes buffer bindings afterwards has to
// bind its own first.
void MeshLibrary::draw(UnitMesh mesh) const {
  const Buffers& b = meshes_[static_cast<std::size_t>(mesh)];
  glBindVertexArray(b.vao);
  glDrawElements(GL_TRIANGLES, b.indices, GL_UNSIGNED_INT, nullptr);
}

} // namespace tav::client
