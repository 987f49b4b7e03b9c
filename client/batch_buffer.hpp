#pragma once
// A PartBatch on the GPU: one vertex array with its vertex and index buffers.
// Uploading again reuses the buffers, growing them only when the batch has.

#include "client/part_batch.hpp"

#include <epoxy/gl.h>

namespace tav::client {

class BatchBuffer {
public:
  BatchBuffer();
  BatchBuffer(const BatchBuffer&) = delete;
  BatchBuffer& operator=(const BatchBuffer&) = delete;
  BatchBuffer(BatchBuffer&& other) noexcept;
  BatchBuffer& operator=(BatchBuffer&& other) noexcept;
  ~BatchBuffer();

  void upload(const PartBatch& batch);
  /// Draws the last upload with the program and uniforms already set.
  void draw() const;
  /// Draws only the first `count` indices of the last upload.
  void draw_first(GLsizei count) const;
  /// Draws `count` indices of the last upload from index `first` on.
  void draw_range(GLsizei first, GLsizei count) const;

private:
  void release();

  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  GLsizeiptr vertex_bytes_ = 0; ///< what the buffers can hold
  GLsizeiptr index_bytes_ = 0;
  GLsizei indices_ = 0; ///< what the last upload holds
};

} // namespace tav::client
