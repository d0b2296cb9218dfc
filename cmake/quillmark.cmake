# Warnings: every target built here is this project's own code (the practice server's native
# modules are built by npm, Qt's and GoogleTest's headers are system headers), so all of them
# are compiled with the same warnings. QM_WERROR makes them errors; the test command turns it
# on, a developer's build keeps them as warnings.
option(QM_WERROR "treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
if(QM_WERROR)
  add_compile_options(-Werror)
endif()

# A build for the test command's sanitizer run: AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer, stopping at the first report (ASAN_OPTIONS and UBSAN_OPTIONS say
# the rest at run time).
option(QM_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# qm_add_library(NAME DIR [DEPS ...])
# A subsystem library made of every .cpp under DIR (recursively, except folders that are
# libraries of their own, listed in EXCLUDE). New files are picked up at the next build, so a
# subsystem grows by adding files, without editing build scripts.
function(qm_add_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(NOT srcs)
    # An empty subsystem still yields a target so that dependents link.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qm_add_qml_module(NAME URI uri [DEPENDENCIES uri...])
# Makes the subsystem library NAME a QML module: its classes marked QML_ELEMENT (and the other
# registration macros) become the types of `uri`, which the QML imports. The module is static:
# its plugin NAMEplugin registers the types in whatever executable links it (qm_qml links them
# all). The qmldir and the types file go to the common import folder (QT_QML_OUTPUT_DIRECTORY),
# where the QML module's compiler and qmllint find them.
function(qm_add_qml_module name)
  cmake_parse_arguments(ARG "" "URI" "DEPENDENCIES" ${ARGN})
  # QtQuick: the value types of the properties (point, rect, color) are Qt Quick's.
  qt_add_qml_module(${name} URI ${ARG_URI} VERSION 1.0 RESOURCE_PREFIX /qt/qml
    DEPENDENCIES QtQuick ${ARG_DEPENDENCIES})
  # The headers use the registration macros, so whoever includes them needs QtQml's headers.
  target_link_libraries(${name} PUBLIC Qt6::Qml)
  # Qt 6.4's generated registration file includes each header by its bare file name: only that
  # file gets the header folders on its include path.
  get_target_property(srcs ${name} SOURCES)
  set(header_dirs "")
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.h$")
      get_filename_component(dir ${src} DIRECTORY)
      list(APPEND header_dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_qmltyperegistrations.cpp
    PROPERTIES INCLUDE_DIRECTORIES "${header_dirs}")
endfunction()
