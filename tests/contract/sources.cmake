# The contract suite's files, one a section of platform/win32.h, for the
# three builds that run it: the headless backend (tests/), the Qt layer
# (tests/qt/) and the real Win32 (tests/win32/).
set(TARNVELL_CONTRACT_SOURCES)
foreach(section windows messages timers painting fonts edit boxes kernel)
  list(APPEND TARNVELL_CONTRACT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/${section}_test.cpp)
endforeach()
