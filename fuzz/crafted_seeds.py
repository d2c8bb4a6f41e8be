#!/usr/bin/env python3
"""Writes the crafted binary property lists kept as seeds of the binary-list, document and
iDVD-project targets: small files naming one value from many places.

  python3 fuzz/crafted_seeds.py   (from the repository's root; rewrites the seeds)

equal-keys-N.bplist: N dictionaries, each naming one key twice over a value that stands for
more than a million values (arrays of 16 naming the one below them, five deep).
nested-arrays.bplist: eight arrays of 16 each naming the one below, over a path in a home
folder: four thousand million places in under a kilobyte.
menus.bplist: an iDVD project whose every menu and button is the same object and whose
button label is long: texts of gigabytes from half a megabyte.
"""
import os
import struct


class Plist:
    def __init__(self):
        self.objects = []

    def add(self, data):
        self.objects.append(data)
        return len(self.objects) - 1

    @staticmethod
    def marked(marker, count):
        if count < 15:
            return bytes([marker | count])
        for code, size in ((0x10, 1), (0x11, 2), (0x12, 4)):
            if count < 1 << (8 * size):
                return bytes([marker | 0x0F, code]) + count.to_bytes(size, "big")
        raise ValueError(count)

    def ascii(self, text):
        raw = text.encode("ascii")
        return self.add(self.marked(0x50, len(raw)) + raw)

    def integer(self, value):
        return self.add(b"\x13" + struct.pack(">q", value))

    def array(self, refs):
        return self.add(("array", refs))

    def dictionary(self, pairs):
        return self.add(("dict", pairs))

    def finish(self, top):
        count = len(self.objects)
        ref = 1 if count < 256 else 2 if count < 65536 else 3

        def refs(values):
            return b"".join(v.to_bytes(ref, "big") for v in values)

        body = []
        for obj in self.objects:
            if isinstance(obj, tuple) and obj[0] == "array":
                body.append(self.marked(0xA0, len(obj[1])) + refs(obj[1]))
            elif isinstance(obj, tuple):
                pairs = obj[1]
                body.append(self.marked(0xD0, len(pairs)) + refs(k for k, _ in pairs) + refs(v for _, v in pairs))
            else:
                body.append(obj)
        out = bytearray(b"bplist00")
        offsets = []
        for data in body:
            offsets.append(len(out))
            out += data
        table = len(out)
        size = 1 if table < 256 else 2 if table < 65536 else 3 if table < 1 << 24 else 4
        for offset in offsets:
            out += offset.to_bytes(size, "big")
        out += bytes(6) + bytes([size, ref]) + struct.pack(">QQQ", count, top, table)
        return bytes(out)


def chain(plist, leaf, depth):
    node = leaf
    for _ in range(depth):
        node = plist.array([node] * 16)
    return node


def equal_keys(dictionaries, document):
    plist = Plist()
    key = plist.ascii("k")
    shared = chain(plist, key, 5)
    items = [plist.dictionary([(key, shared), (key, shared)]) for _ in range(dictionaries)]
    root = plist.array(items)
    if document:
        root = plist.dictionary([(plist.ascii("Quiverbox Pages"), root)])
    return plist.finish(root)


def nested_arrays():
    plist = Plist()
    path = plist.ascii("/root/Pictures/missing.jpg")
    root = plist.dictionary([(plist.ascii("Assets"), chain(plist, path, 8)),
                             (plist.ascii("Disk name"), plist.ascii("Crafted"))])
    return plist.finish(root)


def menus():
    plist = Plist()
    k = plist.ascii
    label = plist.ascii("L" * 500000)
    button = plist.dictionary([(k("Inspection property list"),
                                plist.dictionary([(k("ButtonName"), plist.dictionary([(k("Value"), label)]))]))])

    def folder(child, count):
        children = [(k("Count"), plist.integer(count))] + [(k(str(i)), child) for i in range(1, count + 1)]
        return plist.dictionary([(k("Base info"), plist.dictionary([(k("Children"), plist.dictionary(children))]))])

    menu = plist.dictionary([(k("Button folder"), folder(button, 60))])
    return plist.finish(plist.dictionary([(k("Menu folder"), folder(menu, 60))]))


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for count in (250, 2200, 21000):
        write(os.path.join(here, "plist_binary"), f"equal-keys-{count}.bplist", equal_keys(count, False))
        write(os.path.join(here, "document"), f"equal-keys-{count}.slvdoc", equal_keys(count, True))
        write(os.path.join(here, "idvdproject"), f"equal-keys-{count}.bplist", equal_keys(count, False))
    write(os.path.join(here, "idvdproject"), "nested-arrays.bplist", nested_arrays())
    write(os.path.join(here, "idvdproject"), "menus.bplist", menus())
