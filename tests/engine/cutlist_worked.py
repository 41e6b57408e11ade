#!/usr/bin/env python3
"""Worked cut lists for the tests, computed apart from the program in exact decimals.

The box: inside width : height : depth = 1.618 : 1 : 0.618 unless the outside width (and
height) are given; outside = inside + two walls, to the hundredth; the depth is then worked
out from the rounded width and height. Butt joints: front/back W x H, top/bottom
W x (D - 2T), sides (H - 2T) x (D - 2T).
"""
from decimal import Decimal as D, ROUND_HALF_UP, getcontext
from fractions import Fraction
import math

getcontext().prec = 50
CUBIC_FOOT_IN = D(1728)
CUBIC_FOOT_CM = D(1728) * D("2.54") ** 3  # 28316.846592


def r2(x):
    return D(x).quantize(D("0.01"), rounding=ROUND_HALF_UP)


def sixteenths(x):
    n = int((D(x) * 16).quantize(D(1), rounding=ROUND_HALF_UP))
    whole, rest = divmod(n, 16)
    if rest == 0:
        return str(whole)
    f = Fraction(rest, 16)
    return (f"{whole} " if whole else "") + f"{f.numerator}/{f.denominator}"


def box(gross, t, width=None, height=None, ratio=(D("1.618"), D(1), D("0.618")), divider=0):
    a, b, c = ratio
    t = D(t)
    div = t if divider else D(0)
    if width is None:
        # Solve (a s - div) b c s^2 = gross by bisection (plain cube root without divider).
        lo, hi = div / a, div / a + (gross / (a * b * c)) ** (D(1) / 3)
        for _ in range(200):
            mid = (lo + hi) / 2
            if (a * mid - div) * b * c * mid * mid < gross:
                lo = mid
            else:
                hi = mid
        w_in, h_in = a * hi, b * hi
        W, H = r2(w_in + 2 * t), r2(h_in + 2 * t)
    elif height is None:
        W = r2(width)
        w_eff = D(width) - 2 * t - div
        h_in = (gross / (w_eff * c / b)).sqrt()
        H = r2(h_in + 2 * t)
    else:
        W, H = r2(width), r2(height)
    Dp = r2(gross / ((W - 2 * t - div) * (H - 2 * t)) + 2 * t)
    inside = (r2(W - 2 * t), r2(H - 2 * t), r2(Dp - 2 * t))
    panels = [(2, W, H), (2, W, Dp - 2 * t), (2, H - 2 * t, Dp - 2 * t)]
    if divider:
        panels.append((1, H - 2 * t, Dp - 2 * t))
    area = sum(n * r2(x) * r2(y) for n, x, y in panels)
    check = (inside[0] - div) * inside[1] * inside[2]
    return dict(outside=(W, H, Dp), inside=inside, panels=panels, area=area,
                check=r2(check), deviation=r2((r2(check) - gross) / gross * 100))


def show(name, res, sq, frac=True):
    print(f"== {name}")
    print("inside ", res["inside"], [sixteenths(x) for x in res["inside"]] if frac else "")
    print("outside", res["outside"], [sixteenths(x) for x in res["outside"]] if frac else "")
    for n, x, y in res["panels"]:
        print(f"  {n} x {r2(x)} x {r2(y)}", f"{sixteenths(r2(x))} x {sixteenths(r2(y))}" if frac else "")
    print("area", r2(res["area"] / sq), "check", res["check"], "deviation %", res["deviation"])


