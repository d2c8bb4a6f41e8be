#!/usr/bin/env python3
"""Whether scripts/install-deps.sh installs what the tests ask of the machine.

A test that finds a program, a Python module or a GObject namespace missing on a fresh machine
fails there, or skips and guards nothing, while it passes on every machine that had the package
from elsewhere. So each such thing the tests ask for needs a line in scripts/test-packages.txt
naming the Debian package that provides it, and that package must be one install-deps.sh installs
(or one of Debian's essential packages, which every machine has). This names the package to add.

Read: every shell and Python script under tests/ (the commands a shell script runs, the modules a
Python script imports, the namespaces it asks for with gi.require_version and the programs it
starts), and the programs the C++ tests start or look up by a literal name. The shell reading knows
the forms the scripts use (pipes, lists, subshells, command substitutions, here-documents, functions,
`bash -c` scripts, wrappers such as xvfb-run and dbus-run-session), not every form bash has.

  scripts/check-test-packages.py
"""
import ast
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = "scripts/test-packages.txt"
INSTALLER = "scripts/install-deps.sh"

# Debian 12's essential packages: installed everywhere, never listed by install-deps.sh.
ESSENTIAL = {"base-files", "base-passwd", "bash", "bsdutils", "coreutils", "dash", "debianutils", "diffutils",
             "dpkg", "findutils", "grep", "gzip", "hostname", "init-system-helpers", "libc-bin", "login",
             "ncurses-bin", "perl-base", "sed", "sysvinit-utils", "tar", "util-linux"}

KINDS = ("command", "python", "gi")

# ---- what install-deps.sh installs, and the table


def installed_packages():
    text = open(os.path.join(ROOT, INSTALLER), encoding="utf-8").read()
    block = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    if not block:
        sys.exit("%s: no packages=( ... ) list" % INSTALLER)
    return {word for line in block.group(1).splitlines() for word in line.split("#", 1)[0].split()}


