#!/usr/bin/env python3
"""lnk.py FILE.lnk - prints what a Windows shortcut (Shell Link) holds.

One line each, name=value:
  advertised  yes when the link carries a Windows Installer descriptor
              (an advertised shortcut) rather than only a path
  target      the local path the link points at
  description, workdir, arguments, icon   its strings, empty when absent
  iconindex   the icon's index in the icon file

Exits 1 with a message when the file is not a Shell Link.  Reads the
binary format as Microsoft documents it ([MS-SHLLINK]): the header, the
optional ID list (skipped), the LinkInfo with the local base path, then
the counted strings in their fixed order.
"""

import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")

HAS_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
IS_UNICODE = 0x80
HAS_DARWIN_ID = 0x1000
# The counted strings, in the order they follow the LinkInfo.
STRING_FLAGS = ((0x4, "description"), (0x8, "relative_path"),
                (0x10, "workdir"), (0x20, "arguments"), (0x40, "icon"))

VOLUME_ID_AND_LOCAL_BASE_PATH = 0x1


class BadLink(Exception):
    pass


def u16(data, at):
    if at + 2 > len(data):
        raise BadLink("truncated at offset %d" % at)
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    if at + 4 > len(data):
        raise BadLink("truncated at offset %d" % at)
    return struct.unpack_from("<I", data, at)[0]


def c_string(data, at, end):
    stop = data.find(b"\0", at, end)
    if stop < 0:
        raise BadLink("unterminated path in LinkInfo")
    # The ANSI code page of the machine that wrote it is unknown; the
    # paths checked here are ASCII.
    return data[at:stop].decode("latin-1")


def link_info_path(data, at):
    """The target's local path from the LinkInfo at `at`, and where the
    structure ends."""
    size = u32(data, at)
    header_size = u32(data, at + 4)
    flags = u32(data, at + 8)
    end = at + size
    if end > len(data) or header_size < 0x1C:
        raise BadLink("bad LinkInfo sizes")
    path = ""
    if flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        path = c_string(data, at + u32(data, at + 16), end)
        suffix_offset = u32(data, at + 24)
        if suffix_offset:
            path += c_string(data, at + suffix_offset, end)
    return path, end


def parse(data):
    if len(data) < HEADER_SIZE or u32(data, 0) != HEADER_SIZE \
            or data[4:20] != LINK_CLSID:
        raise BadLink("no Shell Link header")
    flags = u32(data, 0x14)
    fields = {"advertised": "yes" if flags & HAS_DARWIN_ID else "no",
              "target": "", "iconindex": str(struct.unpack_from(
                  "<i", data, 0x38)[0])}
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + u16(data, at)
    if flags & HAS_LINK_INFO:
        fields["target"], at = link_info_path(data, at)
    unicode = flags & IS_UNICODE
    for flag, name in STRING_FLAGS:
        text = ""
        if flags & flag:
            count = u16(data, at)
            at += 2
            size = count * 2 if unicode else count
            if at + size > len(data):
                raise BadLink("truncated %s string" % name)
            raw = data[at:at + size]
            # Wine counts a closing NUL that the format does not have.
            text = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += size
        fields[name] = text
    return fields


def main():
    if len(sys.argv) != 2:
        print("usage: lnk.py FILE.lnk", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        fields = parse(data)
    except BadLink as e:
        print("lnk.py: %s: %s" % (sys.argv[1], e), file=sys.stderr)
        return 1
    for name in ("advertised", "target", "description", "workdir",
                 "arguments", "icon", "iconindex"):
        print("%s=%s" % (name, fields[name]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
