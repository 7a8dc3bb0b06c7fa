# SPDX-License-Identifier: MIT
# torvik_add_test: the one way a test is defined.
#
#   torvik_add_test(NAME <name> SOURCES <files>... [LIBRARIES <targets>...]
#                   [NEEDS_MODULE] [NO_GTEST] [ONE_PROCESS] [TIMEOUT <seconds>]
#                   [ARGS <arguments>...] [ENVIRONMENT <VAR=value>...] [SERIAL])
#     An executable <name> beside the module file (where tests find Torvik.kvp), linked
#     with GoogleTest's main unless NO_GTEST is given. Each GoogleTest case becomes a
#     ctest entry; ONE_PROCESS (and every test under a cross-compiling emulator, where
#     starting a process is slow) runs the whole executable as one entry, with ARGS.
#
#   torvik_add_test(NAME <name> COMMAND <command>... [TIMEOUT <seconds>]
#                   [SKIP_RETURN_CODE <code>] [ENVIRONMENT <VAR=value>...] [SERIAL])
#     A test that runs a command: a script reading back what we build, say.
#
# NEEDS_MODULE makes building the test build Torvik.kvp first.
function(torvik_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "NEEDS_MODULE;NO_GTEST;ONE_PROCESS;SERIAL"
                        "NAME;TIMEOUT;SKIP_RETURN_CODE" "SOURCES;LIBRARIES;COMMAND;ARGS;ENVIRONMENT")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(entries ${arg_NAME})

  if(arg_SOURCES)
    add_executable(${arg_NAME} ${arg_SOURCES})
    target_include_directories(${arg_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBRARIES} torvik_contract torvik_warnings)
    if(NOT arg_NO_GTEST)
      target_link_libraries(${arg_NAME} PRIVATE GTest::gtest_main)
    endif()
    set_target_properties(${arg_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    if(arg_NEEDS_MODULE)
      add_dependencies(${arg_NAME} torvik_module)
    endif()
    if(arg_NO_GTEST OR arg_ONE_PROCESS OR CMAKE_CROSSCOMPILING)
      add_test(NAME ${arg_NAME} COMMAND ${arg_NAME} ${arg_ARGS})
    else()
      set(properties TIMEOUT ${arg_TIMEOUT})
      if(arg_ENVIRONMENT)
        list(JOIN arg_ENVIRONMENT "\\;" environment)  # one property value through the discovery script
        list(APPEND properties ENVIRONMENT "${environment}")
      endif()
      # CommaLocale* cases need a process started in a comma locale: they run in an
      # entry of their own (tests/CMakeLists.txt), not among the discovered ones.
      gtest_discover_tests(${arg_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "-CommaLocale*"
                           PROPERTIES ${properties})
      return()  # the discovered entries get their properties from the discovery
    endif()
  elseif(arg_COMMAND)
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  else()
    message(FATAL_ERROR "torvik_add_test(${arg_NAME}): give SOURCES or COMMAND")
  endif()

  set_tests_properties(${entries} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_SKIP_RETURN_CODE)
    set_tests_properties(${entries} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${entries} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_SERIAL)
    set_tests_properties(${entries} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
