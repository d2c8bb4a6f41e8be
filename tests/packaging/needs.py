"""What a test script needs of the machine. A missing program, module or GObject namespace ends the
script with the Debian package to install (scripts/test-packages.txt names it), not a traceback."""
import importlib
import os
import shutil
import sys

TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "scripts", "test-packages.txt")


def package(item):
    """The Debian package the table names for an item ("command:xdotool"), or None."""
    try:
        with open(TABLE, encoding="utf-8") as table:
            for line in table:
                words = line.split("#", 1)[0].split()
                if item in words[1:]:
                    return words[0]
    except OSError:
        pass
    return None


def missing(what, item):
    named = package(item)
    advice = ("install the Debian package %s (`make deps` installs every package the tests need)" % named
              if named else "no line of scripts/test-packages.txt names the package that provides it")
    print("FAIL: %s is not installed: %s" % (what, advice), file=sys.stderr)
    sys.exit(1)


def module(name):
    """The Python module, imported."""
    try:
        return importlib.import_module(name)
    except ImportError:
        missing("the Python module " + name, "python:" + name)


def gi_namespace(name, version):
    """Asks gi for the GObject namespace, as gi.require_version does."""
    gi = module("gi")
    try:
        gi.require_version(name, version)
    except ValueError:
        missing("the GObject namespace %s %s" % (name, version), "gi:%s-%s" % (name, version))


def command(name):
    """The program's path."""
    return shutil.which(name) or missing("the program " + name, "command:" + name)
