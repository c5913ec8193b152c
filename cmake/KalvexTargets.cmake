# Helpers that give every plug-in and test suite the same shape.

# kalvex_add_plugin(Name SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY folder])
# One shared library "<Name>.kvp" (SONAME the same) in <build>/plugins, or in the given folder
# (test plug-ins). Its run path is only "$ORIGIN:$ORIGIN/..", in the build tree too, so that a
# plug-in finds the plug-ins it links beside itself, or already loaded, as it will when shipped.
function(kalvex_add_plugin name)
    cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_OUTPUT_DIRECTORY)
        set(ARG_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/plugins")
    endif()
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE KalvexCore ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ".kvp" NO_SONAME OFF
        LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIRECTORY}"
        BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
endfunction()

# kalvex_hold_linked_libraries()
# The programs made after the call in the calling folder and in the folders below it keep every
# shared library that their link line names. Debian's g++ links with --as-needed, and a program
# that reaches a plug-in only through a reference the optimiser removes (a class descriptor
# taken so that the plug-in registers its classes) would otherwise lose the plug-in in an
# optimised build alone. tests/tools/held_plugins.py checks every such program of a build tree.
function(kalvex_hold_linked_libraries)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--no-as-needed>")
endfunction()

# kalvex_test_program(target)
# A program that only tests or fuzzes: in the Check build it is lightly optimised (it compiles far
# faster and runs fast enough), and it moc-processes nothing unless it asks for it.
function(kalvex_test_program target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:Check>:${KALVEX_CHECK_TEST_FLAGS}>")
    # No test source declares a Q_OBJECT class; one that does sets AUTOMOC ON again.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# kalvex_test_precompiled_header()
# The precompiled header that all test programs share (GoogleTest, QtCore, common standard
# headers), built once by the tiny target KalvexTestHeaders: one header per program cost as much
# to build as a whole batch of tests. The target links what every test program links, so that
# its compile flags and definitions match theirs (g++ and clang refuse a header built otherwise).
function(kalvex_test_precompiled_header)
    if(TARGET KalvexTestHeaders)
        return()
    endif()
    set(source "${CMAKE_BINARY_DIR}/KalvexTestHeaders.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Only carries the test programs' precompiled header.\nint main() { return 0; }\n")
    add_executable(KalvexTestHeaders EXCLUDE_FROM_ALL "${source}")
    target_link_libraries(KalvexTestHeaders PRIVATE KalvexCore GTest::gtest GTest::gmock)
    kalvex_test_program(KalvexTestHeaders)
    set_target_properties(KalvexTestHeaders PROPERTIES UNITY_BUILD OFF)
    target_precompile_headers(KalvexTestHeaders PRIVATE
        <gtest/gtest.h> <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QDir>
        <QtCore/QFile> <QtCore/QTemporaryDir> <vector> <memory> <functional> <cmath> <cstring>)
endfunction()

# kalvex_add_test(area SOURCES ... [LIBS ...] [ENVIRONMENT ...] [PROPERTIES ...])
# GUI and OpenGL cases run under the X server that the test command starts (xvfb-run).
# One GoogleTest executable per source area, registered with CTest under the prefix "<area>.".
function(kalvex_add_test area)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT;PROPERTIES" ${ARGN})
    set(target "test_${area}")
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE KalvexCore KalvexTestMain GTest::gtest GTest::gmock ${ARG_LIBS})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/source" "${PROJECT_SOURCE_DIR}/tests")
    kalvex_test_program(${target})
    # Every test file parses GoogleTest and QtCore: once per build instead of once per file.
    kalvex_test_precompiled_header()
    target_precompile_headers(${target} REUSE_FROM KalvexTestHeaders)
    # An empty ENVIRONMENT value would vanish from the list and pair the next property's
    # name with the wrong value: it is passed only when there is one.
    set(environment)
    if(ARG_ENVIRONMENT)
        set(environment ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${target} TEST_PREFIX "${area}." DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${area}" ${environment} ${ARG_PROPERTIES})
endfunction()

# kalvex_add_shaders(target SHADERS <source> <output> [<source> <output> ...])
# Scrambles each GLSL source (relative to the calling folder) with the build's ShaderScrambler
# into <build>/<output>, the path below the output's data tree that the program reads it from
# (for instance "Shaders/Name.bin"), and makes the target that builds them all. A library that
# reads the files at run time depends on the target.
function(kalvex_add_shaders target)
    cmake_parse_arguments(ARG "" "" "SHADERS" ${ARGN})
    list(LENGTH ARG_SHADERS count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "kalvex_add_shaders(${target}): SHADERS takes pairs of a source and an output")
    endif()
    set(outputs)
    math(EXPR last "${count} - 1")
    foreach(index RANGE 0 ${last} 2)
        math(EXPR next "${index} + 1")
        list(GET ARG_SHADERS ${index} source)
        list(GET ARG_SHADERS ${next} output)
        get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        set(output "${CMAKE_BINARY_DIR}/${output}")
        get_filename_component(folder "${output}" DIRECTORY)
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
            COMMAND ShaderScrambler "${source}" "${output}"
            DEPENDS ShaderScrambler "${source}"
            COMMENT "Scrambling shader ${output}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
