# pw_public_headers(target PREFIX prefix HEADERS h1 h2 ...)
#
# Makes the listed headers, and only those, includable as "prefix/h1.h" by the
# target and by whoever links it. The target's public include folder is a
# build-tree folder of links to those headers, so the sibling folders of the
# sources stay out of reach.
function(pw_public_headers target)
    cmake_parse_arguments(PH "" "PREFIX" "HEADERS" ${ARGN})
    if(NOT PH_PREFIX OR NOT PH_HEADERS OR PH_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pw_public_headers(${target} PREFIX prefix HEADERS h1 h2 ...)")
    endif()
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    set(dir ${root}/${PH_PREFIX})
    # Start afresh so that a header taken off the list stops being reachable.
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    foreach(header IN LISTS PH_HEADERS)
        get_filename_component(source ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS ${source})
            message(FATAL_ERROR "pw_public_headers(${target}): no header ${source}")
        endif()
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${source} ${dir}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
