# deps.sh - sourced by the scripts: installs the Debian packages a task
# needs, or says exactly how to.
#
#   need_packages cmake ninja-build ...
#
# As root, missing packages are installed with apt-get (the package lists
# are refreshed once, first).  As another user the script prints the
# apt-get line to run and stops, since it cannot install anything itself.

# What every build needs, and what the window, its tests and its fonts need.
BUILD_PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev"
# qt6-wayland: the program runs as a native Wayland client on a Wayland
# desktop, rather than through XWayland.  libxcb1-dev: the program asks
# whether the X server answers before Qt starts.
QT_PACKAGES="qt6-base-dev qt6-wayland libgl-dev libxcb1-dev libcanberra-dev sound-theme-freedesktop fonts-ipafont-gothic"
# lintian judges the .deb; man-db reads its manual page back; wixl
# (msitools) builds the Windows Installer package, and python3 sets its
# package code and times (packaging/msi_stamp.py).
PACKAGE_PACKAGES="desktop-file-utils appstream dpkg-dev zip lintian man-db wixl python3"
# The release built twice and compared (tests/package/reproducible_test.sh):
# git clones the tree, faketime moves the second build's clock, and
# diffoscope says what differs inside a file that differs, with unzip,
# xxd and python3-debian to look into the zip, the MSI's bytes and the
# .deb (diffoscope's other helpers are only recommended, and not needed).
REPRODUCIBLE_TEST_PACKAGES="git faketime diffoscope unzip xxd python3-debian"
X_TEST_PACKAGES="xvfb openbox xdotool xclip x11-utils x11-xserver-utils imagemagick numlockx python3"
# The screen-reader test: a private session bus, the accessibility bus
# and pyatspi for Debian's own python3.
A11Y_TEST_PACKAGES="dbus-daemon dbus-bin at-spi2-core python3-pyatspi"
# The input-method test (tests/ime): ibus-daemon and its Anthy engine,
# which a Japanese user types with (Mozc's server refuses to run as root,
# as CI runs); Qt's ibus input context comes with qt6-base.  IBus's
# bindings for Debian's python3 (gir1.2-ibus-1.0), through which the test
# asks ibus-daemon which input context has the focus.  It reads the fields
# over the accessibility bus (A11Y_TEST_PACKAGES) and sends keys and grabs
# pixels with X_TEST_PACKAGES's xdotool and imagemagick.
IME_TEST_PACKAGES="ibus ibus-anthy gir1.2-ibus-1.0"
# The Wayland test: a headless compositor, its screenshot, key and
# clipboard tools, libwayland-dev for its virtual pointer
# (setpriv, to run them as nobody, is in util-linux, always installed).
WAYLAND_TEST_PACKAGES="sway grim wtype wl-clipboard libwayland-dev qt6-wayland imagemagick python3"
# The Windows build and its runs under Wine: the cross compilers, GoogleTest's
# sources for the cross-built contract suite, 64-bit Wine, and the Japanese
# locale's sources (locales) that the suite's private locale is built from.
# 32-bit Wine (wine32:i386) needs the i386 architecture: see
# need_foreign_packages.
WINDOWS_BUILD_PACKAGES="cmake ninja-build g++ g++-mingw-w64-i686 g++-mingw-w64-x86-64"
# icoutils reads the exe's resources back; fonts-wine puts Wine's own
# fonts (its System font among them) in the test prefix, which Debian's
# Wine only recommends; wixl builds the Windows Installer package and
# msitools (msiinfo, msiextract) reads it back.
WINDOWS_TEST_PACKAGES="file googletest locales wine wine64 fonts-ipafont-gothic icoutils fonts-wine wixl msitools"

missing_packages() {
    local p missing=""
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
            missing="$missing $p"
        fi
    done
    echo "$missing"
}

need_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Tarnvell needs these Debian packages:$missing" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        exit 1
    fi
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
}

# need_foreign_packages ARCH PACKAGE... - packages of another architecture
# (wine32:i386).  Enabling an architecture changes what apt installs on
# the machine from then on, so only a CI machine (CI=true, as root) does
# it here; as root the packages are then installed with need_packages.
# Elsewhere, if anything is missing, the commands to run are printed and
# 1 is returned: the caller goes on without them.
need_foreign_packages() {
    local arch=$1 missing have_arch=
    shift
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    dpkg --print-foreign-architectures | grep -q -x "$arch" && have_arch=yes
    if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
        if [ -z "$have_arch" ]; then
            echo "CI: adding the $arch package architecture"
            dpkg --add-architecture "$arch"
        fi
        need_packages "$@"
        return 0
    fi
    echo "Not installed:$missing.  To install, run:"
    [ -z "$have_arch" ] && echo "  sudo dpkg --add-architecture $arch"
    echo "  sudo apt-get update && sudo apt-get install -y$missing"
    return 1
}
