/*
 * Owns one set of OpenGL names and keeps a batch in them for drawing. The constructor records the
 * vertex layout once in the vertex array, upload replaces the contents and the index count, and
 * the draw calls all end in draw_range, which limits itself to that count. Construction, upload,
 * drawing and destruction all need the OpenGL context to be current.
 */
#include "client/batch_buffer.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tav::client {

namespace {
/// Replaces a buffer's contents; a larger batch gets fresh storage, a smaller one keeps the old.
void fill(GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes, const void* data) {
  // Capacity never shrinks. An empty batch leaves the old bytes in place, which does no harm
  // because upload then sets the index count to 0.
  if (bytes > capacity) {
    glBufferData(target, bytes, data, GL_DYNAMIC_DRAW);
    capacity = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target, 0, bytes, data);
  }
}
} // namespace

BatchBuffer::BatchBuffer() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so it must be made while the array is bound; drawing
  // then needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offset));
  };
  // The first number is the attribute's location and must match the shader's inputs.
  attribute(0, 3, offsetof(BatchVertex, position));
  attribute(1, 3, offsetof(BatchVertex, normal));
  attribute(2, 3, offsetof(BatchVertex, color));
  attribute(3, 1, offsetof(BatchVertex, glow));
  attribute(4, 3, offsetof(BatchVertex, windows));
  // Unbound so that later element buffer bindings elsewhere don't change this array.
  glBindVertexArray(0);
}

// Swapping the names for 0 leaves one owner, so the two destructors don't delete the same objects.
BatchBuffer::BatchBuffer(BatchBuffer&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), vbo_(std::exchange(other.vbo_, 0)),
      ibo_(std::exchange(other.ibo_, 0)), vertex_bytes_(other.vertex_bytes_),
      index_bytes_(other.index_bytes_), indices_(other.indices_) {}

BatchBuffer& BatchBuffer::operator=(BatchBuffer&& other) noexcept {
  if (this != &other) {
    // Must come before the names are overwritten, or the old objects would leak.
    release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ibo_ = std::exchange(other.ibo_, 0);
    vertex_bytes_ = other.vertex_bytes_;
    index_bytes_ = other.index_bytes_;
    indices_ = other.indices_;
  }
  return *this;
}

BatchBuffer::~BatchBuffer() { release(); }

void BatchBuffer::release() {
  // Deleting the name 0 is a no-op, so a moved-from buffer releases nothing.
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void BatchBuffer::upload(const PartBatch& batch) {
  glBindVertexArray(vao_);
  // The array buffer binding isn't part of the vertex array, unlike the index buffer's, so it is
  // bound again for the upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  fill(GL_ARRAY_BUFFER, vertex_bytes_, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(BatchVertex)),
       batch.vertices().data());
  fill(GL_ELEMENT_ARRAY_BUFFER, index_bytes_,
       static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)), batch.indices().data());
  indices_ = static_cast<GLsizei>(batch.indices().size());
  glBindVertexArray(0);
}

void BatchBuffer::draw() const { draw_first(indices_); }

void BatchBuffer::draw_first(GLsizei count) const { draw_range(0, count); }

void BatchBuffer::draw_range(GLsizei first, GLsizei count) const {
  // With 300 indices held, first 280 and count 60 draw the last 20. A negative first becomes 0 and
  // leaves the count as given.
  first = std::clamp(first, 0, indices_);
  count = std::min(count, indices_ - first);
  if (count <= 0) {
    return;
  }
  glBindVertexArray(vao_);
  // With an index buffer bound, the last argument is an offset in bytes: first 6 gives 24.
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(GLuint)));
}

} // namespace tav::client
