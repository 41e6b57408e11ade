#!/usr/bin/env python3
"""The plain Python a user would write instead of "dovrek-calc batch": the same JSON Lines in,
the same three calculations (in double precision, where the engine keeps single precision
between steps), one JSON object per line out. A speed floor for bench/cli_batch.sh, not a
second implementation to trust: its last digits may differ from the engine's.
   bench/batch_equivalent.py < designs.jsonl
"""
import json
import math
import re
import sys

FIELDS = ["vas", "fs", "qes", "qts", "qtc", "vent_diameter", "vent_count", "s_value", "f3l",
          "speaker_count", "box_volume", "f3", "box_frequency", "ripple", "vent_length",
          "front_box_volume", "gain"]
DECIMAL = re.compile(r"[0-9]*\.?[0-9]*\Z")
WHOLE = re.compile(r"[0-9]*\Z")
S_TABLE = {0.4: 1.7172, 0.5: 1.2712, 0.6: 0.956, 0.7: 0.7206}
COUPLINGS = ["none", "acoustic-coupled", "isobaric", "acoustic-isobaric"]


class Stop(Exception):
    def __init__(self, status, message=None):
        self.status = status
        self.message = message


def decimal(f, key, message):
    text = f[key]
    if not DECIMAL.match(text):
        raise Stop("rejected", message)
    return float(text) if text.strip(".") else 0.0


def whole(f, key, message):
    text = f[key]
    if not WHOLE.match(text) or (text and int(text) > 32767):
        raise Stop("rejected", message)
    return int(text) if text else 0


def fmt(v):
    if math.isnan(v):
        return "Undefined"
    if math.isinf(v):
        return "Infinite" if v > 0 else "-Infinite"
    return "%.2f" % v


def scaled_vas(vas, count, coupling):
    if count <= 1:
        return vas
    if coupling == "acoustic-coupled":
        return vas * count
    if coupling == "isobaric":
        return vas / count
    if coupling == "acoustic-isobaric" and count == 8:
        return vas * 2
    return vas


def common(f):
    vas = decimal(f, "vas", "Vas Value is not a valid number!")
    fs = decimal(f, "fs", "Fs Value is not a valid number!")
    qes = decimal(f, "qes", "Qes Value is not a valid number!")
    qts = decimal(f, "qts", "Qts Value is not a valid number!")
    count = whole(f, "speaker_count", "Number of Speakers is not a valid number!")
    return vas, fs, qes, qts, count


def sealed(f, coupling, out):
    vas, fs, qes, qts, count = common(f)
    qtc = decimal(f, "qtc", "Qtc Value is not a valid number!")
    if 0 in (vas, fs, qes, qts, count, qtc):
        raise Stop("incomplete")
    vas = scaled_vas(vas, count, coupling)
    ratio = (qtc / qts) ** 2
    if ratio == 1:
        raise Stop("rejected", "Qtc Value equals Qts Value\nBox Volume can not be calculated!")
    f["box_volume"] = fmt(vas / (ratio - 1))
    b = 1 / qtc ** 2 - 2
    c = (math.sqrt(b * b + 4) + b) / 2
    f["f3"] = fmt(math.sqrt(c) / qts * fs * qtc)
    out["ebp"] = fs / qes


def vented(f, coupling, edited, out):
    vas, fs, qes, qts, count = common(f)
    diameter = decimal(f, "vent_diameter", "Vent Diameter Value is\nnot a valid number!")
    vents = whole(f, "vent_count", "Number of Vents Value is\nnot a valid number!")
    if 0 in (vas, fs, qes, qts, count, vents, diameter):
        raise Stop("incomplete")
    vas = scaled_vas(vas, count, coupling)
    if edited:
        vb = decimal(f, "box_volume", "Box Volume Value is\nnot a valid number!")
        if vb == 0:
            raise Stop("rejected", "Box Volume can not be 0!")
        f3 = (vas / vb) ** 0.44 * fs
    else:
        vb = qts ** 2.78 * 15 * vas
        f["box_volume"] = fmt(vb)
        f3 = qts ** -1.4 * 0.26 * fs
    f["f3"] = fmt(f3)
    fb = (vas / vb) ** 0.31 * fs
    f["box_frequency"] = fmt(fb)
    radius = math.sqrt(diameter ** 2 * vents) / 2
    length = radius ** 2 * 14630000 / (fb ** 2 * 1728 * vb) - 1.463 * radius
    f["vent_length"] = fmt(length)
    if length < 0.75:
        out["notices"].append("Select a larger Vent Diameter!")
    ripple = 20 * math.log10(fb * qts / (0.4 * fs))
    f["ripple"] = fmt(ripple)
    if ripple > 2:
        out["notices"].append("This volume may sound too boomy!")
    elif ripple < -2:
        out["notices"].append("Excessive cancellation!")
    out["ebp"] = fs / qes


