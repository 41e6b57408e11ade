#!/usr/bin/env python3
"""Reference values for response_test.cpp, worked out apart from the C++ model.

The driver (Vas 2.0 cu. ft., Fs 30, Qes 0.40, Qts 0.35) is solved as a circuit: the cone's
equation of motion with the box air spring, the vent's air mass and the leak, each volume
displacement found from the others, and the radiated sound taken as the net volume change of
the box. Nothing here reuses the C++ polynomials. Run: python3 tests/engine/response_reference.py
"""
import math
import struct

RHO, C, P0 = 1.18, 345.0, 20e-6
M3_PER_FT3 = 28.32 / 1000  # the volume converter's litres per cubic foot
VAS, FS, QES = 2.0, 30.0, 0.40


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


QTS = single(0.35)


def box(f, vb, fb=None, ql=None, front=None):
    """Cone, vent and radiated volume displacements relative to the free-air DC one.

    Sealed: fb None. Vented: fb and vb. Band-pass: vb is the sealed chamber, front the
    vented one (tuned to fb), sound from the vent and leak only.
    """
    w = 2 * math.pi * f
    s = 1j * w
    ts = 1 / (2 * math.pi * FS)
    suspension = (s * ts) ** 2 + s * ts / QTS + 1  # cone in free air, per unit of X0
    if fb is None:
        cone = 1 / (suspension + VAS / vb)
        return cone, 0, cone
    tb = 1 / (2 * math.pi * fb)
    chamber = front if front is not None else vb
    # Air that leaves the chamber through vent and leak, per unit of chamber compression.
    vent_per = 1 / (s * tb) ** 2
    leak_per = 1 / (s * tb * ql) if ql else 0
    # Compression B = cone - vent - leak = cone - B (vent_per + leak_per).
    compression_per_cone = 1 / (1 + vent_per + leak_per)
    rear = VAS / vb if front is not None else 0
    cone = 1 / (suspension + rear + VAS / chamber * compression_per_cone)
    compression = cone * compression_per_cone
    vent = compression * vent_per
    if front is None:
        return cone, vent, compression  # vented: everything leaving counts as radiated
    return cone, vent, cone - compression  # band-pass: vent and leak only


def level(f, *args, **kw):
    radiated = box(f, *args, **kw)[2]
    return 20 * math.log10(abs(radiated * (2j * math.pi * f / (2 * math.pi * FS)) ** 2))


def crossing(fn, target, lo, hi):
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if (fn(lo) > target) == (fn(mid) > target):
            lo = mid
        else:
            hi = mid
    return lo


qtc = single(0.707)
sealed_vb = VAS / (single((qtc / QTS) ** 2) - 1)
vented_vb = QTS ** 2.78 * 15 * VAS
vented_fb = (VAS / single(vented_vb)) ** 0.31 * FS

print("sealed G at 60.61, 20, 100 Hz:", [round(level(f, sealed_vb), 4) for f in (60.61, 20, 100)])
print("vented QL 7 G at 30, 40 Hz:", [round(level(f, vented_vb, vented_fb, 7), 4) for f in (30, 40)])
for ql in (7, None):
    f3 = crossing(lambda f: level(f, vented_vb, vented_fb, ql), -10 * math.log10(2), 5, 200)
    print("vented half power, QL", ql or "inf", ":", round(f3, 5))

def band_pass_box(s_value, k):
    """The design's sealed chamber, front chamber and tuning for F3L 40 and this S and k."""
    a = single(FS / QTS)
    x = single(40 / a)
    qbp = single(math.sqrt((x + k) * x))
    return VAS / ((qbp / QTS) ** 2 - 1), (s_value * QTS) ** 2 * 4 * VAS, a * qbp


