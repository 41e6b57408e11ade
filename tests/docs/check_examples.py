#!/usr/bin/env python3
"""Runs the command examples of the README and the guide, so that they cannot go stale.

In a ```console block every "$ " line (with its "\\" continuations) is a command and the lines
up to the next one are its output, standard error included; the output must match exactly.
In a ```sh block every dovrek-calc command (or printf piped into one) must succeed.

  check_examples.py --bin DIR FILE...           check
  check_examples.py --bin DIR --write FILE...   write the outputs the commands give now
"""
import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile


def blocks(text):
    """Yields (info, first line index, lines) of each fenced block."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        match = re.match(r"^```(\w*)\s*$", lines[i])
        if not match:
            i += 1
            continue
        start = i + 1
        end = start
        while end < len(lines) and lines[end] != "```":
            end += 1
        yield match.group(1), start, lines[start:end]
        i = end + 1


def commands(lines, prompt):
    """Splits a block into (command, output lines); without a prompt every command stands alone."""
    result = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if prompt and not line.startswith("$ "):
            i += 1
            continue
        command = line[2:] if prompt else line
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command = command[:-1] + " " + lines[i].strip()
        i += 1
        output = []
        while prompt and i < len(lines) and not lines[i].startswith("$ "):
            output.append(lines[i])
            i += 1
        result.append((command, output))
    return result


def run(command, bindir, folder):
    # The examples' own home, so that a driver they add never lands in the user's library.
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C.UTF-8",
               HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    done = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=folder, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace").rstrip("\n").split("\n")


def runs_dovrek_calc(command):
    return re.match(r"^(dovrek-calc |printf .*\| *dovrek-calc )", command) is not None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--write", action="store_true")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    bindir = os.path.abspath(args.bin)
    failures = checked = 0
    for path in args.files:
        text = open(path, encoding="utf-8").read()
        replacements = []
        with tempfile.TemporaryDirectory() as folder:
            for info, start, lines in blocks(text):
                if info == "console":
                    new_lines = []
                    for command, expected in commands(lines, prompt=True):
                        _, got = run(command, bindir, folder)
                        checked += 1
                        new_lines += ["$ " + command] + got
                        if got != expected and not args.write:
                            failures += 1
                            print(f"{path}:{start}: output of `{command}` differs:")
                            sys.stdout.writelines(
                                line + "\n" for line in difflib.unified_diff(
                                    expected, got, "documented", "actual", lineterm=""))
                    replacements.append((start, len(lines), new_lines))
                elif info == "sh":
                    for command, _ in commands(lines, prompt=False):
                        command = command.strip()
                        if not runs_dovrek_calc(command):
                            continue
                        code, got = run(command, bindir, folder)
                        checked += 1
                        if code != 0:
                            failures += 1
                            print(f"{path}:{start}: `{command}` exited {code}:\n" + "\n".join(got))
        if args.write and replacements:
            lines = text.split("\n")
            for start, length, new_lines in reversed(replacements):
                lines[start:start + length] = new_lines
            open(path, "w", encoding="utf-8").write("\n".join(lines))
    print(f"{checked - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
