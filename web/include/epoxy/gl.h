#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose
// functions emscripten links directly, so the client's GL code includes this
// where the desktop includes libepoxy's loader.
#include <GLES3/gl3.h>

// ES always takes a point's size from the vertex shader; the desktop has to
// switch that on. Enabling it here is a no-op rather than a GL error.
#ifndef GL_PROGRAM_POINT_SIZE
#define GL_PROGRAM_POINT_SIZE 0x8642
static inline void tav_gl_enable(GLenum capability) {
  if (capability != GL_PROGRAM_POINT_SIZE) {
    glEnable(capability);
  }
}
static inline void tav_gl_disable(GLenum capability) {
  if (capability != GL_PROGRAM_POINT_SIZE) {
    glDisable(capability);
  }
}
#define glEnable tav_gl_enable
#define glDisable tav_gl_disable
#endif