show("golden 1 cu ft, 0.75 in", box(CUBIC_FOOT_IN, "0.75"), 144)
show("1 cu ft, 0.75 in, 16 x 14 outside", box(CUBIC_FOOT_IN, "0.75", 16, 14), 144)
show("1 cu ft, 0.75 in, 16 outside width", box(CUBIC_FOOT_IN, "0.75", 16), 144)
show("golden 1 cu ft, 1.905 cm", box(CUBIC_FOOT_CM, "1.905"), 10000, False)
show("30 l, 1.8 cm, 45 x 35 cm outside", box(D(30000), "1.8", 45, 35), 10000, False)
# Bracing 5 % of 2 cu ft, a 0.1 cu ft driver, a 0.05 cu ft vent: 2.25 cu ft gross.
show("2 cu ft + 0.1 + 0.05 + 5 %, 0.75 in", box(D("2.25") * CUBIC_FOOT_IN, "0.75"), 144)
# The designs of the command-line tests, worked out here from the closed forms as the form's
# calculations state them (Vas 2.0, Fs 30, Qes 0.40, Qts 0.35, one speaker, a 3 in. vent).
vas, fs, qts, diameter = 2.0, 30.0, 0.35, 3.0
r = diameter / 2
vb = qts ** 2.78 * 15 * vas                      # vented box volume, cu ft
fb = (vas / vb) ** 0.31 * fs                     # its tuning
vent_length = r * r * 14630000 / (fb * fb * 1728 * vb) - 1.463 * r
print("vented design: box", vb, "vent length", vent_length)
vent = D(math.pi) * D("3.25") ** 2 / 4 * D(vent_length)
print("vented vent displacement", r2(vent / CUBIC_FOOT_IN))
show("vented design + vent, 0.75 in", box(D(vb) * CUBIC_FOOT_IN + vent, "0.75"), 144)

s_value, k, f3l = 0.7, 0.7206, 40.0               # band-pass: S 0.7 and its coefficient
a = fs / qts
x = f3l / a
qbp = math.sqrt((x + k) * x)
rear = vas / ((qbp / qts) ** 2 - 1)               # sealed chamber, cu ft
front = (s_value * qts) ** 2 * 4 * vas            # vented chamber, cu ft
fbp = a * qbp
bp_vent_length = r * r * 8466.4 / (front * fbp * fbp) - 1.463 * r
print("band-pass design: rear", rear, "front", front, "vent length", bp_vent_length)
vent = D(math.pi) * D("3.25") ** 2 / 4 * D(bp_vent_length)
rear_in, front_in = D(rear) * CUBIC_FOOT_IN, D(front) * CUBIC_FOOT_IN + vent
res = box(rear_in + front_in, "0.75", divider=1)
show("band-pass design, 0.75 in", res, 144)
h, d = res["inside"][1], res["inside"][2]
print("vent", r2(vent / CUBIC_FOOT_IN), "gross", r2((rear_in + front_in) / CUBIC_FOOT_IN),
      "rear width", r2(rear_in / (h * d)),
      "front width", r2(res["inside"][0] - D("0.75") - r2(rear_in / (h * d))))

# The engine's own band-pass case: chambers of exactly 0.57 and 0.48 cu ft, a vent of 3.25 in.
# outside and 7.55 in. long in the front one.
vent = D(math.pi) * D("3.25") ** 2 / 4 * D("7.55")
rear, front = D("0.57") * CUBIC_FOOT_IN, D("0.48") * CUBIC_FOOT_IN + vent
res = box(rear + front, "0.75", divider=1)
show("band-pass 0.57 + 0.48 cu ft, 0.75 in", res, 144)
h, d = res["inside"][1], res["inside"][2]
print("rear width", r2(rear / (h * d)),
      "front width", r2(res["inside"][0] - D("0.75") - r2(rear / (h * d))))
# So small that a hundredth of a side is more than 0.1 % of the volume.
show("golden 8 cu in, 0.75 in", box(D(8), "0.75"), 144)
# The vented design typed in litres and centimetres (56.64 litres is 2.0 cu. ft. by the
# converter's 28.32), cut from 1.905 cm stock with the default 0.125 in. vent wall.
litres_per_cubic_foot = 28.31999969482422
od_cm = (3 + 2 * 0.125) * 2.54
vent_cm3 = math.pi * od_cm ** 2 / 4 * vent_length * 2.54
gross = D(vb * litres_per_cubic_foot * 1000 + vent_cm3)
show("vented design in metric, 1.905 cm", box(gross, "1.905"), 10000, False)
print("gross litres", r2(gross / 1000), "vent litres", r2(D(vent_cm3) / 1000),
      "vent length cm", r2(D(vent_length * 2.54)), "outside diameter cm", r2(D(od_cm)))


