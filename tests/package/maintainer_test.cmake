# cmake -DSOURCE_DIR=... -P maintainer_test.cmake
#
# The check on the Maintainer that DEBFULLNAME and DEBEMAIL give the
# package: real names pass, in any script; anything that could end a
# CMake string, start a variable reference or add a control field is
# refused.
cmake_policy(VERSION 3.22)
include(${SOURCE_DIR}/packaging/maintainer.cmake)

set(failures 0)
# expect(PASS|FAIL NAME EMAIL WHY)
function(expect want name email why)
  tarnvell_check_maintainer("${name}" "${email}" problem)
  if(problem)
    set(got FAIL)
  else()
    set(got PASS)
  endif()
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${why}: '${name}' <${email}> should ${want} (${problem})")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

expect(PASS "Tarnvell developers" "maintainers@tarnvell.org" "the default")
expect(PASS "José Müller-Lüdenscheidt" "jose+deb@mail.example.de" "accents, a plus")
expect(PASS "O'Brien, Jr." "ob@example.org" "apostrophe, comma, dot")
expect(PASS "張偉" "zw@example.cn" "another script")
expect(FAIL "Jane Doe\nMaintainer: Mallory <m@example.org>" "jane@example.org" "a second field")
expect(FAIL "Jane\tDoe" "jane@example.org" "a tab")
expect(FAIL "Jane \${CMAKE_COMMAND}" "jane@example.org" "a CMake variable")
expect(FAIL "Jane \$(rm -rf ~)" "jane@example.org" "a shell substitution")
expect(FAIL "Jane\") set(x" "jane@example.org" "a quote ending the string")
expect(FAIL "Jane\\" "jane@example.org" "a backslash")
expect(FAIL "Jane <j@example.org>" "jane@example.org" "an address in the name")
expect(FAIL "" "jane@example.org" "no name")
expect(FAIL " Jane" "jane@example.org" "a leading space")
expect(FAIL "Jane" "jane@localhost" "a host without a domain")
expect(FAIL "Jane" "jane@example.org;x" "a list separator")
expect(FAIL "Jane" "jane@example.org>" "a bracket")
expect(FAIL "Jane" "jane doe@example.org" "a space")
expect(FAIL "Jane" "jane@example.org\n" "a trailing newline")

if(failures)
  message(FATAL_ERROR "${failures} maintainer cases failed")
endif()
message(STATUS "maintainer check: every case as expected")
