#!/usr/bin/python3
"""Reads the workbench's analysis window over the accessibility bus, as a screen reader
does: its settings with their units, the chart with a description that states the half-power
point, and the table. Exits 1 naming what is missing."""
import sys

from atspi_read import app_windows, heard

# (role, name, a text the description holds)
EXPECTED = [
    ("text", "Power", "W"),
    ("text", "Cone area", "cm²"),
    ("text", "Xmax", "mm"),
    ("list", "Compare with", "Other open designs"),
    ("table", "Data table", "every analysed frequency"),
    # The sealed box of the guide's subwoofer: half power at 53.03 Hz.
    ("filler", "Response charts", "-3 dB at 53 Hz"),
]


def main():
    windows = app_windows(sys.argv[1])
    if windows is None:
        return 1
    analysis = [w for w in windows if w is not None and w.name.startswith("Analysis: ")]
    if not analysis:
        print("atspi: no analysis window", file=sys.stderr)
        return 1
    nodes = heard(analysis[0])
    missing = [f"{role} '{name}' '{part}'" for role, name, part in EXPECTED
               if not any(r == role and n == name and part in d for r, n, d in nodes)]
    for line in missing:
        print("atspi: not heard:", line, file=sys.stderr)
    if missing:
        print("atspi: heard:", sorted(n for n in nodes if n[1]), file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