for s_value, k in ((0.7, 0.7206), (0.6, 0.956), (0.5, 1.2712), (0.4, 1.7172)):
    s_value, k = single(s_value), single(k)
    rear, front, fb = band_pass_box(s_value, k)
    # This nested form divides by zero at Fb itself; the curve is smooth there.
    at_fb = level(fb * (1 + 1e-12), rear, fb, None, front=front)
    line = f"band-pass S {s_value:.1f}: level at Fb {at_fb:.4f} dB"
    if abs(s_value - 0.7) < 1e-6:
        fn = lambda f: level(f, rear, fb, None, front=front) - at_fb
        line += f", half power {crossing(fn, -10 * math.log10(2), 5, fb):.4f}"
        line += f" and {crossing(fn, -10 * math.log10(2), fb * 1.01, 2000):.4f} Hz"
    print(line)

vas = VAS * M3_PER_FT3
eta0 = 4 * math.pi ** 2 * FS ** 3 * vas / (C ** 3 * QES)
print("SPL 1 W 1 m:", round(10 * math.log10(RHO * C * eta0 / (2 * math.pi * P0 ** 2)), 4))

x0 = math.sqrt(100 * vas / (RHO * C ** 2 * 2 * math.pi * FS * QES))  # 100 W, rms
cone_area = 500e-4
vent_area = math.pi * (1.5 * 0.0254) ** 2
peak = math.sqrt(2) * x0


def vent_speed(f):
    return peak * abs(box(f, vented_vb, vented_fb)[1]) * 2 * math.pi * f / vent_area


print("lossless vented at 100 W: vent air speed at 30 Hz", round(vent_speed(30), 4),
      "m/s; cone at 10 Hz", round(peak * abs(box(10, vented_vb, vented_fb)[0]) / cone_area * 1000, 4), "mm")
best = max((vent_speed(f / 100), f / 100) for f in range(2500, 3500))
print("  highest vent air speed", round(best[0], 4), "m/s at", best[1], "Hz")
print("sealed at 100 W: cone at 10 Hz", round(peak * abs(box(10, sealed_vb)[0]) / cone_area * 1000, 4), "mm")
print("cabin 57.5 Hz, 12 dB/octave, at 20 Hz:", round(12 * math.log2(57.5 / 20), 4))


# --- The amplifier's side --------------------------------------------------------------
# A second, physical solution: the driver's electrical, mechanical and acoustical elements
# in SI units (Re, Le, Bl, Mms, Cms, Rms, the box's air compliance, the vent's air mass, the
# leak's resistance), the amplifier's voltage through Butterworth filters built from their
# poles, and the network solved for the coil current, cone velocity and chamber pressures
# by elimination. Sound pressure at 1 m in half space is rho s U / (2 pi); powers are
# nominal, V^2 / Re.

