#!/usr/bin/python3
"""Reads the running program over the accessibility bus, as a screen reader does, while the
attract screen is up: a few controls of the design form and of the attract screen must be
there with their role, name and description. Exits 1 naming what is missing."""
import sys
import time

import pyatspi

# (window role, window name or None for any, role, name, description)
EXPECTED = [
    ("frame", "Dovrek Windows Application", "text", "Volume (Vas)", "cu. ft."),
    ("frame", "Dovrek Windows Application", "text", "Number of Speakers", ""),
    ("frame", "Dovrek Windows Application", "radio button", "Isobaric", ""),
    ("frame", "Dovrek Windows Application", "push button", "Calculate", ""),
    ("frame", "Dovrek Windows Application", "panel", "Configuration", ""),
    # A tool button's description is its tip, the same words.
    ("frame", "Dovrek Windows Application", "push button", "Dimensions", "Dimensions"),
    ("frame", "Dovrek Windows Application", "push button", "About Dovrek", "About Dovrek"),
    ("dialog", "DOVREK DESIGN 1", "label", "Kestovar", ""),
    ("dialog", "DOVREK DESIGN 1", "push button", "About....", ""),
]


def find_app(name, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def app_windows(name):
    """The program's top-level windows, or None (said on standard error) when it is not there."""
    app = find_app(name)
    if app is None:
        print("atspi: the program is not on the accessibility bus", file=sys.stderr)
        return None
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def heard(window):
    out = set()
    stack = [window]
    while stack:
        node = stack.pop()
        out.add((node.getRoleName(), node.name, node.description))
        stack.extend(c for c in (node.getChildAtIndex(i) for i in range(node.childCount)) if c)
    return out


def main():
    windows = app_windows(sys.argv[1])
    if windows is None:
        return 1
    missing = []
    for window_role, window_name, role, name, description in EXPECTED:
        found = any(w is not None and w.getRoleName() == window_role and w.name == window_name
                    and (role, name, description) in heard(w) for w in windows)
        if not found:
            missing.append(f"{window_role} '{window_name}': {role} '{name}' '{description}'")
    for line in missing:
        print("atspi: not heard:", line, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
