# Shared settings for the project's own targets.

set(BUSGAME_RESOURCES_DIR "${CMAKE_SOURCE_DIR}/resources")

function(busgame_target_settings target)
  set(werror -Werror)
  if(NOT BUSGAME_WERROR)
    set(werror "")  # the fuzz build's clang warns where gcc does not
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra ${werror} -ffp-contract=off)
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

# busgame_test(NAME SOURCES... [LIBS libs...] [GL])
# One GoogleTest program; every test case runs in its own process under ctest.
# GL: the program opens a GL context. The Mesa driver leaves allocations behind in modules it
# has unloaded by exit, which LeakSanitizer can neither attribute nor suppress, so leak
# checking is off for these programs only (the other AddressSanitizer checks stay on).
function(busgame_test name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} busgame_testing GTest::gtest GTest::gmock GTest::gtest_main)
  busgame_target_settings(${name})
  set(env
    "BUSGAME_DATA_HOME=${CMAKE_BINARY_DIR}/testdata/${name}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    "BUSGAME_RESOURCES=${BUSGAME_RESOURCES_DIR}")
  set(env_modification "")
  if(ARG_GL)
    set(env_modification "ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=path_list_append:detect_leaks=0]==]")
  endif()
  # Names without the printed parameter bytes, which differ between two builds.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_LIST ${name}_TESTS NO_PRETTY_VALUES)
  # Discovery flattens list-valued PROPERTIES (only the first variable would reach the tests),
  # so the environment is set by a script that ctest reads after the discovered tests.
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_script}"
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT [==[${env}]==] ${env_modification})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()
