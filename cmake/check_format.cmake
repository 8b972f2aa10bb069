# Fails when a source or test file differs from the repository's .clang-format layout.
# usage: cmake -DROOT=<repository> -DCLANG_FORMAT=<program> -P check_format.cmake
file(GLOB_RECURSE sources ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Files not in the repository's layout (run clang-format -i on them):\n"
                      "${complaints}")
endif()
