# Unity build: a target's sources are compiled several to a translation unit,
# so that the headers they share (the program's own, Qt's, GoogleTest's) are
# read once for the batch instead of once for every file, which was most of a
# first build's time.
#
# That is only sound while no file's names can meet another's in a batch:
# - Test programs: every *Test.cpp / *Tests.cpp keeps all of its code, its
#   tests and its helpers, in a namespace named after the file
#   (FooTest.cpp: `namespace FooTestFile { ... }`), with its includes outside
#   it; the test TestFilesKeepToThemselves fails for a file that does not.
#   Their other sources (the shared fixtures and helpers that implement a
#   header) are compiled alone.
# - Libraries: a source that defines a macro, or that keeps to itself a name
#   another source of the library keeps to itself too, is compiled alone
#   (BriskoUnityAlone.awk, worked out at every configure).
# See docs/tests.md, "The first build".

# Off, every source is compiled alone (to compare build times, or to see a
# compiler's message about one file without the others around it).
option(BRISKO_UNITY_BUILD "Compile the libraries' and test programs' sources several to a translation unit" ON)
set(BRISKO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources in one translation unit of a unity build")

function(brisko_unity_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRISKO_UNITY_BATCH_SIZE})
  # Included into a batch, a source counts as a header to GCC, which then
  # warns of every class deriving from or holding a type of the file's
  # anonymous namespace, as if the file could be included twice; it never is.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# brisko_unity_build(TARGET): the test program's test files are compiled in
# batches; its other sources alone.
function(brisko_unity_build target)
  if(NOT BRISKO_UNITY_BUILD)
    return()
  endif()
  brisko_unity_batches(${target})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "Tests?\\.cpp$")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# brisko_unity_build_library(TARGET): the library's sources are compiled in
# batches, except those that must be compiled alone (cmake/BriskoUnityAlone.awk):
# a file that defines a macro, or that keeps to itself a name another of the
# library's files keeps to itself as well. Worked out at every configure
# (scripts/test configures before each build).
function(brisko_unity_build_library target)
  if(NOT BRISKO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  execute_process(COMMAND awk -f "${CMAKE_SOURCE_DIR}/cmake/BriskoUnityAlone.awk" ${sources}
    OUTPUT_VARIABLE alone RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not work out which sources of ${target} to compile alone")
  endif()
  string(REGEX REPLACE "\n$" "" alone "${alone}")
  string(REPLACE "\n" ";" alone "${alone}")
  set_source_files_properties(${alone} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  brisko_unity_batches(${target})
endfunction()
