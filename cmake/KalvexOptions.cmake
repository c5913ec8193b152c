# Build settings shared by every target of the project.

option(KALVEX_BUILD_TESTS "Build the GoogleTest suites" ON)
option(KALVEX_BUILD_BENCH "Build the Google Benchmark programs (scripts/bench turns them on)" OFF)
option(KALVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KALVEX_TSAN "Build with ThreadSanitizer (clang only; OpenMP through clang's runtime and its Archer tool)" OFF)
option(KALVEX_FUZZ "Build the libFuzzer targets (clang only; instruments everything with ASan and UBSan)" OFF)
option(KALVEX_BETA_VERSION "Mark the build as a pre-release build (Kernel::IsBetaVersion)" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# "Check" is the test command's build: the libraries lightly optimised with their assertions
# compiled in (-O1 compiles a quarter faster than -O2, and the suite runs about as fast), the
# test programs and fuzz harnesses optimised for debugging, which compiles faster still.
# (CMake creates the Check flag variables empty in the cache at project(); they are set here.)
set(KALVEX_CHECK_LIBRARY_FLAGS "-O1" CACHE STRING "Compiler flags of the Check build's libraries")
set(KALVEX_CHECK_TEST_FLAGS "-Og" CACHE STRING "Compiler flags of the Check build's test programs")
set(CMAKE_CXX_FLAGS_CHECK "${KALVEX_CHECK_LIBRARY_FLAGS}")

# Each target's files compile together in batches. Most of a small file's compile time is the
# fixed cost of one compiler run (loading the precompiled headers, parsing Qt's headers, first
# touch of its memory), so batches of 16 cut a clean build to well under a third. Files stay
# self-contained all the same: helpers in anonymous namespaces get names that don't clash with
# their batch neighbours.
option(KALVEX_UNITY_BUILD "Compile each target's files in batches (unity build)" ON)
set(KALVEX_UNITY_BATCH_SIZE 16 CACHE STRING "Number of files compiled together in one batch")
set(CMAKE_UNITY_BUILD ${KALVEX_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KALVEX_UNITY_BATCH_SIZE})
if(KALVEX_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every file is an included one, and g++ then warns of each class that derives
    # from a type of an anonymous namespace (test fixtures); for a batch that means nothing.
    add_compile_options(-Wno-subobject-linkage)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Node classes use virtual inheritance across library boundaries: keep one typeinfo per class.
set(CMAKE_CXX_VISIBILITY_PRESET default)
set(CMAKE_AUTOMOC ON)

find_program(KALVEX_CCACHE ccache)
if(KALVEX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${KALVEX_CCACHE}")
endif()

add_compile_options(-Wall -Wextra -fopenmp)
add_link_options(-fopenmp)
# lld links a program in a third of the time of the default linker.
find_program(KALVEX_LLD ld.lld)
if(KALVEX_LLD)
    add_link_options(-fuse-ld=lld)
endif()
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
