# Build settings shared by every target of the project.

option(KALVEX_BUILD_TESTS "Build the GoogleTest suites" ON)
option(KALVEX_BUILD_BENCH "Build the Google Benchmark programs" ON)
option(KALVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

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
