# Options every project target shares. Third-party code never sees -Werror.
add_library(tav_options INTERFACE)
target_compile_options(tav_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
# GCC 12 at -O3 reports overlapping copies inside std::string's operator+
# that cannot happen (GCC bug 105651); it would fail every optimised build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tav_options INTERFACE -Wno-restrict)
endif()
# No fused multiply-adds: a contracted a*b+c rounds once where the written
# one rounds twice, so replays would differ by target (docs/ARCHITECTURE.md).
target_compile_options(tav_options INTERFACE -ffp-contract=off)
if(TAV_SANITIZE)
  target_compile_options(tav_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(tav_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz targets: every project file is instrumented for libFuzzer's
# coverage; only the targets themselves link its main (fuzz/).
if(TAV_FUZZ)
  target_compile_options(tav_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                               -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tav_options INTERFACE -fsanitize=address,undefined)
endif()
# Native x86-64 builds assume what every such processor since 2009 has
# (x86-64-v2: SSE4.2): a floor or a round is one instruction instead of a
# sequence of them, with the same result to the bit.
if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  target_compile_options(tav_options INTERFACE -march=x86-64-v2)
endif()
