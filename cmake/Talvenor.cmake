# Build flags shared by every target of the project, and helpers that add
# the project's libraries, tests and fuzz targets the same way everywhere.

add_library(tv_flags INTERFACE)
target_compile_options(tv_flags INTERFACE
  -Wall -Wextra -fwrapv -ffp-contract=off)
target_include_directories(tv_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(TV_SANITIZE)
  target_compile_options(tv_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tv_flags INTERFACE -fsanitize=address,undefined)
endif()
if(TV_FUZZ)
  # Any sanitizer finding stops the fuzzer, which keeps the input that made it.
  target_compile_options(tv_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tv_flags INTERFACE -fsanitize=address,undefined)
endif()

# tv_subsystem(DEPENDS ...): the static library tv_<folder> of every .cpp file
# in the calling folder (except the program entry, which each program compiles
# itself). One library per subsystem folder.
function(tv_subsystem)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  get_filename_component(sub ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/entry\\.cpp$")
  add_library(tv_${sub} STATIC ${sources})
  target_link_libraries(tv_${sub} PUBLIC tv_flags ${A_DEPENDS})
endfunction()

# tv_test(name SOURCES ... [DEPENDS ...]): a GoogleTest suite run by CTest,
# linked with every subsystem library.
# Tests run in a scratch folder of their own below the build tree.
function(tv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  if(TV_FUZZ)
    # The fuzz build makes only the fuzz targets; the test stays declared so
    # that lines about it still apply.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    return()
  endif()
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/headless_env.cpp)
  target_link_libraries(${name} PRIVATE tv_flags "$<LINK_GROUP:RESCAN,${TV_PROGRAM_LIBS}>" ${A_DEPENDS}
    GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TV_GAME_DIR="${TV_GAME_DIR}")
  if(TARGET data)
    add_dependencies(${name} data)  # tests may read the demo data
  endif()
  set(work ${CMAKE_BINARY_DIR}/testwork/${name})
  file(MAKE_DIRECTORY ${work})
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
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus_driver.cpp)
  endif()
  target_link_libraries(${name} PRIVATE tv_flags "$<LINK_GROUP:RESCAN,${TV_PROGRAM_LIBS}>" ${A_DEPENDS})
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
