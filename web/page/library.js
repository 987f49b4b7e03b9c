// emscripten links only the JS helpers something asks for: SDL2's audio
// calls these from its own JavaScript, so the web host asks for them here
// (web/main.cpp calls tavlomir_page_helpers once).
mergeInto(LibraryManager.library, {
  tavlomir_page_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  tavlomir_page_helpers: function () {},
  // SDL sizes the canvas at this many pixels per CSS pixel: the ratio the
  // game's dynamic resolution chose (client/dynamic_resolution.hpp: at most
  // 2, lower while frames run long), which it sets before the window is
  // made and again, with a resize for SDL to read it, when it changes.
  emscripten_get_device_pixel_ratio: function () {
    return Module["tavlomirCanvasRatio"] || (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
  },
});
