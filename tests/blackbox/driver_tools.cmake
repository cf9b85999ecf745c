# The programs driver.py runs, found once for every test that runs it.
# Sets TARNVELL_PYTHON3, and <out> to the list of those not found.
set(TARNVELL_DRIVER_PACKAGES
    "python3 xvfb openbox xdotool xclip x11-utils numlockx x11-xserver-utils")

function(tarnvell_driver_tools_missing out)
  find_program(TARNVELL_PYTHON3 python3)
  set(missing "")
  if(NOT TARNVELL_PYTHON3)
    list(APPEND missing python3)
  endif()
  foreach(tool IN ITEMS Xvfb openbox xdotool xclip xprop numlockx xmodmap)
    string(TOUPPER "TARNVELL_TOOL_${tool}" var)
    find_program(${var} ${tool})
    if(NOT ${var})
      list(APPEND missing ${tool})
    endif()
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()
