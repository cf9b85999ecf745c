# Builds the Windows Installer package from packaging/tarnvell.wxs with
# wixl (Debian package wixl, from msitools):
#
#   cmake -DEXE=build-windows/tarnvell.exe -DICON=build-windows/res/tarnvell.ico \
#         -DVERSION=1.0.0 -DOUTPUT=dist/tarnvell-1.0.0-windows-x86.msi -P packaging/msi.cmake
#
# EXE is the 32-bit program, ICON its icon file (the one its resources
# embed), VERSION the product's version, major.minor.patch.
#
# The package's identity:
#   UpgradeCode  fixed, below, for every version: it is how one version
#                finds another to replace or to refuse.  Never change it.
#   ProductCode  one per version, derived from the UpgradeCode and the
#                version (a name-based UUID), so a rebuild of a version is
#                the same product and the next version a different one, as
#                a major upgrade needs.
#   PackageCode  derived from the product, the version and the SHA-256 of
#                the package's own bytes (packaging/msi_stamp.py), so a
#                rebuild of the same tree is the same package and anything
#                that differs by a byte is another one.
#
# Reproducible: the release time is SOURCE_DATE_EPOCH, or where that is
# unset what scripts/source-date-epoch gives (the last commit's time).  It
# is the time of the exe and the icon in the package's cabinet (staged with
# that time; wixl runs in UTC, as the cabinet stores local times) and, set
# by packaging/msi_stamp.py in place of the clock's, the summary's creation
# and last-saved times.  The tables hold no time.

set(UPGRADE_CODE 470E19E7-6D59-4F9E-91AD-6CF0EF61BCA5)

foreach(var EXE ICON VERSION OUTPUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "msi.cmake: -D${var}=... is missing")
  endif()
endforeach()
foreach(file "${EXE}" "${ICON}")
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    message(FATAL_ERROR "msi.cmake: ${file} is not a file")
  endif()
endforeach()

# Windows Installer compares versions as major.minor.build with at most
# 255.255.65535; anything else would make upgrades misjudge which version
# is newer.
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "msi.cmake: version '${VERSION}' is not major.minor.patch")
endif()
if(CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
  message(FATAL_ERROR "msi.cmake: version '${VERSION}' is beyond what Windows Installer "
                      "compares (255.255.65535)")
endif()

find_program(WIXL wixl)
if(NOT WIXL)
  message(FATAL_ERROR "msi.cmake: wixl not found (Debian package wixl)")
endif()
find_program(PYTHON3 python3)
if(NOT PYTHON3)
  message(FATAL_ERROR "msi.cmake: python3 not found (Debian package python3)")
endif()

execute_process(
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/source-date-epoch"
  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed)
if(failed OR NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "msi.cmake: no release time from scripts/source-date-epoch")
endif()

string(UUID product_code NAMESPACE ${UPGRADE_CODE} NAME "Tarnvell ${VERSION}" TYPE SHA1 UPPER)

# wixl finds sources by names relative to the directory it runs in, so the
# two files are staged under the names the package source gives them.
get_filename_component(output "${OUTPUT}" ABSOLUTE)
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/tarnvell.wxs" ABSOLUTE)
set(stage "${output}.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY_FILE "${EXE}" "${stage}/tarnvell.exe")
file(COPY_FILE "${ICON}" "${stage}/tarnvell.ico")
execute_process(
  COMMAND touch -d "@${epoch}" "${stage}/tarnvell.exe" "${stage}/tarnvell.ico"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msi.cmake: touch -d @${epoch} failed")
endif()
file(REMOVE "${output}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC SOURCE_DATE_EPOCH=${epoch}
          "${WIXL}" --arch x86
          -D "Version=${VERSION}" -D "ProductCode=${product_code}" -D "UpgradeCode=${UPGRADE_CODE}"
          -o "${output}" "${source}"
  WORKING_DIRECTORY "${stage}"
  RESULT_VARIABLE failed
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)
file(REMOVE_RECURSE "${stage}")
if(failed OR NOT EXISTS "${output}")
  file(REMOVE "${output}")
  message(FATAL_ERROR "msi.cmake: wixl failed (${failed}):\n${log}")
endif()

execute_process(
  COMMAND "${PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/msi_stamp.py"
          "${output}" ${UPGRADE_CODE} Tarnvell ${VERSION} ${epoch}
  RESULT_VARIABLE failed
  OUTPUT_QUIET
  ERROR_VARIABLE log)
if(failed)
  file(REMOVE "${output}")
  message(FATAL_ERROR "msi.cmake: packaging/msi_stamp.py failed (${failed}):\n${log}")
endif()
