# Runs the cases of CASES (written by tests/layers/CMakeLists.txt): each
# preprocesses `#include "<header>"` with a target's include folders and fails
# the test, with one line naming the target and the header, when the header is
# not found where it must be or is found where it must not be.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(check target header expect includes)
    # A case of a header that is not there would pass for the wrong reason.
    if(NOT EXISTS ${SOURCE}/${header})
        message(SEND_ERROR "${target}: ${header} is not in the source tree")
        return()
    endif()
    string(MAKE_C_IDENTIFIER "${target}_${header}" name)
    file(WRITE ${WORK}/${name}.cpp "#include \"${header}\"\n")
    set(flags)
    foreach(folder IN LISTS includes)
        list(APPEND flags -I${folder})
    endforeach()
    execute_process(
        COMMAND ${COMPILER} -std=c++20 -E ${flags} ${WORK}/${name}.cpp -o ${WORK}/${name}.i
        RESULT_VARIABLE status ERROR_VARIABLE error)
    # The header itself missing (GCC's words, then Clang's), not one it includes.
    string(FIND "${error}" "${header}: No such file" named)
    if(named EQUAL -1)
        string(FIND "${error}" "'${header}' file not found" named)
    endif()
    if(expect STREQUAL "found" AND NOT status EQUAL 0)
        message(SEND_ERROR "${target} does not find its own ${header}: ${error}")
    elseif(expect STREQUAL "hidden" AND status EQUAL 0)
        message(SEND_ERROR "${target} sees ${header}, against the layers")
    elseif(expect STREQUAL "hidden" AND named EQUAL -1)
        message(SEND_ERROR "${target} including ${header} failed for another reason: ${error}")
    endif()
endfunction()

include(${CASES})
