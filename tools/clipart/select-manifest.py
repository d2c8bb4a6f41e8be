#!/usr/bin/env python3
"""Chooses the clip art the build converts and writes manifest.tsv.

Run by hand when the choice should change (the build reads only the manifest):
  tools/clipart/select-manifest.py /usr/share/openclipart/svg > tools/clipart/manifest.tsv

Per category it takes, in name order, pictures that have a title, fit in Latin-1
(the keyword index's character set), are small enough to convert quickly and that
rsvg-convert renders; a picture found under several folders, or a second picture of the same
title, is taken once.
"""
import hashlib
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

PER_CATEGORY = 72
MAX_BYTES = 200_000
CATEGORIES = {
    "animals": "Animals", "buildings": "Buildings", "computer": "Computer",
    "containers": "Containers", "decorations": "Decorations", "education": "Education",
    "electronics": "Electronics", "food": "Food", "geography": "Geography", "office": "Office",
    "people": "People", "plants": "Plants", "recreation": "Recreation", "science": "Science",
    "shapes": "Shapes", "signs_and_symbols": "Signs and Symbols", "tools": "Tools",
    "transportation": "Transportation",
}
NS = {"dc": "http://purl.org/dc/elements/1.1/", "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
      "cc": "http://web.resource.org/cc/", "cc2": "http://creativecommons.org/ns#"}


def latin1(text):
    try:
        text.encode("latin-1")
        return True
    except UnicodeEncodeError:
        return False


def clean(text):
    return re.sub(r"\s+", " ", re.sub(r"[,\t/\\:*?\"<>|]", " ", text or "")).strip()


def metadata(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return None
    work = root.find(".//cc:Work", NS) or root.find(".//cc2:Work", NS)
    if work is None:
        return None
    title = clean(work.findtext("dc:title", "", NS))
    creator = clean(work.findtext("dc:creator/cc:Agent/dc:title", "", NS)
                    or work.findtext("dc:creator/cc2:Agent/dc:title", "", NS))
    words = []
    for li in work.findall("dc:subject/rdf:Bag/rdf:li", NS):
        word = clean(li.text).lower()
        if word and word != creator.lower() and word not in words and latin1(word):
            words.append(word)
    return title, creator, words


def renders(path):
    result = subprocess.run(["rsvg-convert", "-f", "png", "-w", "32", "-h", "32", "-a", path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
    return result.returncode == 0


def main():
    root = sys.argv[1]
    seen = set()
    out = sys.stdout
    for folder, category in sorted(CATEGORIES.items(), key=lambda item: item[1]):
        names = set()
        taken = 0
        files = []
        for base, dirs, found in os.walk(os.path.join(root, folder)):
            dirs.sort()
            files += [os.path.join(base, f) for f in found if f.endswith(".svg")]
        for path in sorted(files):
            if taken == PER_CATEGORY:
                break
            if os.path.getsize(path) > MAX_BYTES:
                continue
            digest = hashlib.sha256(open(path, "rb").read()).hexdigest()
            if digest in seen:
                continue
            meta = metadata(path)
            if not meta or not meta[0] or not latin1(meta[0]) or len(meta[0]) > 60:
                continue
            name, creator, words = meta
            if name.lower() in names or name.lower() == creator.lower() or name.startswith("."):
                continue
            if not renders(path):
                continue
            seen.add(digest)
            names.add(name.lower())
            taken += 1
            out.write("\t".join([os.path.relpath(path, root), digest, category, name, ",".join(words)]) + "\n")


if __name__ == "__main__":
    main()
