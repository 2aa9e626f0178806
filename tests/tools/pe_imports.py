#!/usr/bin/env python3
"""Lists the imports of 32-bit Windows images, or checks them against an
allow-list.

    pe_imports.py IMAGE...                 prints DLL!Function, one a line
    pe_imports.py --allow LIST IMAGE...    fails on any import not in LIST
    pe_imports.py --planting KNOWN IMAGE... fails on any imported DLL outside
                                           KNOWN (one name a line), except
                                           COMCTL32 bound by the image's own
                                           manifest through side-by-side, and
                                           on an image whose manifest declares
                                           no execution level

The allow-list holds one DLL!Function a line; '#' starts a comment. DLL
names are compared without regard to case, function names exactly. An
import by ordinal is written DLL!#N.
"""
import struct
import sys


class BadImage(Exception):
    pass


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise BadImage("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise BadImage("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        if self.u16(optional) != 0x10B:
            raise BadImage("not a PE32 image")
        directories = self.u32(optional + 92)
        self.directory = [struct.unpack_from("<II", data, optional + 96 + 8 * i)
                          for i in range(min(directories, 16))]
        first = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", data, first + 40 * i)
                         for i in range(sections)]

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        if offset < 0 or offset + 4 > len(self.data):
            raise BadImage("read past the end at %#x" % offset)
        return struct.unpack_from("<I", self.data, offset)[0]

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                if rva - address >= raw_size:
                    raise BadImage("RVA %#x lies in no file data" % rva)
                return raw + rva - address
        raise BadImage("RVA %#x lies in no section" % rva)

    def text(self, rva):
        start = self.offset(rva)
        end = self.data.find(b"\0", start)
        if end < 0:
            raise BadImage("unterminated name")
        return self.data[start:end].decode("latin-1")

    def thunks(self, rva):
        """Yields the names (or #ordinals) of a zero-ended thunk array."""
        at = self.offset(rva)
        while True:
            value = self.u32(at)
            if value == 0:
                return
            if value & 0x80000000:
                yield "#%d" % (value & 0xFFFF)
            else:
                yield self.text(value + 2)  # past the hint
            at += 4

    def resource_data(self, rva, size):
        at = self.offset(rva)
        if at + size > len(self.data):
            raise BadImage("resource data past the end")
        return self.data[at:at + size]

    def manifest(self):
        """The text of the RT_MANIFEST resource (type 24), or ''."""
        if len(self.directory) <= 2 or not self.directory[2][0]:
            return ""
        root = self.offset(self.directory[2][0])

        def entries(table):
            named, numbered = struct.unpack_from("<12xHH", self.data, table)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data, table + 16 + 8 * i)

        def first_leaf(table, depth):
            for _, target in entries(table):
                if target & 0x80000000:
                    if depth < 3:
                        found = first_leaf(root + (target & 0x7FFFFFFF), depth + 1)
                        if found is not None:
                            return found
                else:
                    rva, size = struct.unpack_from("<II", self.data, root + target)
                    return self.resource_data(rva, size)
            return None

        for ident, target in entries(root):
            if ident == 24 and target & 0x80000000:
                data = first_leaf(root + (target & 0x7FFFFFFF), 1)
                return data.decode("utf-8", "replace") if data else ""
        return ""

    def imports(self):
        result = []
        if len(self.directory) > 1 and self.directory[1][0]:
            at = self.offset(self.directory[1][0])
            while True:
                lookup, _, _, name, first = struct.unpack_from("<IIIII", self.data, at)
                if name == 0 and first == 0:
                    break
                dll = self.text(name)
                result += ["%s!%s" % (dll, f) for f in self.thunks(lookup or first)]
                at += 20
        if len(self.directory) > 13 and self.directory[13][0]:  # delay-load imports
            at = self.offset(self.directory[13][0])
            while True:
                fields = struct.unpack_from("<8I", self.data, at)
                if fields[1] == 0:
                    break
                dll = self.text(fields[1])
                result += ["%s!%s" % (dll, f) for f in self.thunks(fields[4])]
                at += 32
        return result


def normal(entry):
    dll, _, function = entry.partition("!")
    return dll.lower() + "!" + function


def read_allow_list(path):
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("#") else ""
            if line:
                allowed.add(normal(line.split()[0]))
    return allowed


def read_names(path):
    with open(path, encoding="utf-8") as f:
        return {line.strip().lower() for line in f if line.strip() and not line.startswith("#")}


def planting_faults(image, known):
    """What a planted DLL beside the image could exploit, one text a fault."""
    manifest = image.manifest()
    side_by_side = "Microsoft.Windows.Common-Controls" in manifest
    faults = []
    for dll in sorted({e.partition("!")[0].lower() for e in image.imports()}):
        if dll in known or (dll == "comctl32.dll" and side_by_side):
            continue
        faults.append("imports %s, which Windows searches for beside the program" % dll)
    if "requestedExecutionLevel" not in manifest:
        faults.append("its manifest declares no execution level")
    return faults


def main(argv):
    if len(argv) >= 2 and argv[0] == "--planting":
        known = read_names(argv[1])
        failed = False
        for path in argv[2:]:
            try:
                with open(path, "rb") as f:
                    faults = planting_faults(Image(f.read()), known)
            except (OSError, BadImage, struct.error) as e:
                faults = ["cannot be read: %s" % e]
            for fault in faults:
                print("%s: %s" % (path, fault))
            if not faults:
                print("%s: imports only known DLLs, execution level declared" % path)
            failed = failed or bool(faults)
        return 1 if failed or len(argv) < 3 else 0
    allow = None
    if len(argv) >= 2 and argv[0] == "--allow":
        allow = read_allow_list(argv[1])
        argv = argv[2:]
    if not argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failed = False
    for path in argv:
        try:
            with open(path, "rb") as f:
                found = Image(f.read()).imports()
        except (OSError, BadImage, struct.error) as e:
            print("%s: cannot read imports: %s" % (path, e), file=sys.stderr)
            failed = True
            continue
        if not found:
            print("%s: no imports found" % path, file=sys.stderr)
            failed = True
        if allow is None:
            print("\n".join(sorted(set(found), key=normal)))
            continue
        extra = sorted({e for e in found if normal(e) not in allow}, key=normal)
        for e in extra:
            print("%s: import not on the allow-list: %s" % (path, e))
        failed = failed or bool(extra)
        if not extra:
            print("%s: %d imports, all allowed" % (path, len(set(found))))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
