# The warnings of the project's own targets, set on each target so that code
# of others (a test framework's, a toolkit's) keeps its own. Every warning is
# an error.
#
#   torvik_warnings(<target> [NO_CONVERSION])
#
# -Wconversion (implicit conversions that may change a value) is on unless
# NO_CONVERSION is given.
function(torvik_warnings target)
  cmake_parse_arguments(W "NO_CONVERSION" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  # The fuzzing tree is built by another compiler, whose warnings differ: it
  # is there to find faults, not to judge the code's style.
  if(NOT TORVIK_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NOT W_NO_CONVERSION)
    target_compile_options(${target} PRIVATE -Wconversion)
  endif()
  # GCC 12 reports standard-library copies inlined at -O2 as overlapping or
  # out of bounds (known false positives of these four checks); keep them
  # warnings there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow
      -Wno-error=stringop-overread)
  endif()
  set_property(TARGET ${target} PROPERTY TORVIK_WARNINGS ON)
endfunction()

# Stops the configuration when a target that compiles code of the project
# has no warnings set, which would otherwise go unnoticed.
function(torvik_check_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(warned ${target} TORVIK_WARNINGS)
    if(NOT warned)
      message(FATAL_ERROR "${target} (${directory}): no torvik_warnings() for it")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    torvik_check_warnings(${subdirectory})
  endforeach()
endfunction()
