// emscripten links only the JS helpers something asks for: SDL2's audio
// calls these from its own JavaScript, so the web host asks for them here
// (web/main.cpp calls tavlomir_page_helpers once).
mergeInto(LibraryManager.library, {
  tavlomir_page_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  tavlomir_page_helpers: function () {},
});
