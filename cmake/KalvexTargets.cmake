# Helpers that give every plug-in and test suite the same shape.

# kalvex_add_plugin(Name SOURCES ... [LIBS ...])
# One shared library "<Name>.kvp" in <build>/plugins, found beside its siblings at run time.
function(kalvex_add_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE KalvexCore ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ".kvp" NO_SONAME OFF
        LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/plugins"
        BUILD_RPATH "$ORIGIN:$ORIGIN/.." INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
endfunction()

# kalvex_test_program(target)
# A program that only tests or fuzzes: in the Check build it is lightly optimised (it compiles far
# faster and runs fast enough), and it moc-processes nothing unless it asks for it.
function(kalvex_test_program target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:Check>:${KALVEX_CHECK_TEST_FLAGS}>")
    # No test source declares a Q_OBJECT class; one that does sets AUTOMOC ON again.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# kalvex_add_test(area SOURCES ... [LIBS ...])
# GUI and OpenGL cases run under the X server that the test command starts (xvfb-run).
# One GoogleTest executable per source area, registered with CTest under the prefix "<area>.".
function(kalvex_add_test area)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(target "test_${area}")
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE KalvexCore KalvexTestMain GTest::gtest GTest::gmock ${ARG_LIBS})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/source" "${PROJECT_SOURCE_DIR}/tests")
    kalvex_test_program(${target})
    # Every test file parses GoogleTest and QtCore: once per program instead of once per file.
    target_precompile_headers(${target} PRIVATE
        <gtest/gtest.h> <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QDir>
        <QtCore/QFile> <QtCore/QTemporaryDir> <vector> <memory> <functional> <cmath> <cstring>)
    gtest_discover_tests(${target} TEST_PREFIX "${area}." DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${area}")
endfunction()
