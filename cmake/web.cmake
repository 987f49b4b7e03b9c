# The browser build (cmake --preset web, after scripts/web has built the
# libraries): settings every target shares, and libepoxy's place taken by
# WebGL 2's OpenGL ES 3 headers, so the client's CMake finds its packages as
# on the desktop.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TAV_WEB builds with emscripten's toolchain: cmake --preset web (scripts/web)")
endif()
# The game reports failures as exceptions; emscripten catches none unless told.
# WebAssembly's own exceptions, not emscripten's JavaScript ones, with which
# every call an exception could pass through goes out to JavaScript and back
# (an invoke_ wrapper).
target_compile_options(tav_options INTERFACE -fwasm-exceptions)
target_link_options(tav_options INTERFACE -fwasm-exceptions)
# The features every browser and node since 2021 has: 128-bit SIMD for the
# vector maths the compiler finds, a float turned to an integer in one
# instruction (not a range check round a trapping one: the grids do it for
# every car every step), sign extension, and memory.copy and memory.fill for
# memcpy and memset. Rounding is IEEE's either way, and -ffp-contract=off
# keeps products and sums apart, so no result changes.
set(tav_wasm_features -msimd128 -mnontrapping-fptoint -msign-ext -mbulk-memory)
target_compile_options(tav_options INTERFACE ${tav_wasm_features})
target_link_options(tav_options INTERFACE ${tav_wasm_features})
# Optimised as one program at the link, as the native release builds are
# (CMAKE_INTERPROCEDURAL_OPTIMIZATION).
target_compile_options(tav_options INTERFACE -flto)
target_link_options(tav_options INTERFACE -flto)
# emscripten 3.1.6's clang 14 reaches coroutines through <experimental/coroutine>
# (platform/portable.hpp) and warns that this will go.
target_compile_options(tav_options INTERFACE -Wno-deprecated-experimental-coroutine)
set(TAV_WEB_PKGCONFIG ${CMAKE_BINARY_DIR}/pkgconfig)
file(WRITE ${TAV_WEB_PKGCONFIG}/epoxy.pc
     "Name: epoxy\nDescription: WebGL 2 as OpenGL ES 3.0\nVersion: 1.5\n"
     "Cflags: -I${PROJECT_SOURCE_DIR}/web/include\nLibs:\n")
set(ENV{PKG_CONFIG_PATH} ${TAV_WEB_PKGCONFIG})

# Debian's header-only packages (glm, nlohmann-json, CLI11) name /usr/include,
# where the host's C library would shadow emscripten's; their folders alone
# are linked into one of ours instead, once every package has been found.
function(tav_web_header_only_packages)
  set(headers ${CMAKE_BINARY_DIR}/host-headers)
  foreach(folder glm nlohmann CLI)
    file(MAKE_DIRECTORY ${headers})
    file(CREATE_LINK /usr/include/${folder} ${headers}/${folder} SYMBOLIC)
  endforeach()
  foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tav_web_header_only_packages)
