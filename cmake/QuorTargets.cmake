# One helper per kind of target. Each sets warnings and checks that a library
# only links libraries of its own tier or lower, so the layering is enforced in
# one place. Tiers: 1 platform and utilities, 2 data core, 3 services without
# widgets, 4 server and client cores, 5 GUI, 6 programs.

# The moc step of a target runs again only when a file it saw last time changes: a header with
# Q_OBJECT that joins the target (a new file, or one moved in from another folder with its old
# time) would not be moc'ed, and the link fails until the target's autogen folder is removed. The
# target's source list, written into a file of the folder's own list files (rewritten only when it
# changes), is one of the files the step depends on, so a changed list runs it again.
function(_quor_write_autogen_listing target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  list(JOIN sources "\n# " content)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen_sources.cmake)
  file(CONFIGURE OUTPUT ${listing} CONTENT "# The sources of ${target}, for its moc step.\n# ${content}\n")
  include(${listing})
endfunction()

# Writes the listing at the end of the calling folder, when the target's sources are all known.
function(quor_autogen_listing target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _quor_write_autogen_listing [[${target}]])")
endfunction()

# Third-party headers come in through imported targets, as system headers, so -Werror holds for
# our own code only.
function(quor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Woverloaded-virtual
    -Wnon-virtual-dtor)
  if(QUOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# quor_add_library(<name> TIER <n> [SOURCES <files>...] [GLOB]
#                  [PUBLIC_DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# GLOB takes every .cpp/.h of the calling folder (not its subfolders) as sources.
function(quor_add_library name)
  cmake_parse_arguments(ARG "GLOB" "TIER" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_TIER)
    message(FATAL_ERROR "quor_add_library(${name}): TIER is required")
  endif()
  set(sources ${ARG_SOURCES})
  if(ARG_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(APPEND sources ${globbed})
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES QUOR_TIER ${ARG_TIER} AUTOMOC ON)
  quor_autogen_listing(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dep IN LISTS ARG_PUBLIC_DEPS ARG_PRIVATE_DEPS)
    if(TARGET ${dep})
      get_target_property(dep_tier ${dep} QUOR_TIER)
      if(dep_tier AND dep_tier GREATER ARG_TIER)
        message(FATAL_ERROR "${name} (tier ${ARG_TIER}) may not use ${dep} (tier ${dep_tier})")
      endif()
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  quor_warnings(${name})
endfunction()

# quor_test_paths(<target> <NAME> <value> [<NAME> <value>]...)
# Paths a test or benchmark program needs (the checkout, fixtures, programs it starts), as macros of
# the header "QuorTestPaths.h" in the target's build folder rather than as compile definitions: an
# absolute path on the command line would keep the compiler cache from sharing any of the target's
# objects between checkouts, while the header touches only the sources that include it. Values may
# hold generator expressions; calls add up.
function(quor_test_paths target)
  set(values ${ARGN})
  list(LENGTH values count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "quor_test_paths(${target}): names and values come in pairs")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET values ${i} macro)
    list(GET values ${j} value)
    set_property(TARGET ${target} APPEND PROPERTY QUOR_TEST_PATH_LINES "#define ${macro} \"${value}\"")
  endforeach()
  get_target_property(generated ${target} QUOR_TEST_PATHS_HEADER)
  if(NOT generated)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths)
    file(GENERATE OUTPUT ${folder}/QuorTestPaths.h CONTENT
      "#pragma once\n$<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},QUOR_TEST_PATH_LINES>>,\n>\n")
    target_include_directories(${target} PRIVATE ${folder})
    set_property(TARGET ${target} PROPERTY QUOR_TEST_PATHS_HEADER ${folder}/QuorTestPaths.h)
  endif()
endfunction()

# quor_add_test(<name> [SOURCES ...] [GLOB] DEPS <targets>...)
# One GoogleTest executable per library, run headless through CTest.
function(quor_add_test name)
  cmake_parse_arguments(ARG "GLOB" "" "SOURCES;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(APPEND sources ${globbed})
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  quor_autogen_listing(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  quor_test_paths(${name} QUOR_FIXTURES_DIR "${PROJECT_SOURCE_DIR}/tests/fixtures")
  quor_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# quor_add_benchmark(<name> SOURCES ... DEPS ...)
function(quor_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  quor_warnings(${name})
endfunction()

# quor_add_executable(<name> SOURCES ... DEPS ...): a program's main(), exporting
# its symbols so loaded modules can find the host's entry points with dlsym.
function(quor_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON AUTOMOC ON)
  quor_autogen_listing(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  quor_warnings(${name})
endfunction()

# Tests that show real windows run under an X server of their own: QUOR_XVFB is the command that
# starts one around a test (scripts/xvfb-test, whose server picks a free display itself, so that
# tests running side by side never share one). Empty without Xvfb and xauth.
find_program(QUOR_XVFB_SERVER Xvfb)
find_program(QUOR_XAUTH xauth)
set(QUOR_XVFB)
if(QUOR_XVFB_SERVER AND QUOR_XAUTH)
  set(QUOR_XVFB ${PROJECT_SOURCE_DIR}/scripts/xvfb-test)
endif()

# quor_add_screenshot_test(<name> <test target> <gtest filter> [SCREEN <width>x<height>x<depth>])
# A test that shows real widgets and saves a picture for a person to look at: it needs an X
# server, which QUOR_XVFB gives; without one the test is not registered.
function(quor_add_screenshot_test name target filter)
  cmake_parse_arguments(ARG "" "SCREEN" "" ${ARGN})
  if(NOT QUOR_XVFB)
    return()
  endif()
  set(server)
  if(ARG_SCREEN)
    set(server -s "-screen 0 ${ARG_SCREEN}")
  endif()
  add_test(NAME ${name} COMMAND ${QUOR_XVFB} ${server} $<TARGET_FILE:${target}> --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
endfunction()
