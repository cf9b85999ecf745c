#!/usr/bin/env python3
"""msi_stamp.py MSI UPGRADE_CODE PRODUCT VERSION EPOCH

Gives the Windows Installer package wixl has written the fields wixl
fills from the clock and from chance, in place:

  Revision Number (the package code)  a name-based UUID (SHA-1) in the
      UpgradeCode's namespace, of the product, the version and the SHA-256
      of the package itself with this field and the two times blanked:
      the same for every build of the same package, different for any
      package that differs in a byte, as Windows Installer requires of
      package codes;
  Create Time/Date, Last Saved Time/Date   EPOCH (seconds since 1970,
      UTC), as the FILETIME (100 ns since 1601, UTC) the summary holds.

The package is a compound file (MS-CFB); the summary is its
"\\x05SummaryInformation" stream, a property set (MS-OLEPS).  Both values
keep their sizes (a GUID in braces is always 38 characters), so the
stream is rewritten where it lies and nothing else of the file moves.
"""
import hashlib
import struct
import sys
import uuid

SUMMARY = "\x05SummaryInformation"
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 0x1E, 0x40
END_OF_CHAIN = 0xFFFFFFFE
FILETIME_1970 = 116444736000000000  # 1970-01-01 in 100 ns since 1601
BLANK_CODE = "{00000000-0000-0000-0000-000000000000}"


class Bad(Exception):
    pass


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def chain(table, start):
    sectors, seen = [], set()
    s = start
    while s != END_OF_CHAIN:
        if s >= len(table) or s in seen:
            raise Bad("broken sector chain")
        seen.add(s)
        sectors.append(s)
        s = table[s]
    return sectors


def summary_offsets(data):
    """The file offset of every byte of the summary stream, in order."""
    if data[:8] != bytes.fromhex("D0CF11E0A1B11AE1"):
        raise Bad("not a compound file")
    sector = 1 << u16(data, 0x1E)
    mini = 1 << u16(data, 0x20)
    cutoff = u32(data, 0x38)

    def at(s):
        return (s + 1) * sector

    difat = [u32(data, 0x4C + 4 * i) for i in range(109)]
    s = u32(data, 0x44)
    for _ in range(u32(data, 0x48)):
        difat += [u32(data, at(s) + 4 * i) for i in range(sector // 4 - 1)]
        s = u32(data, at(s) + sector - 4)
    fat = []
    for s in difat[:u32(data, 0x2C)]:
        fat += struct.unpack_from("<%dI" % (sector // 4), data, at(s))
    minifat = []
    for s in chain(fat, u32(data, 0x3C)) if u32(data, 0x40) else []:
        minifat += struct.unpack_from("<%dI" % (sector // 4), data, at(s))

    entries = []
    for s in chain(fat, u32(data, 0x30)):
        for e in range(at(s), at(s) + sector, 128):
            length = u16(data, e + 0x40)
            name = data[e:e + max(length - 2, 0)].decode("utf-16-le")
            entries.append((name, data[e + 0x42], u32(data, e + 0x74), u32(data, e + 0x78)))
    root = entries[0]
    found = [e for e in entries if e[0] == SUMMARY and e[1] == 2]
    if len(found) != 1:
        raise Bad("no single summary information stream")
    _, _, start, size = found[0]
    if size < cutoff:
        ministream = [at(s) + i for s in chain(fat, root[2]) for i in range(sector)]
        pieces = [ministream[m * mini] for m in chain(minifat, start)]
        unit = mini
    else:
        pieces = [at(s) for s in chain(fat, start)]
        unit = sector
    offsets = [p + i for p in pieces for i in range(unit)][:size]
    if len(offsets) != size:
        raise Bad("the summary stream is shorter than its directory entry says")
    return offsets


def stamp(data, code, filetime):
    """data with the package code and both times set; a new bytearray."""
    out = bytearray(data)
    offsets = summary_offsets(data)
    stream = bytes(data[o] for o in offsets)
    new = bytearray(stream)
    if u16(stream, 0) != 0xFFFE or u32(stream, 24) < 1:
        raise Bad("the summary stream is not a property set")
    base = u32(stream, 44)
    count = u32(stream, base + 4)
    done = set()
    for i in range(count):
        pid, off = struct.unpack_from("<II", stream, base + 8 + 8 * i)
        p = base + off
        kind = u16(stream, p)
        if pid == PID_REVNUMBER:
            if kind != VT_LPSTR or u32(stream, p + 4) < len(code) + 1:
                raise Bad("the package code is not a string of %d characters" % len(code))
            value = code.encode("ascii") + b"\0"
            new[p + 8:p + 8 + len(value)] = value
            done.add(pid)
        elif pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
            if kind != VT_FILETIME:
                raise Bad("property %d is not a FILETIME" % pid)
            struct.pack_into("<Q", new, p + 4, filetime)
            done.add(pid)
    missing = {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM} - done
    if missing:
        raise Bad("the summary has no properties %s" % sorted(missing))
    for o, b in zip(offsets, new):
        out[o] = b
    return out


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.splitlines()[0])
    path, upgrade_code, product, version, epoch = sys.argv[1:]
    if not epoch.isdigit():
        sys.exit("msi_stamp.py: EPOCH '%s' is not a number of seconds" % epoch)
    filetime = FILETIME_1970 + int(epoch) * 10**7
    with open(path, "rb") as f:
        data = f.read()
    try:
        blank = stamp(data, BLANK_CODE, 0)
        digest = hashlib.sha256(blank).hexdigest()
        code = uuid.uuid5(uuid.UUID(upgrade_code), "%s %s %s" % (product, version, digest))
        stamped = stamp(blank, "{%s}" % str(code).upper(), filetime)
    except (Bad, struct.error, IndexError, UnicodeDecodeError) as e:
        sys.exit("msi_stamp.py: %s: %s" % (path, e))
    with open(path, "wb") as f:
        f.write(stamped)
    print("{%s}" % str(code).upper())


if __name__ == "__main__":
    main()
