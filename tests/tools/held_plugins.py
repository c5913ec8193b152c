#!/usr/bin/env python3
"""Checks that every test and benchmark program of a build tree holds the plug-ins it links.

A program that reaches a plug-in only through a reference the optimiser removes (a class
descriptor taken so that the plug-in registers its classes) loses the plug-in when it is linked
with --as-needed, which Debian's g++ passes by default: the program then runs without the
plug-in's classes in an optimised build only. The programs below tests/ and bench/ are linked
with --no-as-needed for that reason, and this check proves it for the tree it is given, whatever
its build type: for each program whose link step names a plug-in ("<Name>.kvp"),
- the link step must set --no-as-needed after any --as-needed and before its first plug-in, so
  that the linker keeps every plug-in however the program's code was optimised, and
- the program's dynamic section (readelf -d) must name every one of those plug-ins.

The link steps are read from the tree's Ninja build file, as CMake wrote them: the link flags,
the libraries in their order (dependencies of dependencies included) and the program's file.
Programs not built in the tree are passed over.

Prints one line per program that fails and a summary; exits with 1 when any fails, with 77 (a
skipped test) for a tree without a Ninja build file, 0 otherwise.

Usage: held_plugins.py BUILD_DIR
"""

import os
import re
import subprocess
import sys

FOLDERS = ("tests/", "bench/")
LINK_RULE = re.compile(r"^build (.+?): CXX_EXECUTABLE_LINKER__\S+")
VARIABLE = re.compile(r"^  (\w+) = (.*)$")
NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")


def unescape(text):
    """A Ninja path or value without its escapes ("$ ", "$:", "$$")."""
    return re.sub(r"\$([ :$])", r"\1", text)


def split_outputs(text):
    """The outputs of a Ninja build line, split at unescaped spaces."""
    return [unescape(part) for part in re.split(r"(?<!\$) ", text.split(" | ")[0]) if part]


def link_steps(build_file):
    """Yields (program, link flags, link libraries) for each program's link step."""
    step = None
    with open(build_file, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            match = LINK_RULE.match(line)
            if match:
                if step:
                    yield step
                step = {"outputs": split_outputs(match.group(1))}
                continue
            if step is None:
                continue
            variable = VARIABLE.match(line)
            if variable:
                step[variable.group(1)] = variable.group(2)
            elif line and not line.startswith(" "):
                yield step
                step = None
    if step:
        yield step


def linker_words(text):
    """The words of a command as the linker gets them: "-Wl,a,b" gives "a" and "b", and
    "-Xlinker a" (what CMake writes for clang) gives "a"."""
    words = iter(text.split())
    for word in words:
        if word.startswith("-Wl,"):
            yield from word[4:].split(",")
        elif word == "-Xlinker":
            yield next(words, "")
        else:
            yield word


def keeps_every_library(flags, libraries):
    """Whether --no-as-needed is the mode in force at the first plug-in of the link step."""
    as_needed = True  # the compiler driver's default on Debian
    for word in linker_words(flags + " " + libraries):
        if word.endswith(".kvp"):
            break
        if word == "--as-needed":
            as_needed = True
        elif word == "--no-as-needed":
            as_needed = False
    return not as_needed


def needed(program):
    """The shared libraries that the program's dynamic section names."""
    listing = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True)
    return set(NEEDED.findall(listing.stdout))


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = argv[1]
    build_file = os.path.join(build, "build.ninja")
    if not os.path.isfile(build_file):
        print(f"{build} has no Ninja build file: nothing checked")
        return 77
    steps = checked = 0
    failures = []
    for step in link_steps(build_file):
        steps += 1
        program = unescape(step.get("TARGET_FILE", step["outputs"][0]))
        if not program.startswith(FOLDERS):
            continue
        libraries = step.get("LINK_LIBRARIES", "")
        plugins = [os.path.basename(word) for word in libraries.split() if word.endswith(".kvp")]
        path = os.path.join(build, program)
        if not plugins or not os.path.isfile(path):
            continue
        checked += 1
        if not keeps_every_library(step.get("LINK_FLAGS", ""), libraries):
            failures.append(f"{program}: linked with --as-needed, an optimised build may drop {' '.join(plugins)}")
        missing = [plugin for plugin in plugins if plugin not in needed(path)]
        if missing:
            failures.append(f"{program}: links but does not load {' '.join(missing)}")
    if steps == 0:
        print(f"{build_file} holds no program's link step: has its form changed?")
        return 1
    for failure in failures:
        print(failure)
    print(f"{checked} programs that link plug-ins checked, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
