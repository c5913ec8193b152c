# Fills the OBJ reader's fuzz corpus: the hand-written seeds beside this file and the small
# OBJ files of Debian's assimp-testmodels package (when installed). Large files are left out:
# they would only slow every mutation down.
#   cmake -DSEEDS=<folder> -DOUT=<corpus> -P ObjSeeds.cmake
file(MAKE_DIRECTORY "${OUT}")
file(GLOB own "${SEEDS}/*.obj")
file(GLOB package /usr/share/assimp/models/OBJ/*.obj /usr/share/assimp/models/invalid/*.obj)
foreach(seed IN LISTS own package)
    file(SIZE "${seed}" size)
    if(size LESS 65536)
        get_filename_component(name "${seed}" NAME)
        get_filename_component(folder "${seed}" DIRECTORY)
        get_filename_component(folder "${folder}" NAME)
        configure_file("${seed}" "${OUT}/${folder}_${name}" COPYONLY)
    endif()
endforeach()
