# CTest tests from a GoogleTest program: one per suite (`--gtest_filter=Suite.*`), or
# one per case. A test program starts Qt, its fonts and often a local backend, which
# costs more than most cases take, so a process per case spends most of the suite's
# time starting up; a suite's cases share a fixture and run one after another anyway.
# A suite of more than 12 cases (a long table) is cut into parts of at most 12 with
# GoogleTest's sharding (`Suite#2of9`), so that no single test holds up a parallel run.
#
# The tests are listed when ctest starts (as gtest_discover_tests' PRE_TEST mode
# does), again only after the program was rebuilt. Each test carries `LABELS`; one
# whose suite's name ends in one of the `SUFFIX_LABELS` pairs' suffix gets that label
# too.
#
#   tessary_add_gtest_tests(<target> SUITES|CASES TIMEOUT <s> ENVIRONMENT <var=value>
#                           LABELS <label>... SUFFIX_LABELS <suffix> <label> ...)
function(tessary_add_gtest_tests target granularity)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT;ENVIRONMENT" "LABELS;SUFFIX_LABELS")
  if(NOT granularity MATCHES "^(SUITES|CASES)$")
    message(FATAL_ERROR "tessary_add_gtest_tests: SUITES or CASES, not ${granularity}")
  endif()
  get_target_property(_emulator ${target} CROSSCOMPILING_EMULATOR)
  if(NOT _emulator)
    set(_emulator "")
  endif()
  set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.txt")
  file(GENERATE OUTPUT "${_script}" CONTENT "
set(_exe \"$<TARGET_FILE:${target}>\")
set(_emulator \"${_emulator}\")
set(_list \"${_list}\")
set(_granularity ${granularity})
if(NOT EXISTS \"\${_list}\" OR \"\${_exe}\" IS_NEWER_THAN \"\${_list}\" OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${_list}\")
  execute_process(COMMAND \${_emulator} \"\${_exe}\" --gtest_list_tests
                  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 60)
  if(NOT _rc EQUAL 0)
    # Shown as a failing test of its own, which prints why when it runs.
    add_test(${target}.list_the_tests \${_emulator} \"\${_exe}\" --gtest_list_tests)
    return()
  endif()
  string(REPLACE \"\\n\" \";\" _lines \"\${_out}\")
  set(_names \"\")
  set(_suite \"\")
  set(_cases 0)
  foreach(_line IN LISTS _lines)
    # A suite's line is its name and a dot, its cases' lines are indented; either
    # may end in a comment (the type or parameter).
    if(_line MATCHES \"^([^ #]+)\\\\.( +#.*)?$\")
      if(_granularity STREQUAL \"SUITES\" AND _suite)
        list(APPEND _names \"\${_suite}|\${_cases}\")
      endif()
      set(_suite \"\${CMAKE_MATCH_1}\")
      set(_cases 0)
    elseif(_line MATCHES \"^  ([^ #]+)( +#.*)?$\")
      math(EXPR _cases \"\${_cases} + 1\")
      if(_granularity STREQUAL \"CASES\")
        list(APPEND _names \"\${_suite}.\${CMAKE_MATCH_1}|1\")
      endif()
    endif()
  endforeach()
  if(_granularity STREQUAL \"SUITES\" AND _suite)
    list(APPEND _names \"\${_suite}|\${_cases}\")
  endif()
  file(WRITE \"\${_list}\" \"\${_names}\")
endif()
file(READ \"\${_list}\" _names)
set(_suffix_labels \"${arg_SUFFIX_LABELS}\")
foreach(_entry IN LISTS _names)
  string(REGEX REPLACE \"[|][0-9]+$\" \"\" _name \"\${_entry}\")
  string(REGEX REPLACE \"^.*[|]\" \"\" _cases \"\${_entry}\")
  if(_granularity STREQUAL \"SUITES\")
    set(_suite \"\${_name}\")
    set(_filter \"\${_name}.*\")
  else()
    string(REGEX REPLACE \"\\\\.[^.]*$\" \"\" _suite \"\${_name}\")
    set(_filter \"\${_name}\")
  endif()
  set(_labels \"${arg_LABELS}\")
  set(_rest \${_suffix_labels})
  while(_rest)
    list(POP_FRONT _rest _suffix _label)
    if(_suite MATCHES \"\${_suffix}$\")
      list(APPEND _labels \${_label})
    endif()
  endwhile()
  math(EXPR _parts \"(\${_cases} + 11) / 12\")
  if(_parts LESS 2)
    add_test(\"\${_name}\" \${_emulator} \"\${_exe}\" \"--gtest_filter=\${_filter}\")
    set_tests_properties(\"\${_name}\" PROPERTIES ENVIRONMENT \"${arg_ENVIRONMENT}\"
                         TIMEOUT ${arg_TIMEOUT} LABELS \"\${_labels}\")
  else()
    math(EXPR _last \"\${_parts} - 1\")
    foreach(_index RANGE \${_last})
      math(EXPR _part \"\${_index} + 1\")
      set(_test \"\${_name}#\${_part}of\${_parts}\")
      add_test(\"\${_test}\" \${_emulator} \"\${_exe}\" \"--gtest_filter=\${_filter}\")
      set_tests_properties(\"\${_test}\" PROPERTIES
        ENVIRONMENT \"${arg_ENVIRONMENT};GTEST_TOTAL_SHARDS=\${_parts};GTEST_SHARD_INDEX=\${_index}\"
        TIMEOUT ${arg_TIMEOUT} LABELS \"\${_labels}\")
    endforeach()
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_script}")
endfunction()
