// emscripten links only the JS helpers something asks for: SDL2's audio
// calls these from its own JavaScript, so the web host asks for them here
// (web/main.cpp calls tavlomir_page_helpers once).
mergeInto(LibraryManager.library, {
  tavlomir_page_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  tavlomir_page_helpers: function () {},
  // SDL sizes the canvas at this many pixels per CSS pixel: the device's
  // ratio, but never more than 2 (a phone at 3 would draw 2.25 times the
  // pixels for a picture few can tell apart). The 3D scene may go coarser
  // still while frames run long (client/dynamic_resolution.hpp).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