# ---- Sides given in any combination: the free sides keep the ratio between them, and the
# last free one (width, height, depth in that order) makes up the volume from the others as cut.
def given_box(gross, t, width=None, height=None, depth=None, ratio=(D("1.618"), D(1), D("0.618")),
              front_layer=D(0)):
    t = D(t)
    given = [width, height, depth]
    offset = [D(0), D(0), D(front_layer)]
    free = [g is None for g in given]
    inside = [None if g is None else D(g) - 2 * t for g in given]
    if any(free):
        # The scale s of the free sides r s by bisection on the air they make with the rest.
        def air(s):
            p = D(1)
            for i in range(3):
                p *= (ratio[i] * s if free[i] else inside[i]) - offset[i]
            return p
        lo, hi = D(0), D(10000)
        for _ in range(300):
            mid = (lo + hi) / 2
            lo, hi = (mid, hi) if air(mid) < gross else (lo, mid)
        for i in range(3):
            if free[i]:
                inside[i] = ratio[i] * hi
    last = max(i for i in range(3) if free[i]) if any(free) else None
    cut = [None] * 3
    for i in range(3):
        if i != last:
            cut[i] = r2(inside[i] + 2 * t)
    if last is not None:
        others = D(1)
        for i in range(3):
            if i != last:
                others *= cut[i] - 2 * t - offset[i]
        cut[last] = r2(gross / others + offset[last] + 2 * t)
    ins = [r2(c - 2 * t) for c in cut]
    return cut, ins


print("== sides given in each combination, 1 cu ft, 0.75 in")
for name, kw in [("height 14", dict(height=14)), ("depth 10", dict(depth=10)),
                 ("width 20, depth 10", dict(width=20, depth=10)),
                 ("height 14, depth 10", dict(height=14, depth=10)),
                 ("width 20, height 14, depth 12", dict(width=20, height=14, depth=12))]:
    cut, ins = given_box(CUBIC_FOOT_IN, "0.75", **kw)
    held = ins[0] * ins[1] * ins[2]
    print(f"  {name}: outside {cut} inside {ins} holds {r2(held / CUBIC_FOOT_IN)} cu ft "
          f"{r2((held - CUBIC_FOOT_IN) / CUBIC_FOOT_IN * 100)} %")

# A double baffle 0.75 in. thick behind the front of a 20 x 14 box: the air is 18.5 x 12.5 x
# (D - 0.75), the layer itself 18.5 x 12.5 x 0.75.
cut, ins = given_box(CUBIC_FOOT_IN, "0.75", width=20, height=14, front_layer=D("0.75"))
layer = ins[0] * ins[1] * D("0.75")
gross = CUBIC_FOOT_IN + layer
check = ins[0] * ins[1] * ins[2]
print("== double baffle: outside", cut, "inside", ins, "layer", r2(layer / CUBIC_FOOT_IN),
      "gross", r2(gross / CUBIC_FOOT_IN), "check", r2(check),
      "deviation %", r2((r2(check) - gross) / gross * 100))

# ---- Fit limits in the 20 x 14 x 12 box (inside 18.5 x 12.5 x 10.5, 0.75 in. walls), a
# quarter inch of clearance: a frame needs F + 0.5 of the front's inside height, a magnet
# M + 0.25 of the depth, a vent of inside diameter d and length L reaches L - 0.75 + d.
c = D("0.25")
print("== fit limits: frame", D("12.5") - 2 * c, "mounting depth", D("10.5") - c,
      "vent on the front", D("10.5") + D("0.75") - 3, "on the side", D("18.5") + D("0.75") - 3,
      "on the top", D("12.5") + D("0.75") - 3)

