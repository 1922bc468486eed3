# Unity build of the test programs: their test files are compiled several to a
# translation unit, so that the program's own headers and GoogleTest's are
# read once for the batch instead of once for every file, which was most of a
# test program's compile time.
#
# That is only sound when no test file's names can meet another's: every
# *Test.cpp / *Tests.cpp of a test program keeps all of its code, its tests
# and its helpers, in a namespace named after the file (FooTest.cpp:
# `namespace FooTestFile { ... }`), with its includes outside it. The check
# TestFilesKeepToThemselves fails for a file that does not (see
# docs/tests.md, "The first build"). Other sources of a test program (the
# shared fixtures and helpers that implement a header) are compiled alone.

# Off, every source is compiled alone (to compare build times, or to see a
# compiler's message about one file without the others around it).
option(BRISKO_UNITY_BUILD "Compile the test programs' test files several to a translation unit" ON)
set(BRISKO_UNITY_BATCH_SIZE 8 CACHE STRING "Test files in one translation unit of a unity build")

# brisko_unity_build(TARGET): the target's test files are compiled in batches;
# its other sources alone.
function(brisko_unity_build target)
  if(NOT BRISKO_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRISKO_UNITY_BATCH_SIZE})
  # Included into a batch, a test file counts as a header to GCC, which then
  # warns of every test deriving from a fixture in the file's anonymous
  # namespace, as if the file could be included twice; it never is.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "Tests?\\.cpp$")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
