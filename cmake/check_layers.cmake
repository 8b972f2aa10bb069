# Fails when a core subsystem under SRC includes a file of a subsystem above it.
# usage: cmake -DSRC=<folder holding the subsystems> -P check_layers.cmake
# Windows (forms/) may include anything below the program; only the core files are checked.

# Bottom to top: a subsystem may include its own files and those of the levels below it.
set(levels platform settings profile generation buildgrid export "textobjects database bulkcopy"
  session app cli)

set(level 0)
foreach(group ${levels})
  string(REPLACE " " ";" subs "${group}")
  foreach(sub ${subs})
    set(level_of_${sub} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(faults "")
foreach(group ${levels})
  string(REPLACE " " ";" subs "${group}")
  foreach(sub ${subs})
    file(GLOB files ${SRC}/${sub}/*.h ${SRC}/${sub}/*.cpp)
    foreach(f ${files})
      get_filename_component(name ${f} NAME)
      file(STRINGS ${f} includes REGEX "^#include \"[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
        if(NOT DEFINED level_of_${target} OR target STREQUAL sub)
          continue()
        endif()
        if(level_of_${target} GREATER level_of_${sub})
          list(APPEND faults "${sub}/${name} includes ${target}/, a subsystem above ${sub}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "Upward includes:\n  ${text}")
endif()
