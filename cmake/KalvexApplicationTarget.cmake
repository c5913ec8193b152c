# kalvex_add_application_target(name FOLDERS ...)
# A target that builds what the program needs to run and nothing else: every target that the
# given folders and the folders below them build by default (the program, KalvexCore, the
# plug-ins, the stand-in components, the shaders, stamps and other generated data files, and
# the small tools that make them). scripts/run builds it, so that the window comes up without
# waiting for the test programs.
function(kalvex_add_application_target name)
    cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
    set(targets)
    set(pending ${ARG_FOLDERS})
    while(pending)
        list(POP_FRONT pending folder)
        get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_property(built DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS built)
            get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
            get_target_property(type ${target} TYPE)
            if(NOT excluded AND NOT type STREQUAL "INTERFACE_LIBRARY")
                list(APPEND targets ${target})
            endif()
        endforeach()
        get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND pending ${below})
    endwhile()
    add_custom_target(${name} DEPENDS ${targets})
endfunction()
