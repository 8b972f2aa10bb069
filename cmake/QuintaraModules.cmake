# Every subsystem folder is one object library; quintara_core gathers them into one
# static library so tests and tools link it instead of recompiling sources.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_library(quintara_build_flags INTERFACE)
target_include_directories(quintara_build_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(quintara_build_flags INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(quintara_build_flags INTERFACE
  QT_NO_KEYWORDS QUINTARA_VERSION="${PROJECT_VERSION}")
target_link_libraries(quintara_build_flags INTERFACE Qt6::Core)

set_property(GLOBAL PROPERTY QUINTARA_CORE_MODULES "")
set_property(GLOBAL PROPERTY QUINTARA_GUI_SOURCES "")

# quintara_add_subsystem(NAME): the folder's *.cpp are its core sources, forms/*.cpp its
# windows (compiled into the GUI only). New files are picked up without editing CMake.
function(quintara_add_subsystem name)
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB form_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp)
  if(core_sources)
    quintara_add_module(${name} ${core_sources})
  endif()
  if(form_sources)
    quintara_add_forms(${form_sources})
  endif()
endfunction()

# quintara_add_module(NAME SOURCES...): core sources of one subsystem.
function(quintara_add_module name)
  add_library(qz_${name} OBJECT ${ARGN})
  target_link_libraries(qz_${name} PUBLIC quintara_build_flags PkgConfig::ODBC PkgConfig::LIBZIP
    PkgConfig::XLSXWRITER PkgConfig::LIBXML2 ZLIB::ZLIB)
  set_property(GLOBAL APPEND PROPERTY QUINTARA_CORE_MODULES qz_${name})
endfunction()

# quintara_add_forms(SOURCES...): windows of one subsystem, compiled into the GUI only.
function(quintara_add_forms)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUINTARA_GUI_SOURCES ${abs})
  endforeach()
endfunction()
