# Helpers that give every library and program of the project the same shape.

# kvr_library(Name DIR <dir> ROOT <include root> [DEPS <libs>...])
# One static library from every .cpp below DIR; its headers are included as "<path below ROOT>".
function(kvr_library Name)
    cmake_parse_arguments(ARG "" "DIR;ROOT" "DEPS" ${ARGN})
    file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
    if(NOT Sources)
        set(Sources "${PROJECT_SOURCE_DIR}/cmake/Empty.cpp")
    endif()
    add_library(${Name} STATIC ${Sources})
    target_include_directories(${Name} PUBLIC "${PROJECT_SOURCE_DIR}/${ARG_ROOT}")
    target_link_libraries(${Name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${Name} PUBLIC KVR_PROJECT_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# kvr_link_modules(Target <libs>...)
# Links reflected modules whole: their types register through static objects that nothing else references.
function(kvr_link_modules Target)
    target_link_libraries(${Target} PRIVATE ${ARGN})
    set(Whole "")
    foreach(Lib IN LISTS ARGN)
        list(APPEND Whole "$<TARGET_FILE:${Lib}>")
    endforeach()
    target_link_options(${Target} PRIVATE "LINKER:--whole-archive" ${Whole} "LINKER:--no-whole-archive")
endfunction()