def bandpass(f, coupling, out):
    vas, fs, qes, qts, count = common(f)
    diameter = decimal(f, "vent_diameter", "Vent Diameter Value is\nnot a valid number!")
    s = decimal(f, "s_value", "S Value is not a valid number!")
    f3l = decimal(f, "f3l", "F3L Value is not a valid number!")
    if 0 in (vas, fs, qes, qts, count, diameter, s, f3l):
        raise Stop("incomplete")
    vas = scaled_vas(vas, count, coupling)
    if s not in S_TABLE:
        raise Stop("rejected", "Invalid S Value\nS Value must be one of 0.4, 0.5, 0.6 or 0.7!")
    k = S_TABLE[s]
    a = fs / qts
    x = f3l / a
    qbp = math.sqrt((x + k) * x)
    f["f3"] = fmt((x + k) / (qts / fs))
    f["box_volume"] = fmt(vas / ((qbp / qts) ** 2 - 1))
    vf = (s * qts) ** 2 * 4 * vas
    f["front_box_volume"] = fmt(vf)
    fb = a * qbp
    f["box_frequency"] = fmt(fb)
    r = diameter / 2
    f["vent_length"] = fmt(r * r * 8466.4 / (vf * fb * fb) - r * 1.463)
    f["gain"] = fmt(40 * math.log10(qbp * 2 * s))


def coupling_for(f, requested):
    text = f["speaker_count"]
    if not WHOLE.match(text) or (text and int(text) > 32767):
        raise Stop("rejected", "Number of Speakers is not a valid number!")
    count = int(text) if text else None
    if count is None:
        rule, chosen = (False, False, False), "none"
    elif count <= 1:
        rule, chosen = (False, False, False), "none"
        if count == 0:
            f["speaker_count"] = ""
    else:
        rule = (True, count == 2, count in (4, 8))
        chosen = "acoustic-coupled"
    if requested is None:
        return chosen
    if requested == "none":
        if chosen != "none":
            raise ValueError("coupling none refused")
        return chosen
    if not rule[COUPLINGS.index(requested) - 1]:
        raise ValueError("coupling %s refused" % requested)
    return requested


def design(line):
    d = json.loads(line)
    if not isinstance(d, dict) or "type" not in d or "fields" not in d:
        raise ValueError("not a design object")
    f = {key: "" for key in FIELDS}
    for key, text in d["fields"].items():
        if key not in f or not isinstance(text, str):
            raise ValueError("bad field")
        f[key] = text
    out = {"notices": [], "ebp": None}
    status, message = "completed", None
    coupling = "none"
    try:
        coupling = coupling_for(f, d.get("coupling"))
        kind = d["type"]
        if kind == "sealed":
            sealed(f, coupling, out)
        elif kind == "vented":
            vented(f, coupling, d.get("box_volume_edited", False), out)
        elif kind == "bandpass":
            bandpass(f, coupling, out)
        else:
            raise ValueError("bad type")
    except Stop as stop:
        status, message = stop.status, stop.message
        out["notices"], out["ebp"] = [], None
    ebp = out["ebp"]
    verdict = None
    if ebp is not None:
        verdict = "sealed" if not ebp > 50 else "flexible" if ebp < 90 else "vented"
    return {"status": status, "message": message, "notices": out["notices"],
            "ebp": None if ebp is None else fmt(ebp), "verdict": verdict,
            "coupling": coupling, "fields": f}


def main():
    write = sys.stdout.write
    for number, line in enumerate(sys.stdin, 1):
        try:
            answer = design(line)
        except (ValueError, KeyError, AttributeError, TypeError) as e:
            answer = {"status": "error", "message": "line %d: %s" % (number, e)}
        write(json.dumps(answer, separators=(",", ":"), ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
