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

for s_value, k in ((0.7, 0.7206), (0.6, 0.956), (0.5, 1.2712), (0.4, 1.7172)):
    s_value, k = single(s_value), single(k)
    a = single(FS / QTS)
    x = single(40 / a)
    qbp = single(math.sqrt((x + k) * x))
    rear = VAS / ((qbp / QTS) ** 2 - 1)
    front = (s_value * QTS) ** 2 * 4 * VAS
    fb = a * qbp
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