# Hole centres: one row across the front's air (x from 0.75 to 19.25), spans side by side a
# quarter inch apart and centred, every centre at half the height (7).
def row(spans, x0=D("0.75"), x1=D("19.25")):
    length = sum(spans) + c * (len(spans) - 1)
    x = x0 + (x1 - x0 - length) / 2
    out = []
    for s in spans:
        out.append(r2(x + s / 2))
        x += s + c
    return out
print("== holes: a 10.5 in. frame and two 3.25 in. vents at", row([D("10.5"), D("3.25"), D("3.25")]),
      "y 7.00; the frame alone at", row([D("10.5")]))

# ---- Helmholtz, another way: f = c / (2 pi) sqrt(S / (V L')), with c^2 / (4 pi^2) * pi =
# 14630000 (inches), S the vents' whole area and L' = L + 1.463 a for each vent's own radius a.
from decimal import Decimal
PI = D("3.14159265358979323846264338327950288")
c_sound = (D(14630000) * 4 * PI).sqrt()
def tuning(n, diameter, length, volume):
    a = D(diameter) / 2
    area = n * PI * a * a
    return c_sound / (2 * PI) * (area / (D(volume) * (D(length) + D("1.463") * a))).sqrt()

def length_for(area, fb, volume, a):
    # Bisection on the tuning itself rather than its closed form.
    lo, hi = D(0), D(10000)
    for _ in range(300):
        mid = (lo + hi) / 2
        f = c_sound / (2 * PI) * (area / (D(volume) * (mid + D("1.463") * a))).sqrt()
        lo, hi = (mid, hi) if f > fb else (lo, mid)
    return hi

vb_in = D(vb) * 1728
for n, merged_length in [(2, None), (4, None)]:
    # The design merges the vents into one of the same area, radius R sqrt(n).
    rm = D(diameter) / 2 * D(n).sqrt()
    merged = rm * rm * D(14630000) / (D(fb) ** 2 * vb_in) - D("1.463") * rm
    a = D(diameter) / 2
    print(f"== {n} vents of 3 in.: cut to {merged:.6f} in. they tune to "
          f"{r2(tuning(n, diameter, merged, vb_in))} Hz against {r2(D(fb))};"
          f" each needs {r2(length_for(n * PI * a * a, D(fb), vb_in, a))} in.")

# A slot 1 in. wide over the 12.5 in. inside height of the 20 x 14 x 12 box, tuned as the
# vented design (its own 1.62 cu ft): the circle of the same area gives its end correction.
area = D(1) * D("12.5")
slot = length_for(area, D(fb), vb_in, (area / PI).sqrt())
print("== slot 1 x 12.5 in.: length", r2(slot), "inside", r2(slot - D("0.75")),
      "displacement", r2((1 + D("0.75")) * D("12.5") * (slot - D("0.75")) / CUBIC_FOOT_IN),
      "cu ft")

# ---- The command-line boxes of the fit. The metric vented design with a 50 litre box and a
# 10 cm vent of 37.69 cm (as the design prints it), 1.8 cm stock and a 60 cm outside width:
# the vent reaches 37.69 - 1.8 + 10 into the box.
od = D(10) + 2 * D("0.125") * D("2.54")
gross = D(50) * 1000 * D("28.31999969482422") / D("28.32") + PI * od * od / 4 * D("37.69")
cut, ins = given_box(gross, "1.8", width=60)
print("== metric vented, width 60: outside", cut, "inside", ins, "vent needs",
      D("37.69") - D("1.8") + 10, "short", D("37.69") - D("1.8") + 10 - ins[2])