def solve(a, b):
    """Gaussian elimination with partial pivoting on complex numbers."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                k = m[r][c] / m[c][c]
                m[r] = [x - k * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def butterworth(f, fc, order, high):
    poles = [complex(math.cos(math.pi * (2 * k + order + 1) / (2 * order)),
                     math.sin(math.pi * (2 * k + order + 1) / (2 * order))) for k in range(order)]
    s = 1j * f / fc
    if high:
        s = 1 / s
    h = 1
    for p in poles:
        h *= -p / (s - p)
    return h


class Speaker:
    def __init__(self, vas_ft3, fs, qes, qts, re, le_mh=0.0, sd_cm2=500.0):
        self.vas = vas_ft3 * M3_PER_FT3
        self.sd = sd_cm2 * 1e-4
        self.re, self.le = re, le_mh * 1e-3
        qms = 1 / (1 / qts - 1 / qes)
        ws = 2 * math.pi * fs
        self.cms = self.vas / (RHO * C ** 2 * self.sd ** 2)
        self.mms = 1 / (ws ** 2 * self.cms)
        self.rms = ws * self.mms / qms
        self.bl = math.sqrt(ws * self.mms * self.re / qes)


def circuit(sp, f, box, volts=1.0, filters=()):
    """Coil current, cone velocity, vent volume velocity and radiated volume velocity."""
    s = 2j * math.pi * f
    v = volts
    for fc, order, high in filters:
        v *= butterworth(f, fc, order, high)
    zm = s * sp.mms + sp.rms + 1 / (s * sp.cms)
    ze = sp.re + s * sp.le
    kind = box["type"]
    if kind == "sealed":
        cab = box["vb"] * M3_PER_FT3 / (RHO * C ** 2)
        # unknowns: I, u, p (box pressure); cone out expands the box
        a = [[ze, sp.bl, 0], [sp.bl, -zm, sp.sd], [0, sp.sd, s * cab]]
        i, u, p = solve(a, [v, 0, 0])
        return i, u, 0, sp.sd * u
    cab = (box["vb"] if kind == "vented" else box["front"]) * M3_PER_FT3 / (RHO * C ** 2)
    mav = 1 / ((2 * math.pi * box["fb"]) ** 2 * cab)
    gl = 0 if box.get("ql") is None else 2 * math.pi * box["fb"] * cab / box["ql"]
    if kind == "vented":
        # unknowns: I, u, p, Uv; air leaves through vent and leak
        a = [[ze, sp.bl, 0, 0], [sp.bl, -zm, sp.sd, 0],
             [0, sp.sd, s * cab + gl, 1], [0, 0, 1, -s * mav]]
        i, u, p, uv = solve(a, [v, 0, 0, 0])
        return i, u, uv, sp.sd * u + uv + gl * p
    car = box["vb"] * M3_PER_FT3 / (RHO * C ** 2)
    # unknowns: I, u, pf, pr, Uv; the cone compresses the front chamber, expands the rear
    a = [[ze, sp.bl, 0, 0, 0], [sp.bl, -zm, -sp.sd, sp.sd, 0],
         [0, -sp.sd, s * cab + gl, 0, 1], [0, sp.sd, 0, s * car, 0], [0, 0, 1, 0, -s * mav]]
    i, u, pf, pr, uv = solve(a, [v, 0, 0, 0, 0])
    return i, u, uv, uv + gl * pf


def figures(sp, f, box, watts, filters=(), vent_area=None):
    volts = math.sqrt(watts * sp.re)  # rms
    i, u, uv, urad = circuit(sp, f, box, volts, filters)
    w = 2 * math.pi * f
    p = RHO * w * abs(urad) / (2 * math.pi)
    out = {"z": volts / i if not filters else circuit(sp, f, box, 1.0)[0] ** -1,
           "spl": 20 * math.log10(p / P0), "x_mm": math.sqrt(2) * abs(u) / w * 1000}
    if vent_area:
        out["vent"] = math.sqrt(2) * abs(uv) / vent_area
    # group delay of the radiated pressure, s U, from its phase at two near frequencies
    h = 1e-4
    a = circuit(sp, f * (1 - h), box, volts, filters)[3] * (1 - h)
    b = circuit(sp, f * (1 + h), box, volts, filters)[3] * (1 + h)
    out["delay_ms"] = -math.atan2((b / a).imag, (b / a).real) / (w * 2 * h) * 1000
    return out


def fine(lo, hi, per_octave=400):
    n = int(per_octave * math.log2(hi / lo))
    return [lo * (hi / lo) ** (k / n) for k in range(n + 1)]


def golden(fn, lo, hi):
    g = (math.sqrt(5) - 1) / 2
    for _ in range(100):
        a, b = hi - g * (hi - lo), lo + g * (hi - lo)
        if fn(a) > fn(b):
            hi = b
        else:
            lo = a
    return (lo + hi) / 2


def local_maxima(fn, lo, hi):
    grid = fine(lo, hi)
    vals = [fn(f) for f in grid]
    out = []
    for k in range(1, len(grid) - 1):
        if vals[k] > vals[k - 1] and vals[k] >= vals[k + 1]:
            f = golden(fn, grid[k - 1], grid[k + 1])
            out.append((round(fn(f), 4), round(f, 4)))
    return out


def row(name, box, vent_area=None):
    lo, hi = 10.0, 10 * 2 ** (67 / 12)
    sp = Speaker(VAS, FS, QES, QTS, re=4.0, le_mh=0.5)
    hp = ((20.0, 4, True),)
    zmag = lambda f: abs(figures(sp, f, box, 1.0)["z"])
    peaks = local_maxima(zmag, lo, hi)
    after = fine(peaks[0][1], hi)
    fmin = min(after, key=zmag)
    k = after.index(fmin)
    fmin = golden(lambda f: -zmag(f), after[max(k - 1, 0)], after[min(k + 1, len(after) - 1)])
    print(f"{name}: impedance peaks {peaks}, lowest {zmag(fmin):.4f} ohm at {fmin:.4f} Hz")
    print("  group delay with the 20 Hz filter at 25, 40, 80 Hz:",
          [round(figures(sp, f, box, 100, hp)["delay_ms"], 4) for f in (25, 40, 80)])
    for label, filt in (("without", ()), ("with", hp)):
        xmax = max(fine(lo, hi), key=lambda f: figures(sp, f, box, 100, filt)["x_mm"])
        xmax = golden(lambda f: figures(sp, f, box, 100, filt)["x_mm"], max(xmax / 1.002, lo),
                      min(xmax * 1.002, hi))
        limit = 100 * (12 / figures(sp, xmax, box, 100, filt)["x_mm"]) ** 2
        print(f"  power limit {label} the filter (Xmax 12 mm, 100 W): {limit:.4f} W at {xmax:.4f} Hz")

    def max_spl(f):
        fig = figures(sp, f, box, 100, hp, vent_area)
        power = min(100, 100 * (12 / fig["x_mm"]) ** 2)
        if vent_area:
            power = min(power, 100 * (25 / fig["vent"]) ** 2)
        return figures(sp, f, box, power, hp, vent_area)["spl"]

    print("  maximum SPL (100 W, Xmax 12, vent 25 m/s, filter) at 20, 30, 50 Hz:",
          [round(max_spl(f), 4) for f in (20, 30, 50)])


print()
row("sealed", {"type": "sealed", "vb": sealed_vb})
row("vented QL 7", {"type": "vented", "vb": single(vented_vb), "fb": vented_fb, "ql": 7},
    vent_area)
_rear, _front, _fb = band_pass_box(single(0.7), single(0.7206))
row("band-pass S 0.7", {"type": "bandpass", "vb": _rear, "front": single(_front), "fb": _fb},
    vent_area)
vented_length = single(single(1.5 ** 2 * 14630000.0 / single(single(vented_fb) ** 2 * 1728 * single(vented_vb)))) - single(1.463) * 1.5
# Open at both ends, flanged inside (0.85 a) and free outside (0.61 a): 1.46 a, which the
# design's vent length formula takes off as 1.463 a.
print("vent pipe resonance of the worked vented box:",
      round(C / (2 * (vented_length + 1.463 * 1.5) * 0.0254), 4), "Hz")

# The 12-inch sub of the README in the box the program designs for it, 500 W, Sd 531 cm^2,
# Xmax 14 mm, QL 7, without and with a 24 dB/octave subsonic filter at 22 Hz.
mg_vas = single(64 * single(0.03531073406338692))
mg_qts = single(0.40)
mg_vb = mg_qts ** 2.78 * 15 * mg_vas
mg_fb = (mg_vas / single(mg_vb)) ** 0.31 * 30
mg = Speaker(mg_vas, 30.0, single(0.46), mg_qts, re=4.0, sd_cm2=531)
mg_box = {"type": "vented", "vb": single(mg_vb), "fb": mg_fb, "ql": 7}
for label, filt in (("without", ()), ("with", ((22.0, 4, True),))):
    grid = fine(10, 10 * 2 ** (67 / 12))
    worst = max(grid, key=lambda f: figures(mg, f, mg_box, 500, filt)["x_mm"])
    worst = golden(lambda f: figures(mg, f, mg_box, 500, filt)["x_mm"], max(worst / 1.002, 10),
                   min(worst * 1.002, grid[-1]))
    print(f"sub at 500 W {label} the 22 Hz filter: power limit",
          round(500 * (14 / figures(mg, worst, mg_box, 500, filt)["x_mm"]) ** 2, 4), "W at",
          round(worst, 4), "Hz")