def read_table():
    """{(kind, name): (package, optional, line)}; stops on a malformed line."""
    rows = {}
    for number, line in enumerate(open(os.path.join(ROOT, TABLE), encoding="utf-8"), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        package, optional = words[0], len(words) > 1 and words[1] == "optional"
        items = words[2:] if optional else words[1:]
        for item in items:
            kind, _, name = item.partition(":")
            if kind not in KINDS or not name:
                sys.exit("%s:%d: %r is not kind:name (kinds: %s)" % (TABLE, number, item, ", ".join(KINDS)))
            if (kind, name) in rows:
                sys.exit("%s:%d: %s is named twice" % (TABLE, number, item))
            rows[(kind, name)] = (package, optional, number)
        if not items:
            sys.exit("%s:%d: %s names nothing it provides" % (TABLE, number, package))
    return rows


# ---- shell scripts


BUILTINS = {
    ".", ":", "[", "alias", "bg", "break", "builtin", "cd", "command", "continue", "declare", "echo", "eval",
    "exec", "exit", "export", "false", "fg", "getopts", "hash", "jobs", "kill", "let", "local", "mapfile",
    "printf", "pushd", "popd", "pwd", "read", "readarray", "readonly", "return", "set", "shift", "shopt",
    "source", "test", "times", "trap", "true", "type", "typeset", "ulimit", "umask", "unalias", "unset", "wait",
}
KEYWORDS = {"if", "then", "else", "elif", "fi", "do", "done", "while", "until", "!", "{", "}", "time", "esac"}
# Words after these are not commands, up to the simple command's end (for [[, up to ]]).
NOT_COMMANDS = {"for", "select", "case", "function", "[["}
# Programs that run another program: the options that take a value, and the words before the command.
WRAPPERS = {
    "xvfb-run": ({"-s", "--server-args", "-n", "--server-num", "-e", "--error-file", "-f", "--auth-file",
                  "-p", "--xauth-protocol", "-w", "--wait"}, 0),
    "dbus-run-session": ({"--config-file", "--dbus-daemon"}, 0),
    "env": ({"-u", "--unset", "-C", "--chdir"}, 0),
    "sudo": ({"-u", "-g", "-C", "-D"}, 0),
    "nice": ({"-n", "--adjustment"}, 0),
    "nohup": (set(), 0),
    "timeout": ({"-s", "--signal", "-k", "--kill-after"}, 1),
    "exec": ({"-a"}, 0),
    "command": (set(), 0),
}
SHELLS = {"bash", "sh", "dash"}
OPERATORS = ("&&", "||", ";;", "|&", ";", "&", "|", "(", ")")


def balanced(text, i, opening, closing):
    """The index just past the `closing` that ends what opens before text[i], skipping quotes."""
    depth = 1
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == "'":
            i = text.find("'", i + 1) + 1 or len(text)
            continue
        if c == '"':
            i = balanced_quote(text, i + 1)
            continue
        if c == opening:
            depth += 1
        elif c == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def balanced_quote(text, i):
    """The index just past the double quote that ends the string starting at text[i]."""
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == '"':
            return i + 1
        if text.startswith("$(", i):
            i = balanced(text, i + 2, "(", ")")
            continue
        i += 1
    return len(text)


def shell_tokens(text, line, nested):
    """The script's words and operators as (kind, text, line); a word's text has its quotes removed
    and what it substitutes replaced by "$". The scripts inside $( ), ` ` and "$( )" go to nested."""
    tokens = []
    word, word_line, quoted = None, line, False
    heredocs = []
    i = 0

    def end_word():
        nonlocal word, quoted
        if word is not None:
            tokens.append(("word", word, word_line))
        word, quoted = None, False

    def add(piece):
        nonlocal word, word_line
        if word is None:
            word, word_line = "", line
        word += piece

    while i < len(text):
        c = text[i]
        if c == "\\" and text.startswith("\\\n", i):
            i += 2
            line += 1
            continue
        if c == "\\":
            add(text[i + 1:i + 2])
            i += 2
            continue
        if c == "\n":
            end_word()
            tokens.append(("op", ";", line))
            i += 1
            line += 1
            # Here-documents opened on that line: their bodies are data.
            for delimiter in heredocs:
                while i < len(text):
                    end = text.find("\n", i)
                    end = len(text) if end < 0 else end
                    body = text[i:end]
                    i = end + 1
                    line += 1
                    if body.strip() == delimiter:
                        break
            heredocs = []
            continue
        if c in " \t":
            end_word()
            i += 1
            continue
        if c == "#" and word is None:
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
            continue
        if c == "'":
            end = text.find("'", i + 1)
            end = len(text) if end < 0 else end
            add(text[i + 1:end])
            line += text.count("\n", i, end)
            quoted = True
            i = end + 1
            continue
        if c == '"':
            end = balanced_quote(text, i + 1)
            inner = text[i + 1:end - 1]
            for found in re.finditer(r"\$\(", inner):
                if not inner.startswith("$((", found.start()):
                    stop = balanced(inner, found.end(), "(", ")")
                    nested.append((inner[found.end():stop - 1], line + inner.count("\n", 0, found.start())))
            add(re.sub(r"\$\((?:[^()]|\([^()]*\))*\)|\$\{[^}]*\}|\$\w+|\$.", "$", inner))
            line += text.count("\n", i, end)
            quoted = True
            i = end
            continue
        if text.startswith("$((", i):
            add("$")
            i = balanced(text, i + 2, "(", ")")
            continue
        if text.startswith("$(", i):
            end = balanced(text, i + 2, "(", ")")
            nested.append((text[i + 2:end - 1], line))
            line += text.count("\n", i, end)
            add("$")
            i = end
            continue
        if c == "`":
            end = text.find("`", i + 1)
            end = len(text) if end < 0 else end
            nested.append((text[i + 1:end], line))
            add("$")
            i = end + 1
            continue
        if text.startswith("${", i):
            add("$")
            i = balanced(text, i + 2, "{", "}")
            continue
        if c == "$":
            add("$")
            i += 1
            while i < len(text) and (text[i].isalnum() or text[i] == "_"):
                i += 1
            if i < len(text) and text[i] in "@*#?$!-" and text[i - 1] == "$":
                i += 1
            continue
        if c in "<>" or text.startswith("&>", i):
            # A redirection: a file descriptor before it is no word, the word after it is its target.
            if word is not None and word.isdigit() and not quoted:
                word = None
            end_word()
            operator = re.match(r"&>>?|<<<|<<-?|<>|<&|>&|>>|>\||<|>", text[i:]).group(0)
            i += len(operator)
            while i < len(text) and text[i] in " \t":
                i += 1
            target = re.match(r"""(?:'[^']*'|"[^"]*"|[^\s;&|()<>])*""", text[i:]).group(0)
            i += len(target)
            if operator in ("<<", "<<-"):
                heredocs.append(target.strip("'\""))
            continue
        operator = next((o for o in OPERATORS if text.startswith(o, i)), None)
        if operator:
            end_word()
            tokens.append(("op", operator, line))
            i += len(operator)
            continue
        add(c)
        i += 1
    end_word()
    return tokens


def shell_commands(text, first_line=1):
    """(program, line) for each program the script runs by name, and the functions it defines."""
    nested = []
    tokens = shell_tokens(text, first_line, nested)
    found, functions = [], set()
    # Simple commands: the words between operators.
    commands, words = [], []
    for index, (kind, value, line) in enumerate(tokens):
        if kind == "word":
            words.append((value, line))
            continue
        # name() { ... } or function name() { ... }: a function, whose name is no program.
        if value == "(" and index + 1 < len(tokens) and tokens[index + 1][1] == ")" and words and (
                len(words) == 1 or words[0][0] == "function"):
            functions.add(words[-1][0])
            words = []
            continue
        commands.append(words)
        words = []
    commands.append(words)
    in_test = False
    for words in commands:
        if in_test:  # a [[ ... ]] that its && or || split
            in_test = not any(word == "]]" for word, _ in words)
            continue
        while words and (words[0][0] in KEYWORDS or re.match(r"^\w+=", words[0][0])):
            words = words[1:]
        if words and words[0][0] in NOT_COMMANDS:
            if words[0][0] == "function" and len(words) > 1:
                functions.add(words[1][0])
            in_test = words[0][0] == "[[" and not any(word == "]]" for word, _ in words)
            continue
        found.extend(program_words(words, nested))
    for script, line in nested:
        more, defined = shell_commands(script, line)
        found.extend(more)
        functions |= defined
    return found, functions


def program_words(words, nested):
    """The programs one simple command runs: its first word, and what a wrapper or `sh -c` runs."""
    found = []
    while words:
        name, line = words[0]
        if "$" in name or not name:
            return found
        if "/" in name:
            if not name.startswith("/"):
                return found  # a script of the tree
            name = os.path.basename(name)
        if name in ("command", "type", "hash") and len(words) > 1 and words[1][0].startswith("-"):
            return found  # only asks whether a program is there
        if name in ("trap", "eval") and len(words) > 1:
            nested.append((words[1][0], line))
            return found
        found.append((name, line))
        rest = words[1:]
        if name in SHELLS:
            for at, (word, _) in enumerate(rest[:-1]):
                if word == "-c":
                    nested.append((rest[at + 1][0], line))
            return found
        if name not in WRAPPERS:
            return found
        with_value, positional = WRAPPERS[name]
        while rest and (rest[0][0].startswith("-") or (name == "env" and "=" in rest[0][0])):
            option = rest[0][0]
            rest = rest[1:]
            if option == "--":
                break
            if option in with_value and "=" not in option:
                rest = rest[1:]
        words = rest[positional:]
    return found


# ---- Python scripts


def literal(node):
    return node.value if isinstance(node, ast.Constant) and isinstance(node.value, str) else None


def python_needs(path, text):
    """(kind, name, line) for what a Python script asks of the machine."""
    tree = ast.parse(text, path)
    here = os.path.dirname(path)
    found = []

    def module(name, line):
        top = name.split(".")[0]
        if top in sys.stdlib_module_names or os.path.exists(os.path.join(here, top + ".py")) or \
                os.path.isdir(os.path.join(here, top)):
            return
        found.append(("python", top, line))

    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for alias in node.names:
                module(alias.name, node.lineno)
        elif isinstance(node, ast.ImportFrom) and node.level == 0 and node.module:
            module(node.module, node.lineno)
        elif isinstance(node, ast.Call):
            function = node.func
            called = function.attr if isinstance(function, ast.Attribute) else getattr(function, "id", None)
            owner = getattr(function.value, "id", None) if isinstance(function, ast.Attribute) else None
            first = literal(node.args[0]) if node.args else None
            if called in ("require_version", "gi_namespace") and len(node.args) > 1 and first:
                version = literal(node.args[1])
                if version:
                    found.append(("gi", "%s-%s" % (first, version), node.lineno))
            elif called in ("import_module", "module") and owner in ("importlib", "needs") and first:
                module(first, node.lineno)
            elif called in ("which", "command") and owner in ("shutil", "needs") and first:
                found.append(("command", first, node.lineno))
            elif owner in ("subprocess", "os") and called in ("run", "Popen", "call", "check_call",
                                                               "check_output", "execvp", "execlp"):
                argument = node.args[0] if node.args else None
                while isinstance(argument, ast.BinOp):
                    argument = argument.left
                if isinstance(argument, (ast.List, ast.Tuple)) and argument.elts:
                    argument = argument.elts[0]
                program = literal(argument)
                if program:
                    found.append(("command", os.path.basename(program.split()[0]), node.lineno))
    return found


# ---- C++ tests

CXX_PROGRAM = re.compile(r"\b(?:findExecutable|execute|startDetached|start)\(\s*"
                         r"(?:QStringLiteral|QString::fromLatin1|QLatin1String)?\(?\s*\"([a-z][\w.+-]*)\"")


def cxx_needs(text):
    return [("command", match.group(1), text.count("\n", 0, match.start()) + 1)
            for match in CXX_PROGRAM.finditer(text)]


# ---- the check


SHELL = re.compile(r"#!\s*\S*/(?:env\s+)?(?:ba|da)?sh\b")
PYTHON = re.compile(r"#!\s*\S*/(?:env\s+)?python")


def needs_of_tests():
    """{(kind, name): [where, ...]} for everything under tests/."""
    found, functions = [], set()
    for folder, subfolders, files in os.walk(os.path.join(ROOT, "tests")):
        subfolders[:] = sorted(s for s in subfolders if s != "__pycache__")
        for file in sorted(files):
            extension = os.path.splitext(file)[1]
            if extension not in ("", ".py", ".sh", ".cpp", ".h"):
                continue
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8", errors="replace") as stream:
                text = stream.read()
            if extension == ".py" or (not extension and PYTHON.match(text)):
                found += [(kind, name, relative, line) for kind, name, line in python_needs(path, text)]
            elif extension == ".sh" or (not extension and SHELL.match(text)):
                commands, defined = shell_commands(text)
                # A function of a script the others source (needs.sh) is no program either.
                functions |= defined
                found += [("command", name, relative, line) for name, line in commands if name not in BUILTINS]
            elif extension in (".cpp", ".h"):
                found += [(kind, name, relative, line) for kind, name, line in cxx_needs(text)]
    needs = {}
    for kind, name, relative, line in found:
        if kind != "command" or name not in functions:
            needs.setdefault((kind, name), []).append("%s:%d" % (relative, line))
    return needs


def usual_package(kind, name):
    if kind == "gi":
        return "gir1.2-%s" % name.lower()
    if kind == "python":
        return "python3-%s" % name.lower()
    return None


def main():
    installed = installed_packages()
    rows = read_table()
    needs = needs_of_tests()
    faults = []
    for (kind, name), places in sorted(needs.items()):
        where = places[0] + (" (and %d more)" % (len(places) - 1) if len(places) > 1 else "")
        what = {"command": "runs the program %s", "python": "imports the Python module %s",
                "gi": "asks for the GObject namespace %s"}[kind] % name
        row = rows.get((kind, name))
        if row is None:
            usual = usual_package(kind, name)
            faults.append("%s: %s, which no line of %s names: add %s:%s to the line of the Debian package that "
                          "provides it%s and put that package in %s"
                          % (where, what, TABLE, kind, name,
                             " (usually %s)" % usual if usual else " (dpkg -S bin/%s tells)" % name, INSTALLER))
            continue
        package, optional, _ = row
        if package not in installed and package not in ESSENTIAL and not optional:
            faults.append("%s: %s, from the Debian package %s, which %s does not install: add %s there"
                          % (where, what, package, INSTALLER, package))
    for (kind, name), (package, _, line) in sorted(rows.items(), key=lambda item: item[1][2]):
        if (kind, name) not in needs:
            faults.append("%s:%d: no test asks for %s:%s any more: take it off %s's line"
                          % (TABLE, line, kind, name, package))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
