#!/usr/bin/env python3
"""resources.py EXE VERSION - checks what tarnvell.exe says about itself.

Reads the exe's resources with wrestool (icoutils) and checks that it has
icon group 101, a version resource naming Tarnvell with VERSION (x.y.z,
the CMake project version) and an application manifest that parses as
XML and asks for asInvoker, names Windows 7, 8, 8.1 and 10/11 as
supported and is not DPI-aware, with GDI scaling on.  Prints a FAIL line
for each check that fails, or one PASS line, and exits non-zero on any
failure."""
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPAT = "urn:schemas-microsoft-com:compatibility.v1"
WS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
WS_2017 = "http://schemas.microsoft.com/SMI/2017/WindowsSettings"

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}

failures = 0
exe_name = ""


def check(ok, what):
    global failures
    if not ok:
        print("FAIL %s: %s" % (exe_name, what))
        failures += 1
    return ok


def resources(exe):
    """The (type, name) pairs wrestool lists, both as text."""
    out = subprocess.run(["wrestool", "-l", exe], check=True,
                         capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        fields = dict(f.lstrip("-[").split("=", 1) for f in line.split()
                      if f.startswith(("--type=", "--name=")))
        found.add((fields.get("type"), fields.get("name")))
    return found


def extract(exe, rtype, name):
    return subprocess.run(["wrestool", "-x", "--raw", "--type=%d" % rtype,
                           "--name=%d" % name, exe],
                          check=True, capture_output=True).stdout


def version_node(data, offset):
    """One node of a VS_VERSIONINFO tree: (key, value bytes, is text,
    children), as Win32 lays them out: length, value length, type, the
    key in UTF-16 ended by 0, then value and children on 32-bit bounds."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    pos = offset + 6
    key_end = pos
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    size = value_length * 2 if is_text else value_length
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < end:
        child = version_node(data, pos)
        children.append(child[:4])
        pos = (pos + child[4] + 3) & ~3
    return key, value, is_text, children, length


def check_version(exe, version):
    key, fixed, _, children, _ = version_node(extract(exe, RT_VERSION, 1), 0)
    check(key == "VS_VERSION_INFO", "version resource is a VS_VERSION_INFO")
    (signature, _, file_ms, file_ls, product_ms, product_ls, _, _, _,
     file_type) = struct.unpack_from("<10I", fixed)
    numbers = [int(n) for n in version.split(".")] + [0] * 4
    ms = numbers[0] << 16 | numbers[1]
    ls = numbers[2] << 16 | numbers[3]
    check(signature == 0xFEEF04BD, "version resource has its fixed part")
    check((file_ms, file_ls) == (ms, ls) and (product_ms, product_ls) == (ms, ls),
          "fixed file and product version are %s.%d" % (version, numbers[3]))
    check(file_type == 1, "file type is an application (VFT_APP)")

    strings = {}
    translation = None
    for ckey, _, _, grand in children:
        if ckey == "StringFileInfo":
            for table_key, _, _, entries in grand:
                for name, value, _, _ in entries:
                    strings[(table_key, name)] = value.decode("utf-16-le").rstrip("\0")
        elif ckey == "VarFileInfo":
            for name, value, _, _ in grand:
                if name == "Translation":
                    translation = struct.unpack_from("<HH", value)
    check(translation == (0x0409, 1200), "translation is U.S. English, Unicode")
    table = "%04X%04X" % translation if translation else "040904B0"
    want = {
        "ProductName": "Tarnvell",
        "FileVersion": version,
        "ProductVersion": version,
        "OriginalFilename": "tarnvell.exe",
    }
    for name, value in want.items():
        got = strings.get((table, name))
        check(got == value, "%s is %r (%r)" % (name, value, got))
    description = strings.get((table, "FileDescription"), "")
    check("Tarnvell" in description, "FileDescription names Tarnvell (%r)" % description)
    copyright_ = strings.get((table, "LegalCopyright"), "")
    check(copyright_.startswith("Copyright") and "Tarnvell" in copyright_,
          "LegalCopyright is a copyright line (%r)" % copyright_)


def check_manifest(exe, version):
    text = extract(exe, RT_MANIFEST, 1)
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        check(False, "manifest parses as XML: %s" % e)
        return
    check(True, "manifest parses as XML")
    check(root.tag == "{%s}assembly" % ASM_V1 and root.get("manifestVersion") == "1.0",
          "manifest is an assembly, manifest version 1.0")
    ident = root.find("{%s}assemblyIdentity" % ASM_V1)
    check(ident is not None and ident.get("type") == "win32" and ident.get("name")
          and ident.get("version") == version + ".0",
          "assemblyIdentity is win32, named, version %s.0" % version)

    levels = root.findall(".//{%s}requestedExecutionLevel" % ASM_V3)
    check([(e.get("level"), e.get("uiAccess")) for e in levels] == [("asInvoker", "false")],
          "one requestedExecutionLevel: asInvoker, no UI access")

    ids = [e.get("Id") for e in root.findall(
        "{%s}compatibility/{%s}application/{%s}supportedOS" % (COMPAT, COMPAT, COMPAT))]
    check(sorted(ids) == sorted(SUPPORTED_OS),
          "supportedOS: %s" % ", ".join(SUPPORTED_OS.get(i, i) for i in ids))

    settings = root.find("{%s}application/{%s}windowsSettings" % (ASM_V3, ASM_V3))
    def setting(ns, name):
        e = settings.find("{%s}%s" % (ns, name)) if settings is not None else None
        return e.text.strip().lower() if e is not None and e.text else None
    check(setting(WS_2005, "dpiAware") == "false", "dpiAware is false")
    check(setting(WS_2017, "gdiScaling") == "true", "gdiScaling is true")


def main():
    global exe_name
    exe, version = sys.argv[1], sys.argv[2]
    exe_name = exe
    found = resources(exe)
    check(("14", "101") in found, "no icon group 101")
    if check(("16", "1") in found, "no version resource"):
        check_version(exe, version)
    if check(("24", "1") in found, "no manifest (resource 1 of type 24)"):
        check_manifest(exe, version)
    if failures:
        return 1
    print("PASS %s: icon group 101; version resource Tarnvell %s; manifest "
          "asInvoker, Windows 7 to 11, dpiAware false, gdiScaling true" % (exe, version))
    return 0


if __name__ == "__main__":
    sys.exit(main())
