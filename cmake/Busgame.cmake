# Shared settings for the project's own targets.

set(BUSGAME_RESOURCES_DIR "${CMAKE_SOURCE_DIR}/resources")

function(busgame_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off)
  target_compile_definitions(${target} PRIVATE
    BUSGAME_RESOURCES_DIR="${BUSGAME_RESOURCES_DIR}"
    BUSGAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# busgame_library(NAME SOURCES... [LIBS libs...])
# A static library of our code, includes rooted at the repository top.
function(busgame_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  busgame_target_settings(${name})
endfunction()

# busgame_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest program; every test case runs in its own process under ctest.
function(busgame_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} busgame_testing GTest::gtest GTest::gmock GTest::gtest_main)
  busgame_target_settings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT
      "BUSGAME_DATA_HOME=${CMAKE_BINARY_DIR}/testdata/${name};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;BUSGAME_RESOURCES=${BUSGAME_RESOURCES_DIR}")
endfunction()
