# Headers are included by their path from the source root ("device/cd_audio.h"), yet each target
# reaches only the headers of the folders it links: a folder's headers are linked (as symbolic
# links) into build/include/<target>/ under that path, and that folder alone is the include path
# the target passes on. So the LINK list of a folder is the whole of what its files may include;
# a header of a folder it does not link is "not found" at compile time.

# plavona_target_headers(TARGET PUBLIC|PRIVATE|INTERFACE HEADERS...)
# Makes HEADERS (.h files, absolute or relative to the calling folder) reachable by their path
# from the source root, for TARGET and, unless PRIVATE, for what links it.
function(plavona_target_headers target scope)
    set(stage ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    foreach(header ${ARGN})
        if(NOT header MATCHES "\\.h$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE ${header})
            set(header ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        endif()
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${header})
        get_filename_component(folder ${stage}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${header} ${stage}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${stage})
endfunction()

# plavona_folder_library(NAME [EXCLUDE_DIRS dirs...] [LINK libs...])
# A library made of every .cpp and .h below the calling folder (except files named *_main.cpp and
# the folders EXCLUDE_DIRS names), so that adding a file needs no CMake edit. A folder with
# headers only becomes an interface library. LINK names the folders (their libraries) and
# packages that the folder's own files use: their headers, and nothing else, are reachable.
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
        plavona_target_headers(${name} PUBLIC ${sources})
        target_link_libraries(${name} PUBLIC ${ARG_LINK})
    else()
        add_library(${name} INTERFACE ${sources})
        plavona_target_headers(${name} INTERFACE ${sources})
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
    endif()
endfunction()
