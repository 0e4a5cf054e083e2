# plavona_folder_library(NAME [EXCLUDE_DIRS dirs...] [LINK libs...])
# A library made of every .cpp and .h below the calling folder (except files named *_main.cpp and
# the folders EXCLUDE_DIRS names), so that adding a file needs no CMake edit. Headers are included
# by their path from the source root ("device/cd_audio.h"). A folder with headers only becomes an
# interface library. LINK names what the folder's own files include: nothing else makes another
# folder's headers reachable.
function(plavona_folder_library name)
    cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE_DIRS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
    foreach(dir ${ARG_EXCLUDE_DIRS})
        list(FILTER sources EXCLUDE REGEX "/${dir}/")
    endforeach()
    set(has_cpp FALSE)
    foreach(s ${sources})
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_LINK})
    else()
        add_library(${name} INTERFACE ${sources})
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
    endif()
endfunction()
