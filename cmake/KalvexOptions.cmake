# Build settings shared by every target of the project.

option(KALVEX_BUILD_TESTS "Build the GoogleTest suites" ON)
option(KALVEX_BUILD_BENCH "Build the Google Benchmark programs" ON)
option(KALVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KALVEX_TSAN "Build with ThreadSanitizer (clang only; OpenMP through clang's runtime and its Archer tool)" OFF)
option(KALVEX_FUZZ "Build the libFuzzer targets (clang only; instruments everything with ASan and UBSan)" OFF)
option(KALVEX_BETA_VERSION "Mark the build as a pre-release build (Kernel::IsBetaVersion)" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Node classes use virtual inheritance across library boundaries: keep one typeinfo per class.
set(CMAKE_CXX_VISIBILITY_PRESET default)
set(CMAKE_AUTOMOC ON)

find_program(KALVEX_CCACHE ccache)
if(KALVEX_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${KALVEX_CCACHE}")
endif()

add_compile_options(-Wall -Wextra -fopenmp)
add_link_options(-fopenmp)
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,--no-undefined")

if(KALVEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot see the barriers of g++'s OpenMP runtime; clang's runtime tells it
# about them through the Archer tool (OMP_TOOL_LIBRARIES=libarcher.so at run time, see
# scripts/test). As for fuzzing, the sanitizer runtime is linked into executables only.
if(KALVEX_TSAN)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
        add_link_options(-fsanitize=thread)
        string(REPLACE "-Wl,--no-undefined" "" CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS}")
        string(REPLACE "-Wl,--no-undefined" "" CMAKE_MODULE_LINKER_FLAGS "${CMAKE_MODULE_LINKER_FLAGS}")
    else()
        message(WARNING "KALVEX_TSAN needs clang (for example CXX=clang++-14)")
    endif()
endif()

# Fuzzing needs libFuzzer, which only clang has; the code under test gets the fuzzer's coverage
# instrumentation and both sanitizers, the fuzz programs link the fuzzer's main.
set(KALVEX_FUZZ_TARGETS OFF)
if(KALVEX_FUZZ)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(KALVEX_FUZZ_TARGETS ON)
        add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        add_link_options(-fsanitize=address,undefined)
        # clang links the sanitizer and fuzzer runtimes into executables only: the libraries'
        # references to them are resolved when the program loads them.
        string(REPLACE "-Wl,--no-undefined" "" CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS}")
        string(REPLACE "-Wl,--no-undefined" "" CMAKE_MODULE_LINKER_FLAGS "${CMAKE_MODULE_LINKER_FLAGS}")
    else()
        message(WARNING "KALVEX_FUZZ needs clang (for example CXX=clang++-14); the fuzz targets are not built")
    endif()
endif()
