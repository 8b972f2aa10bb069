# The warnings every build gives, the stricter ones CI adds, and the sanitizer builds.
#
# QUINTARA_WERROR            the clean warnings fail the build (CI, the "ci" preset)
# QUINTARA_STRICT_WARNINGS   also the conversion and shadowing warnings the tree does not pass
#                            yet; they are reported, never errors, except in the subsystems
#                            of QUINTARA_STRICT_CLEAN_SUBSYSTEMS
# QUINTARA_SANITIZE          e.g. "address,undefined" or "thread": the whole build instrumented
option(QUINTARA_WERROR "Warnings are errors" OFF)
option(QUINTARA_STRICT_WARNINGS "Also warn about conversions and shadowing" OFF)
set(QUINTARA_SANITIZE "" CACHE STRING "Sanitizers for the whole build, e.g. address,undefined")

# Warnings the whole tree passes: errors under QUINTARA_WERROR.
set(QUINTARA_CLEAN_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wnon-virtual-dtor
    -Woverloaded-virtual)
# Warnings the tree does not pass yet: reported by QUINTARA_STRICT_WARNINGS builds so each
# subsystem can be brought clean and then listed below.
set(QUINTARA_NOISY_WARNINGS -Wshadow -Wconversion -Wsign-conversion)
# Subsystems that pass the noisy warnings too: there they are errors under QUINTARA_WERROR.
set(QUINTARA_STRICT_CLEAN_SUBSYSTEMS "")

# Warnings of -Wall/-Wextra that stay warnings under QUINTARA_WERROR: GCC's flow analysis at
# -O3 reports uninitialised optionals and overlapping copies inside the standard library that
# cannot happen, and the test macros inside an unbraced if read as a dangling else.
set(QUINTARA_NOT_YET_ERRORS dangling-else)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QUINTARA_NOT_YET_ERRORS maybe-uninitialized restrict)
endif()

target_compile_options(quintara_build_flags INTERFACE ${QUINTARA_CLEAN_WARNINGS})
if(QUINTARA_WERROR)
  target_compile_options(quintara_build_flags INTERFACE -Werror)
  foreach(w ${QUINTARA_NOT_YET_ERRORS})
    target_compile_options(quintara_build_flags INTERFACE -Wno-error=${w})
  endforeach()
endif()
if(QUINTARA_STRICT_WARNINGS)
  foreach(w ${QUINTARA_NOISY_WARNINGS})
    string(REGEX REPLACE "^-W" "-Wno-error=" no_error ${w})
    target_compile_options(quintara_build_flags INTERFACE ${w} ${no_error})
  endforeach()
endif()

# Called for each subsystem library: the noisy warnings are errors where it is listed clean.
function(quintara_strict_warnings target subsystem)
  if(QUINTARA_WERROR AND QUINTARA_STRICT_WARNINGS AND subsystem IN_LIST QUINTARA_STRICT_CLEAN_SUBSYSTEMS)
    foreach(w ${QUINTARA_NOISY_WARNINGS})
      string(REGEX REPLACE "^-W" "-Werror=" as_error ${w})
      target_compile_options(${target} PRIVATE ${as_error})
    endforeach()
  endif()
endfunction()

if(QUINTARA_SANITIZE)
  # Every object and the programs, tests and tools: a finding stops the run (no recovery), so
  # a test that reaches undefined behaviour fails.
  set(sanitize_flags -fsanitize=${QUINTARA_SANITIZE} -fno-omit-frame-pointer -g)
  if(QUINTARA_SANITIZE MATCHES "undefined")
    list(APPEND sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${sanitize_flags})
  add_link_options(-fsanitize=${QUINTARA_SANITIZE})
endif()
