# Every subsystem folder is one static library that links only the subsystems below it and
# the outside libraries it uses, so a call reaching upwards fails to link. quintara_core
# gathers them for the programs, tests and tools.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_library(quintara_build_flags INTERFACE)
target_include_directories(quintara_build_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(quintara_build_flags INTERFACE
  QT_NO_KEYWORDS QUINTARA_VERSION="${PROJECT_VERSION}")
target_link_libraries(quintara_build_flags INTERFACE Qt6::Core)
include(QuintaraWarnings)

set_property(GLOBAL PROPERTY QUINTARA_CORE_MODULES "")
set_property(GLOBAL PROPERTY QUINTARA_GUI_SOURCES "")

# An include reaching into a subsystem above its own fails the build, not only the tests.
add_custom_target(quintara_layering
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src
          -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that the core subsystems include only those below them")

# quintara_add_subsystem(NAME [USES subsystems below...] [LIBS outside libraries...]): the
# folder's *.cpp are its core sources, forms/*.cpp its windows (compiled into the GUI only).
# New files are picked up without editing CMake.
function(quintara_add_subsystem name)
  cmake_parse_arguments(S "" "" "USES;LIBS" ${ARGN})
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB form_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp)
  add_library(qz_${name} STATIC ${core_sources})
  add_dependencies(qz_${name} quintara_layering)
  quintara_strict_warnings(qz_${name} ${name})
  target_link_libraries(qz_${name} PUBLIC quintara_build_flags ${S_LIBS})
  foreach(below ${S_USES})
    target_link_libraries(qz_${name} PUBLIC qz_${below})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUINTARA_CORE_MODULES qz_${name})
  if(form_sources)
    quintara_add_forms(${form_sources})
  endif()
endfunction()

# quintara_add_forms(SOURCES...): windows of one subsystem, compiled into the GUI only.
function(quintara_add_forms)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUINTARA_GUI_SOURCES ${abs})
  endforeach()
endfunction()
