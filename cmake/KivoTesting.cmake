# One test executable per source folder keeps link steps few under the sanitizers.
function(kivo_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  set(env "${ARG_ENVIRONMENT}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
endfunction()

# The expected invariant "G7" texts come from the standard runtime's own formatting, written at
# build time by a small C# program; kivo_g7_table(variable) sets variable to the table's path
# and makes the target g7_table that writes it.
function(kivo_g7_table variable)
  find_program(KIVO_MCS mcs REQUIRED)
  find_program(KIVO_MONO mono REQUIRED)
  set(peer_source ${PROJECT_SOURCE_DIR}/tests/interop/g7_peer/G7Peer.cs)
  set(cases ${PROJECT_SOURCE_DIR}/tests/game/builder/g7_cases.txt)
  set(peer ${CMAKE_CURRENT_BINARY_DIR}/G7Peer.exe)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/g7_table.txt)
  add_custom_command(OUTPUT ${peer}
    COMMAND ${KIVO_MCS} -nologo -out:${peer} ${peer_source}
    DEPENDS ${peer_source})
  add_custom_command(OUTPUT ${table}
    COMMAND ${KIVO_MONO} ${peer} ${cases} 30000 ${table}
    DEPENDS ${peer} ${cases})
  add_custom_target(g7_table DEPENDS ${table})
  set(${variable} ${table} PARENT_SCOPE)
endfunction()