# The README's vented box that fits: two 2 in. vents of the design's merged length, 2.25 in.
# across the outside, a 14 in. outside depth with a 0.75 in. double baffle inside the front.
rm = D(1) * D(2).sqrt()
merged = rm * rm * D(14630000) / (D(fb) ** 2 * vb_in) - D("1.463") * rm
tubes = 2 * PI * D("2.25") ** 2 / 4 * merged
cut, ins = given_box(vb_in + tubes, "0.75", depth=14, front_layer=D("0.75"))
W, H, Dp = cut
layer = ins[0] * ins[1] * D("0.75")
pieces = [(W, H), (W, H), (W, Dp - D("1.5")), (W, Dp - D("1.5")), (H - D("1.5"), Dp - D("1.5")),
          (H - D("1.5"), Dp - D("1.5")), (ins[0], ins[1])]
used = sum(a * b for a, b in pieces) / (48 * 96) * 100
print("== README vented box: merged vent", r2(merged), "outside", cut, "inside", ins,
      "layer", r2(layer / CUBIC_FOOT_IN), "sheet used %", r2(used),
      "driver centre", r2(W / 2), r2(H / 2),
      "with the vents beside it at", row([D("10.5"), D("2.25"), D("2.25")], D("0.75"), W - D("0.75")),
      "true tuning", r2(tuning(2, 2, merged, vb_in)), "each needs",
      r2(length_for(2 * PI, D(fb), vb_in, D(1))))

# A slot w wide runs straight when its length inside and one slot width free fit the depth;
# else it turns along the back wall: its centre line from the front's outer face to the middle
# of the back channel is t + D - w/2, the rest runs along the back and must end one slot width
# short of the far wall. Its air and walls: (w + t) H times the side channel (D - w - t) and the
# back channel's length to its end.
def slot_in_box(ins, w, t, length):
    W, H, Dp = ins
    inside = length - t
    if inside + w <= Dp:
        return "straight", inside, 0, (w + t) * H * inside
    end = w / 2 + length - (t + Dp - w / 2)
    if end + w <= W:
        return "folded", Dp - w - t, end - w, (w + t) * H * (Dp - w - t + end)
    return "does not fit", inside, 0, (w + t) * H * inside

for name, box_ in [("20 x 14 x 12", (D("18.5"), D("12.5"), D("10.5"))),
                   ("20 x 14 x 20", (D("18.5"), D("12.5"), D("18.5"))),
                   ("9.5 x 14 x 12", (D("8.0"), D("12.5"), D("10.5")))]:
    how, side, back, vol = slot_in_box(box_, D(1), D("0.75"), slot)
    print(f"== slot in {name}: {how}, walls {r2(side)} and {r2(back)}, "
          f"volume {r2(vol / CUBIC_FOOT_IN)} cu ft")

# The vented design's box around a slot 1 in. wide: the slot's height is the box's inside
# height, so box and slot are worked out in turn until the box sizes the same slot again.
slot_volume = D(0)
for _ in range(60):
    cut, ins = given_box(vb_in + slot_volume, "0.75")
    area = ins[1]
    length = length_for(area, D(fb), vb_in, (area / PI).sqrt())
    how, side, back, new_volume = slot_in_box(ins, D(1), D("0.75"), length)
    if r2(new_volume) == r2(slot_volume):
        break
    slot_volume = new_volume
print("== vented design with a 1 in. slot: outside", cut, "inside", ins, "slot", how,
      "length", r2(length), "walls", r2(side), r2(back), "volume", r2(slot_volume / CUBIC_FOOT_IN))

# The same vents on the back run at the driver: they reach L - 0.75 + 2 in from the back of
# the 12.5 in. inside depth, the body 0.75 (the double baffle) to 5.75 from the front and a
# quarter inch more; on the side they run from the right wall at 19.86 across the body's
# 9.25 in. cutout centred 10.68 - 0.75 from the left wall.
reach = merged - D("0.75") + 2
print("== vents into the driver: on the back", r2(D("5.75") + c - (D("12.5") - reach)),
      "short; on the side", r2(D("10.68") - D("0.75") + D("9.25") / 2 + c - (D("19.86") - reach)),
      "short")
