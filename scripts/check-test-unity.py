#!/usr/bin/env python3
"""Names at file level that two test files of one unity unit both define.

The test files compile in unity units (tests/CMakeLists.txt): the files of a unit
are included one after the other into a single source, so a helper, constant or
type that two of them define at file level (in an anonymous namespace too)
either stops the build or, worse, turns into an overload the other file calls
silently. This reads the units CMake wrote into the build folder and lists such
names, so that the clash is renamed before it changes a test.

  scripts/check-test-unity.py [build folder]     (default: build)
"""
import collections
import glob
import os
import re
import sys


LITERAL = re.compile(r"""//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.S)


def code_only(src):
    """The source without comments, and with every string and character literal emptied."""
    def empty(m):
        text = m.group(0)
        return "" if text.startswith("/") else text[0] * 2 if text[0] in "\"'" else '""'
    return LITERAL.sub(empty, src)


NOT_NAMES = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "static_assert", "operator",
             "alignas", "noexcept", "requires"}
TYPE_HEAD = re.compile(r"^(?:template\s*<.*>\s*)?(class|struct|union|enum(?:\s+class|\s+struct)?)\s+"
                       r"(?:\w+\s+)?(\w+)\s*(?:final\s*)?(?::[^{]*)?$", re.S)
FUNCTION_HEAD = re.compile(r"([\w~]+)\s*\((?:[^()]|\([^()]*\))*\)\s*(?:const\s*)?(?:noexcept\s*)?"
                           r"(?:->[^{]*)?$", re.S)


def file_level_names(path):
    """Names a file defines outside any function or class body (namespaces are see-through)."""
    src = code_only(open(path, encoding="utf-8").read())
    names = set(re.findall(r"^\s*#\s*define\s+(\w+)", src, re.M))
    src = re.sub(r"^\s*#.*$", "", src, flags=re.M)
    # Macros written without a semicolon; a type declared a metatype twice clashes too.
    names |= {f"Q_DECLARE_METATYPE({t.strip()})" for t in re.findall(r"Q_DECLARE_METATYPE\((.*)\)", src)}
    src = re.sub(r"^\s*(Q_[A-Z_]+|SW_TEST)\(.*\)\s*;?\s*$", "", src, flags=re.M)
    blocks = []  # True for a namespace block, whose contents are still at file level
    statement = ""
    nesting = 0  # parentheses and brackets: braces inside them are initialisers
    for i, c in enumerate(src):
        if c in "([":
            nesting += 1
        elif c in ")]":
            nesting -= 1
        if nesting > 0 and c in "{};":
            statement += c
            continue
        at_file_level = all(blocks)
        if c == "{":
            s = statement.strip()
            see_through = bool(re.match(r'^(inline\s+)?namespace\b|^extern\s+"', s))
            if at_file_level and not see_through:
                names |= heads(s, src, i)
            blocks.append(see_through)
            statement = ""
        elif c == "}":
            if blocks:
                blocks.pop()
            statement = ""
        elif c == ";":
            if at_file_level:
                names |= declarations(statement.strip())
            statement = ""
        else:
            statement += c
    return names


def heads(s, src, brace):
    """The name a block at file level defines: a type, a function or a braced variable."""
    found = set()
    m = TYPE_HEAD.match(s)
    if m:
        found.add(m.group(2))
        if m.group(1) == "enum":  # an unscoped enum's enumerators are file-level names too
            body = src[brace + 1:src.index("}", brace)]
            found |= {e.group(1) for e in (re.match(r"\s*(\w+)", part) for part in body.split(",")) if e}
        return found
    f = FUNCTION_HEAD.search(s)
    if f and not re.search(r"=\s*\[", s):
        if "::" not in s[:f.end(1)].split()[-1] and f.group(1) not in NOT_NAMES:
            found.add(f.group(1))
        return found
    v = re.search(r"\w[\w:<>,\s\*&]*\s[\*&]*(\w+)\s*(?:\[[^\]]*\])?\s*=?\s*$", s)
    if v:
        found.add(v.group(1))
    return found


def declarations(s):
    """The name a statement at file level declares: an alias, a function or a variable."""
    if not s or re.match(r"^(using\s+namespace|namespace\s+\w+\s*=|template\s+class|SW_TEST|Q_)", s):
        return set()
    m = re.match(r"^using\s+(\w+)\s*=", s)
    if m:
        return {m.group(1)}
    if s.startswith("using ") or re.match(r"^(class|struct)\s+\w+$", s):
        return set()  # a using-declaration or forward declaration names something defined elsewhere
    if s.startswith("typedef"):
        return {re.findall(r"\w+", s)[-1]}
    head = s.split("=")[0]
    f = re.match(r"^[\w:<>,\s\*&]+\s+[\*&]*([\w~]+)\s*\(", head)
    if f:
        return set() if "::" in head.split("(")[0].split()[-1] else {f.group(1)}
    v = re.search(r"\s[\*&]*(\w+)\s*(?:\[[^\]]*\])?\s*(?:\{.*\}|\(.*\))?\s*$", head, re.S)
    return {v.group(1)} if v else set()


def namespace_names(headers):
    """The names each namespace of the given headers declares, by namespace."""
    found = collections.defaultdict(set)
    for header in headers:
        text = code_only(open(header, encoding="utf-8").read())
        for ns in set(re.findall(r"^namespace\s+([\w:]+)\s*\{", text, re.M)):
            found[ns] |= file_level_names(header)
    return found


def used_namespaces(path):
    text = code_only(open(path, encoding="utf-8").read())
    return set(re.findall(r"^using\s+namespace\s+(?:::)?([\w:]+)\s*;", text, re.M))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    units = sorted(glob.glob(os.path.join(build, "tests", "CMakeFiles", "*", "Unity", "unity_*.cxx")))
    if not units:
        print(f"check-test-unity: no unity units under {build}/tests (configure with SW_TEST_UNITY=ON)")
        return 1
    tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")
    test_headers = {os.path.basename(h): h for h in glob.glob(os.path.join(tests, "**", "*.h"), recursive=True)}
    clashes = 0
    for unit in units:
        files = re.findall(r'^#include "([^"]+)"', open(unit, encoding="utf-8").read(), re.M)
        where = collections.defaultdict(list)
        imported = collections.defaultdict(list)  # a using-directive's names reach the files after it too
        included = {h for f in files for h in re.findall(r'^#include "([^"/]+\.h)"', open(f, encoding="utf-8").read(), re.M)}
        shared = namespace_names([test_headers[h] for h in included if h in test_headers])
        for f in files:
            for name in file_level_names(f):
                where[name].append(os.path.relpath(f))
            for ns in used_namespaces(f):
                for name in shared.get(ns, ()):
                    imported[name].append(f"{os.path.relpath(f)} (using namespace {ns})")
        for name, defined in sorted(where.items()):
            if len(defined) > 1 or (imported[name] and len(imported[name]) < len(files)):
                others = [i for i in imported[name] if i.split(" (")[0] not in defined]
                if len(defined) > 1 or others:
                    clashes += 1
                    print(f"{os.path.basename(unit)}: '{name}' is defined in {', '.join(defined + others)}")
    if clashes:
        print(f"check-test-unity: {clashes} name(s) defined twice in one unity unit; rename them in one file")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
