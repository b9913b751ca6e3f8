# Build flags shared by every target of the project, and helpers that add
# the project's libraries, tests and fuzz targets the same way everywhere.

add_library(tv_flags INTERFACE)
target_compile_options(tv_flags INTERFACE
  -Wall -Wextra -fwrapv -ffp-contract=off)
target_include_directories(tv_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(TV_WERROR)
  target_compile_options(tv_flags INTERFACE -Werror)
endif()

# Outside the sanitizer builds every function and datum gets a section of
# its own, so that the programs' link can drop what nothing calls.
if(NOT TV_SANITIZE AND NOT TV_TSAN AND NOT TV_FUZZ)
  set(TV_LEAN_PROGRAMS ON)
  target_compile_options(tv_flags INTERFACE -ffunction-sections -fdata-sections)
endif()

# The linker: mold, else lld, where the compiler can use it (TV_LINKER names
# one, or "default" for the compiler's own). The test build links some two
# hundred programs with the sanitizers; mold links the largest in a third of
# the time of the system's default linker, lld in half.
include(CheckLinkerFlag)
set(TV_LINKER "auto" CACHE STRING "The linker: auto (mold, else lld, else the default), default, or a name for -fuse-ld=")
if(TV_LINKER STREQUAL "auto")
  set(candidates mold lld)
elseif(TV_LINKER STREQUAL "default")
  set(candidates)
else()
  set(candidates ${TV_LINKER})
endif()
foreach(linker ${candidates})
  check_linker_flag(CXX -fuse-ld=${linker} TV_LINKER_${linker}_WORKS)
  if(TV_LINKER_${linker}_WORKS)
    add_link_options(-fuse-ld=${linker})
    message(STATUS "Linker: ${linker}")
    break()
  endif()
endforeach()

# The sanitizer builds keep line tables only (-g1): their reports name the
# function, file and line of every frame, and the compiler writes a fifth
# less. Split debug information would keep more for a debugger, but the
# sanitizers' own symboliser cannot read it and reports would lose their
# lines.
if(TV_SANITIZE OR TV_TSAN)
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()

if(TV_SANITIZE)
  # GCC leaves float-to-int overflow out of "undefined"; it is named here.
  target_compile_options(tv_flags INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
    -fno-omit-frame-pointer)
  target_link_options(tv_flags INTERFACE -fsanitize=address,undefined)
endif()
if(TV_TSAN)
  # The mixer's and voice's threads (the tsan preset builds and runs only those tests).
  target_compile_options(tv_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tv_flags INTERFACE -fsanitize=thread)
endif()
if(TV_FUZZ)
  # Any sanitizer finding stops the fuzzer, which keeps the input that made it.
  # Alignment is left to the sanitizer test build: its check on every pointer
  # use is a comparison the coverage instrumentation traces as if the input
  # steered it, a sixth of some targets' time, and on this processor a
  # misaligned access that matters faults by itself.
  target_compile_options(tv_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=alignment -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tv_flags INTERFACE -fsanitize=address,undefined)
endif()

# tv_unity(target): compiles the target's files as one unit, a third to a
# sixth of the time of compiling them apart: the headers are read and the
# templates of the standard library and the test framework instantiated and
# compiled once. The files' private names (anonymous namespace, static) then
# share one scope. Where two of them clash - two branches, each sound, can
# bring them together - the unit's launcher (unity_compile.sh) compiles its
# files one by one instead and says which names to rename, so a clash costs
# time, not the build. A file that must stay apart is set apart with the
# source property SKIP_UNITY_BUILD_INCLUSION.
function(tv_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  set(launchers ${PROJECT_SOURCE_DIR}/cmake/unity_compile.sh)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(launcher)
    list(APPEND launchers ${launcher})
  endif()
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launchers}")
endfunction()

# tv_subsystem([UNITY] DEPENDS ...): the static library tv_<folder> of every
# .cpp file in the calling folder and its subfolders (except the program
# entry, which each program compiles itself). One library per subsystem
# folder. A project library named in DEPENDS must stand on an earlier floor
# (TV_FLOORS). UNITY compiles the files as one unit (tv_unity).
function(tv_subsystem)
  cmake_parse_arguments(A "UNITY" "" "DEPENDS" ${ARGN})
  get_filename_component(sub ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  list(FIND TV_FLOORS ${sub} floor)
  foreach(dep ${A_DEPENDS})
    if(dep MATCHES "^tv_(.+)$")
      list(FIND TV_FLOORS ${CMAKE_MATCH_1} depFloor)
      if(depFloor LESS 0 OR NOT depFloor LESS floor)
        message(FATAL_ERROR "tv_${sub} may not depend on ${dep}: it does not stand on a lower floor "
                            "(floors from the bottom: ${TV_FLOORS}). Call upward through a hook.")
      endif()
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/entry\\.cpp$")
  add_library(tv_${sub} STATIC ${sources})
  target_link_libraries(tv_${sub} PUBLIC tv_flags ${A_DEPENDS})
  if(A_UNITY)
    tv_unity(tv_${sub})
  endif()
  string(REPLACE ";" " " line "${sub}: ${A_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY TV_LAYER_LINES "${line}")
endfunction()

# tv_check_links(libs...): for each library a small program that takes every
# object of the library and links only what the library declares, so a call
# to a library it does not declare (an upward call) fails the build. Also
# writes layers.txt, which the include check of the tests reads.
function(tv_check_links)
  foreach(lib ${ARGN})
    set(main ${CMAKE_BINARY_DIR}/linkcheck/${lib}.cpp)
    if(NOT EXISTS ${main})
      file(WRITE ${main} "int main() { return 0; }\n")
    endif()
    add_executable(${lib}_linkcheck ${main})
    target_link_libraries(${lib}_linkcheck PRIVATE tv_flags "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    set_target_properties(${lib}_linkcheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
  endforeach()
  get_property(lines GLOBAL PROPERTY TV_LAYER_LINES)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${text}\n")
endfunction()

# tv_test_objects(file...): test sources that many test programs list (the
# support code, shared fixtures) are compiled once, into an object library
# each, instead of once in every program that lists them. tv_test and tv_fuzz
# take the library in place of the file; the file is still named where it is
# used. A shared file must build with the flags every test has.
function(tv_test_objects)
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
    string(MAKE_C_IDENTIFIER "tvobj_${rel}" lib)
    add_library(${lib} OBJECT EXCLUDE_FROM_ALL ${path})
    target_link_libraries(${lib} PUBLIC tv_flags ${TV_TEST_LIBS} GTest::gtest GTest::gmock)
    target_include_directories(${lib} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${lib} PRIVATE TV_GAME_DIR="${TV_GAME_DIR}" _REENTRANT)
    set_property(GLOBAL PROPERTY "TV_TEST_OBJECT:${path}" ${lib})
  endforeach()
endfunction()

# tv_split_shared(sourcesVar objectsVar file...): the files that are compiled
# on their own go to sourcesVar, the object libraries of shared ones to
# objectsVar.
function(tv_split_shared sourcesVar objectsVar)
  set(own "")
  set(shared "")
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE)
    get_property(lib GLOBAL PROPERTY "TV_TEST_OBJECT:${path}")
    if(lib)
      list(APPEND shared ${lib})
    else()
      list(APPEND own ${src})
    endif()
  endforeach()
  set(${sourcesVar} ${own} PARENT_SCOPE)
  set(${objectsVar} ${shared} PARENT_SCOPE)
endfunction()

# What every test program of an ordinary build gets (sources: the files it
# compiles itself):
# - Its files compile as one unit (TV_UNITY_TESTS, tv_unity): each file
#   instantiates much the same templates of the test framework and the
#   standard library, and one unit compiles them once (a program of five
#   files in half the time).
#   The files are included by the unit, so GCC takes them for headers and
#   would warn of a test class deriving from a fixture in an anonymous
#   namespace, which is sound in a file of its own program.
# - In the sanitizer builds it is linked position-dependent: a program that
#   starts once for each of its cases then has none of its own pointers to
#   relocate at every start (close to 300 000 in the largest).
option(TV_UNITY_TESTS "Compile each test program's files as one unit" ON)
function(tv_test_program_options name)
  list(LENGTH ARGN count)
  if(TV_UNITY_TESTS AND count GREATER 1)
    tv_unity(${name})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TV_SANITIZE OR TV_TSAN)
    target_link_options(${name} PRIVATE -no-pie)
  endif()
endfunction()

# tv_test(name SOURCES ... [DEPENDS ...]): a GoogleTest suite run by CTest,
# linked with every subsystem library (TV_TEST_LIBS).
# Tests run in a scratch folder of their own below the build tree.
function(tv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  if(TV_FUZZ)
    # The fuzz build makes only the fuzz targets; the test stays declared so
    # that lines about it still apply.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    return()
  endif()
  tv_split_shared(sources objects ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/headless_env.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/child_log.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tv_flags ${TV_TEST_LIBS} ${A_DEPENDS} ${objects}
    GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TV_GAME_DIR="${TV_GAME_DIR}")
  if(TARGET data)
    add_dependencies(${name} data)  # tests may read the demo data
  endif()
  set(work ${CMAKE_BINARY_DIR}/testwork/${name})
  file(MAKE_DIRECTORY ${work})
  # For the runs of whole programs (tests/CMakeLists.txt writes the list).
  set_property(GLOBAL APPEND PROPERTY TV_TEST_PROGRAMS "$<TARGET_FILE:${name}>\t${work}")
  # Every test program includes the test framework; its headers are compiled
  # once, with the support code, and reused. A precompiled header serves only
  # programs built with the same macros: the window system's headers ask for
  # _REENTRANT, so every test program has it.
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_precompile_headers(${name} REUSE_FROM tvobj_tests_support_child_log_cpp)
  tv_test_program_options(${name} ${sources})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${work} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# tv_fuzz(name SOURCES ... [DEPENDS ...] CORPUS dir): a libFuzzer target. In an
# ordinary build it links a small driver that runs every file of the seed
# corpus once, and CTest runs it, so each target is exercised in CI.
function(tv_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
  if(TV_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    tv_split_shared(sources objects ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus_driver.cpp)
    add_executable(${name} ${sources})
    tv_test_program_options(${name} ${sources})
  endif()
  target_link_libraries(${name} PRIVATE tv_flags ${TV_PROGRAM_LIBS} ${A_DEPENDS} ${objects})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)  # support/fuzz_check.h
  set(work ${CMAKE_BINARY_DIR}/testwork/${name})
  file(MAKE_DIRECTORY ${work})
  # The list `./dev fuzz-run` reads: name, program, seed folder.
  set_property(GLOBAL APPEND PROPERTY TV_FUZZ_LIST "${name} $<TARGET_FILE:${name}> ${A_CORPUS}")
  add_test(NAME ${name}.corpus COMMAND ${name} ${A_CORPUS} WORKING_DIRECTORY ${work})
endfunction()

# Writes build/<preset>/fuzz_targets.txt, one fuzz target a line (name,
# program, seed folder); called once every target is declared.
function(tv_write_fuzz_list)
  get_property(lines GLOBAL PROPERTY TV_FUZZ_LIST)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${text}\n")
endfunction()
