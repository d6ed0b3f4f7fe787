# pw_public_headers(target PREFIX prefix HEADERS h1 h2 ...)
#
# Gives a library a public include folder that holds only the listed headers,
# reached as "prefix/h1". Its other headers stay private: a library that does
# not link it cannot include them, and nobody can include its private ones.
function(pw_public_headers target)
    cmake_parse_arguments(P "" "PREFIX" "HEADERS" ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${P_PREFIX})
    foreach(header IN LISTS P_HEADERS)
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${P_PREFIX}/${header}
             SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
