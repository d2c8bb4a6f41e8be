#!/usr/bin/env python3
"""Sources that build only because a precompiled header includes what they use.

The clang build compiles each target over a precompiled header of common Qt and standard
headers (cmake/SwHelpers.cmake), so a source that uses QColor without including <QColor>
still builds there, and fails where there is no precompiled header: GCC builds and
`make asan`. Compiling every source again without it would double CI's compile time; this
compiles only the few that can fail:

1. the units whose own files (the source, the headers of this tree and the generated ones
   it includes) use a name of one of the unit's precompiled headers (QColor; std::sort for
   <algorithm>) without any of them including that header;
2. of those, the ones whose outside includes, as the preprocessor follows them without the
   precompiled header, never reach the file that declares the name: each outside header
   is followed once for all units, the ones most units include first;
3. each of those is compiled for its syntax alone, without the precompiled header. Every
   error is reported; the check fails with any.

  scripts/check-includes.py [build folder] [-j jobs]     (default: build, one job a core)
"""
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def std(*names):
    return {"std::" + name for name in names}


# The names by which a unit shows it uses one of the standard headers precompiled. A Qt
# header is used by its class's name.
STANDARD = {
    "algorithm": std("sort", "stable_sort", "find", "find_if", "any_of", "all_of", "none_of", "lower_bound",
                     "upper_bound", "remove_if", "unique", "reverse", "fill", "copy", "copy_if", "count",
                     "count_if", "equal", "max_element", "min_element", "transform", "partition", "nth_element",
                     "binary_search", "rotate", "clamp"),
    "array": std("array"),
    "cmath": std("sqrt", "floor", "ceil", "round", "lround", "llround", "fabs", "pow", "sin", "cos", "tan",
                 "atan2", "hypot", "isnan", "isfinite", "fmod", "log", "log10", "exp", "trunc"),
    "cstdint": {prefix + t for prefix in ("", "std::") for t in
                ("int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t")},
    "cstring": {prefix + f for prefix in ("", "std::") for f in
                ("memcpy", "memcmp", "memset", "memmove", "strlen", "strcmp", "strncmp")},
    "functional": std("function", "invoke", "ref", "cref", "less", "greater", "hash"),
    "map": std("map", "multimap"),
    "memory": std("unique_ptr", "shared_ptr", "weak_ptr", "make_unique", "make_shared"),
    "optional": std("optional", "nullopt", "make_optional"),
    "utility": std("pair", "make_pair", "exchange", "as_const"),
    "vector": std("vector"),
}

