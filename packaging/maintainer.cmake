# The package's Maintainer field, "Name <address>", and the check that a
# name and an address given from outside (DEBFULLNAME and DEBEMAIL, by
# scripts/package) can be one.  They end up in CPack's generated
# configuration and in the package's control file, so anything that could
# end a CMake string or a control field, or start a variable reference, is
# refused rather than escaped:
#   name     letters (any script), digits, spaces and . , ' - _, and
#            nothing else: no control character, no < > " \ $ ; { } ( ) # @
#   address  local@domain in ASCII, the domain with at least one dot
#
#   tarnvell_check_maintainer(NAME EMAIL RESULT)
# sets RESULT to "" when both pass, else to what is wrong.
# Also usable as a script, for tests:
#   cmake -DNAME=... -DEMAIL=... -P maintainer.cmake
# exits non-zero and prints the reason when they do not pass.

function(tarnvell_check_maintainer name email result)
  set(problem "")
  string(LENGTH "${name}" name_length)
  # What is left of the name without its allowed ASCII must be bytes from
  # 0x80 up: the letters of other scripts in UTF-8.  Control characters,
  # newlines among them, and all other ASCII punctuation stay behind.
  string(REGEX REPLACE "[A-Za-z0-9 .,'_-]" "" rest "${name}")
  string(HEX "${rest}" rest_hex)
  if(name_length EQUAL 0 OR name_length GREATER 100)
    set(problem "the maintainer's name must have 1 to 100 bytes")
  elseif(NOT rest_hex MATCHES "^([89a-f][0-9a-f])*$" OR name MATCHES "^[ .,'_-]")
    string(CONCAT problem "the maintainer's name '${name}' may hold only letters, "
                  "digits, spaces and . , ' - _, and must start with a letter or digit")
  elseif(NOT email MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
    set(problem "the maintainer's address '${email}' is not of the form local@domain.tld")
  endif()
  set(${result} "${problem}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tarnvell_check_maintainer("${NAME}" "${EMAIL}" problem)
  if(problem)
    message(FATAL_ERROR "${problem}")
  endif()
endif()