LITERAL = re.compile(r"""//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
NAME = re.compile(r"(?:std::)?\w+")
BY_POINTER = re.compile(r"\bQ\w+\s*[*&]")
DECLARED = re.compile(r"\bclass\s+(Q\w+)\s*;")


class Source:
    """What one file says: its includes, the names its code uses, and the Qt classes it
    declares itself. A header that names a class only by pointer or reference (as Qt's own
    headers declare them) does not use it; a file that declares the class does not either."""

    known = {}

    def __init__(self, path):
        text = open(path, encoding="utf-8", errors="replace").read()
        self.includes = INCLUDE.findall(text)
        code = LITERAL.sub(lambda m: "" if m.group(0).startswith("/") else '""', text)
        if path.endswith(".h"):
            code = BY_POINTER.sub("", code)
        self.names = set(NAME.findall(code)) - set(DECLARED.findall(code))

    @classmethod
    def of(cls, path):
        if path not in cls.known:
            cls.known[path] = Source(path)
        return cls.known[path]

    def uses(self, header):
        return bool(STANDARD[header] & self.names) if header in STANDARD else header in self.names


class Includes:
    """Where a unit's quoted includes lead: beside the file, from the tree's root, or into
    the unit's generated folders (AUTOUIC's forms)."""

    def __init__(self, generated):
        self.generated = generated
        self.known = {}

    def of(self, path):
        """The files of ours it includes, and the outside headers it names."""
        if path not in self.known:
            own, outside = [], set()
            for kind, name in Source.of(path).includes:
                found = None
                if kind == '"':
                    for base in (os.path.dirname(path), ROOT, *self.generated):
                        candidate = os.path.normpath(os.path.join(base, name))
                        if os.path.isfile(candidate):
                            found = candidate
                            break
                if found:
                    own.append(found)
                else:
                    outside.add(name)
            self.known[path] = (own, outside)
        return self.known[path]

    def closure(self, source):
        seen, todo = set(), [source]
        while todo:
            path = todo.pop()
            if path not in seen:
                seen.add(path)
                todo += self.of(path)[0]
        return seen


class Unit:
    def __init__(self, entry, build):
        self.file = entry["file"]
        self.directory = entry["directory"]
        args = shlex.split(entry["command"])
        self.pch = args[args.index("-include-pch") + 1] if "-include-pch" in args else None
        self.folders = []  # (option, folder)
        for i, arg in enumerate(args):
            if arg in ("-isystem", "-I") and i + 1 < len(args):
                self.folders.append((arg, args[i + 1]))
            elif arg.startswith("-I") and len(arg) > 2:
                self.folders.append(("-I", arg[2:]))
        self.generated = tuple(folder for _, folder in self.folders if folder.startswith(build))
        # Without the precompiled header and without an output.
        self.args, skip = [], False
        for arg in args:
            if skip:
                skip = False
            elif arg in ("-include-pch", "-o"):
                skip = True
            elif arg != "-c":
                self.args.append(arg)


def pch_headers(pch, known={}):
    """The headers a precompiled header holds, read from the header CMake made it from."""
    if pch not in known:
        known[pch] = re.findall(r"#include\s*<(\w+)>", open(pch[: -len(".pch")], encoding="utf-8").read())
    return known[pch]


def declaring_file(header, unit, known={}):
    """The name of the file that declares what a precompiled header is named for: for Qt's
    forwarding headers the one it includes (<QMouseEvent> is qevent.h), else the header."""
    if header not in known:
        found = header
        for _, folder in unit.folders:
            path = os.path.join(folder, header)
            if header.startswith("Q") and os.path.isfile(path):
                forwarded = re.search(r'#include\s*"([^"]+)"', open(path, encoding="utf-8").read())
                found = os.path.basename(forwarded.group(1)) if forwarded else header
                break
        known[header] = found
    return known[header]


def reached_files(command, cwd, text=None):
    """The names of the files the preprocessor reads; None when it fails."""
    result = subprocess.run(command + ["-M"], cwd=cwd, input=text, capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return {os.path.basename(path) for path in result.stdout.replace("\\\n", " ").split()[1:]}


def main():
    args = sys.argv[1:]
    jobs = os.cpu_count() or 2
    if "-j" in args:
        at = args.index("-j")
        jobs = int(args[at + 1])
        del args[at : at + 2]
    build = os.path.abspath(args[0] if args else "build")
    units = [Unit(entry, build) for entry in json.load(open(os.path.join(build, "compile_commands.json")))]
    # Generated units (moc) include only what their own header does; test units are the unity
    # sources that include the test files.
    units = [u for u in units if u.pch and (not u.file.startswith(build + os.sep) or "/Unity/" in u.file)]

    # 1. Names used, headers not included.
    includes = {}
    pending = []  # (unit, headers missing, outside headers)
    for unit in units:
        resolver = includes.setdefault(unit.generated, Includes(unit.generated))
        own = resolver.closure(unit.file)
        outside = set().union(*(resolver.of(path)[1] for path in own))
        missing = [h for h in pch_headers(unit.pch)
                   if h not in outside and any(Source.of(path).uses(h) for path in own)]
        if missing:
            pending.append((unit, missing, outside))
    suspects = len(pending)

    # 2. What the outside headers reach, with the include folders of all units (each outside
    # header has one place among them), in batches of the headers most pending units include.
    folders = {}
    for unit, _, _ in pending:
        folders.update((pair, None) for pair in unit.folders if not pair[1].startswith(build))
    command = [pending[0][0].args[0], "-std=c++20", *[part for pair in folders for part in pair], "-x", "c++", "-"] \
        if pending else []
    pool = concurrent.futures.ThreadPoolExecutor(jobs)
    reach = {}
    whole = []
    while pending:
        count = collections.Counter(h for _, _, outside in pending for h in outside if h not in reach)
        batch = [h for h, _ in count.most_common(2 * jobs)]
        reach.update(zip(batch, pool.map(lambda h: reached_files(command, ROOT, "#include <%s>\n" % h), batch)))
        left = []
        for unit, missing, outside in pending:
            names = set().union(*(reach.get(h) or set() for h in outside))
            missing = [h for h in missing if declaring_file(h, unit) not in names]
            if missing and all(h in reach for h in outside):
                whole.append((unit, missing))
            elif missing:
                left.append((unit, missing, outside))
        pending = left
    # The units themselves, for what their outside headers alone did not show.
    found = pool.map(lambda w: reached_files(w[0].args, w[0].directory), whole)
    to_compile = [unit for (unit, missing), names in zip(whole, found)
                  if names is None or any(declaring_file(h, unit) not in names for h in missing)]

    # 3. Compiled for their syntax alone.
    results = list(pool.map(lambda u: subprocess.run(u.args + ["-fsyntax-only"], cwd=u.directory,
                                                     capture_output=True, text=True), to_compile))
    pool.shutdown()
    failed = [(u, r.stderr) for u, r in zip(to_compile, results) if r.returncode != 0]
    for unit, err in failed:
        print(f"{os.path.relpath(unit.file, ROOT)} does not build without the precompiled header:")
        print("\n".join("    " + line for line in err.splitlines()[:12]))
    print(f"include check: {len(units)} units, {suspects} use a precompiled header's names without including "
          f"it, {len(reach)} outside headers followed, {len(whole)} units followed whole, {len(to_compile)} "
          f"compiled without the precompiled header, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
