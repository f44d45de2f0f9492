#!/usr/bin/env python3
"""Writes data/city/bigcity.json, the layout of the "BigCity" scene.

The game reads only the JSON; this script is how the layout is authored. Run it again after
changing it: tools/gen_bigcity.py > data/city/bigcity.json

Frame: X east, Z north, Y up, ground at y = 0. A "km" is 800 units; the bike tops out near
30 units/s, so the downtown grid (960 across) takes about half a minute to cross and the ring
road about three minutes to lap.
"""
import json
import math
import random
import sys

rng = random.Random(12)

PITCH = 160.0
GRID = [-480.0, -320.0, -160.0, 0.0, 160.0, 320.0, 480.0]
RING = 720.0          # ring road centre line
CHAMFER = 100.0       # cut corners of the ring
LANE = 3.5
W2 = 10.0             # two-lane street surface width
W4 = 17.0             # four-lane avenue / ring surface width
SIDEWALK = 5.0
QUAY_EDGE = 900.0     # east edge of the dock; water beyond
WATER_LEVEL = -1.6
EXTENDED = {-480.0, 0.0, 480.0}   # grid streets that run on to the ring

def r2(v):
    return round(v, 2)

def p3(x, z, y=0.0):
    return [r2(x), r2(y), r2(z)]

def avenue(c):
    return c == 0.0

# ---------------------------------------------------------------- streets and junctions
# A street segment runs between two junctions. Junctions are keyed by their (x, z).
junctions = {}   # (x, z) -> {"id", "position", "in": [], "out": []}
segments = []    # {"a": (x, z), "b": (x, z), "lanes": 2|4, "width": w}

def junction(x, z):
    key = (r2(x), r2(z))
    if key not in junctions:
        junctions[key] = {"id": len(junctions), "position": p3(x, z), "in": [], "out": []}
    return key

def segment(a, b, lanes):
    segments.append({"a": junction(*a), "b": junction(*b), "lanes": lanes, "width": W4 if lanes == 4 else W2})

# Downtown grid.
for i, x in enumerate(GRID):
    for j in range(len(GRID) - 1):
        segment((x, GRID[j]), (x, GRID[j + 1]), 4 if avenue(x) else 2)
for j, z in enumerate(GRID):
    for i in range(len(GRID) - 1):
        segment((GRID[i], z), (GRID[i + 1], z), 4 if avenue(z) else 2)
# Streets that run on to the ring.
for c in sorted(EXTENDED):
    lanes = 4 if avenue(c) else 2
    segment((c, GRID[-1]), (c, RING), lanes)
    segment((c, RING * -1), (c, GRID[0]), lanes)
    segment((GRID[-1], c), (RING, c), lanes)
    segment((-RING, c), (GRID[0], c), lanes)
# The ring: four lanes, chamfered corners, split where the streets meet it.
ring_pts = [(RING, -RING + CHAMFER), (RING, RING - CHAMFER), (RING - CHAMFER, RING), (-RING + CHAMFER, RING),
            (-RING, RING - CHAMFER), (-RING, -RING + CHAMFER), (-RING + CHAMFER, -RING), (RING - CHAMFER, -RING)]
def ring_side(a, b):
    xs = sorted(EXTENDED)
    cuts = [a]
    if a[0] == b[0]:
        cuts += [(a[0], c) for c in (xs if b[1] > a[1] else xs[::-1])]
    elif a[1] == b[1]:
        cuts += [(c, a[1]) for c in (xs if b[0] > a[0] else xs[::-1])]
    cuts.append(b)
    for u, v in zip(cuts, cuts[1:]):
        segment(u, v, 4)
for k in range(len(ring_pts)):
    a, b = ring_pts[k], ring_pts[(k + 1) % len(ring_pts)]
    ring_side(a, b)
# The dock road: off the ring's east side to the quay.
segment((RING, 0.0), (860.0, 0.0), 2)

def seg_width_at(key):
    """Widest street meeting a junction: how far lanes and markings stop short of it."""
    w = 0.0
    for s in segments:
        if s["a"] == key or s["b"] == key:
            w = max(w, s["width"])
    return w

def degree(key):
    return sum(1 for s in segments if s["a"] == key or s["b"] == key)

# ---------------------------------------------------------------- lanes (right-hand traffic)
lanes = []
def add_lane(points, speed, j_from, j_to, width=LANE):
    lid = len(lanes)
    lanes.append({"id": lid, "points": points, "width": width, "speedLimit": speed, "next": [],
                  "_from": j_from, "_to": j_to})
    junctions[j_from]["out"].append(lid)
    junctions[j_to]["in"].append(lid)
    return lid

for s in segments:
    ax, az = s["a"]
    bx, bz = s["b"]
    dx, dz = bx - ax, bz - az
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    rx, rz = uz, -ux   # right of the direction a -> b
    trim_a = seg_width_at(s["a"]) * 0.5 + 1.0 if degree(s["a"]) > 2 else 0.0
    trim_b = seg_width_at(s["b"]) * 0.5 + 1.0 if degree(s["b"]) > 2 else 0.0
    per_dir = s["lanes"] // 2
    speed = 16.0 if s["lanes"] == 4 else 11.0
    for k in range(per_dir):
        off = LANE * (k + 0.5)
        # a -> b on the right of a -> b
        sa = (ax + ux * trim_a + rx * off, az + uz * trim_a + rz * off)
        sb = (bx - ux * trim_b + rx * off, bz - uz * trim_b + rz * off)
        pts = [p3(*sa)]
        n = max(1, int((length - trim_a - trim_b) // 60.0))
        for m in range(1, n):
            t = m / n
            pts.append(p3(sa[0] + (sb[0] - sa[0]) * t, sa[1] + (sb[1] - sa[1]) * t))
        pts.append(p3(*sb))
        add_lane(pts, speed, s["a"], s["b"])
        # b -> a on its own right, i.e. the left of a -> b
        pts2 = [[p[0] - 2 * rx * off, p[1], p[2] - 2 * rz * off] for p in reversed(pts)]
        pts2 = [[r2(p[0]), p[1], r2(p[2])] for p in pts2]
        add_lane(pts2, speed, s["b"], s["a"])

for lane in lanes:
    j = junctions[lane["_to"]]
    back = [o for o in j["out"] if lanes[o]["_to"] == lane["_from"]]
    nxt = [o for o in j["out"] if o not in back]
    # A dead end turns round.
    lane["next"] = nxt if nxt else back

road_lanes = [{k: v for k, v in l.items() if not k.startswith("_")} for l in lanes]
road_junctions = list(junctions.values())

# ---------------------------------------------------------------- blocks and buildings
PALETTE = [
    [0.83, 0.78, 0.70], [0.72, 0.56, 0.45], [0.62, 0.66, 0.72], [0.88, 0.85, 0.78], [0.55, 0.60, 0.58],
    [0.80, 0.67, 0.52], [0.67, 0.71, 0.80], [0.90, 0.80, 0.62], [0.58, 0.50, 0.52], [0.75, 0.78, 0.74],
    [0.86, 0.72, 0.66], [0.64, 0.58, 0.66], [0.95, 0.91, 0.84], [0.50, 0.56, 0.64],
]
ROOFS = [[0.34, 0.34, 0.36], [0.42, 0.38, 0.34], [0.30, 0.33, 0.36]]

blocks = []
def block_rect(x0, z0, x1, z1, w_w, w_e, w_s, w_n):
    return [r2(x0 + w_w / 2), r2(z0 + w_s / 2), r2(x1 - w_e / 2), r2(z1 - w_n / 2)]

def add_buildings(rect, downtown, lots_x, lots_z, low=False):
    x0, z0, x1, z1 = rect
    ix0, iz0, ix1, iz1 = x0 + SIDEWALK + 2, z0 + SIDEWALK + 2, x1 - SIDEWALK - 2, z1 - SIDEWALK - 2
    lw, lz = (ix1 - ix0) / lots_x, (iz1 - iz0) / lots_z
    out = []
    for a in range(lots_x):
        for b in range(lots_z):
            bx0, bz0 = ix0 + a * lw + 2, iz0 + b * lz + 2
            bx1, bz1 = bx0 + lw - 4, bz0 + lz - 4
            if low:
                h = rng.uniform(8, 16)
            else:
                h = rng.uniform(14, 34) + downtown * rng.uniform(20, 70)
            out.append({"rect": [r2(bx0), r2(bz0), r2(bx1), r2(bz1)], "height": r2(h),
                        "color": rng.choice(PALETTE), "roof": rng.choice(ROOFS)})
    return out

def street_w(c):
    return W4 if avenue(c) else W2

for i in range(len(GRID) - 1):
    for j in range(len(GRID) - 1):
        x0, x1, z0, z1 = GRID[i], GRID[i + 1], GRID[j], GRID[j + 1]
        rect = block_rect(x0, z0, x1, z1, street_w(x0), street_w(x1), street_w(z0), street_w(z1))
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        downtown = max(0.0, 1.0 - math.hypot(cx, cz) / 520.0)
        bid = len(blocks)
        if (i, j) in [(2, 3), (3, 2)]:
            blocks.append({"id": bid, "kind": "park", "rect": rect, "buildings": []})
            continue
        if (i, j) == (3, 3):
            blocks.append({"id": bid, "kind": "plaza", "rect": rect, "buildings": []})
            continue
        lots = rng.choice([(2, 2), (2, 3), (3, 2), (3, 3)])
        blocks.append({"id": bid, "kind": "buildings", "rect": rect,
                       "buildings": add_buildings(rect, downtown, *lots)})

# The band between the grid and the ring: warehouses and parks, the ramp park (north-west)
# and the open lot for gate courses (south-west).
RAMP_PARK = [-472.0, 490.0, -8.0, 710.0]
ZIGZAG = [-710.0, -472.0, -490.0, -8.0]
def band(rect, kind):
    bid = len(blocks)
    blocks.append({"id": bid, "kind": kind, "rect": [r2(v) for v in rect],
                   "buildings": add_buildings(rect, 0.0, 3, 2, low=True) if kind == "buildings" else []})
band_rects = [
    # north band
    ([-480 + W2 / 2, 480 + W2 / 2, 0 - W4 / 2, 720 - W4 / 2], "rampPark"),
    ([0 + W4 / 2, 480 + W2 / 2, 480 - W2 / 2, 720 - W4 / 2], "buildings"),
    # south band
    ([-480 + W2 / 2, -720 + W4 / 2, 0 - W4 / 2, -480 - W2 / 2], "buildings"),
    ([0 + W4 / 2, -720 + W4 / 2, 480 - W2 / 2, -480 - W2 / 2], "park"),
    # west band
    ([-720 + W4 / 2, -480 + W2 / 2, -480 - W2 / 2, 0 - W4 / 2], "zigzag"),
    ([-720 + W4 / 2, 0 + W4 / 2, -480 - W2 / 2, 480 - W2 / 2], "buildings"),
    # east band
    ([480 + W2 / 2, -480 + W2 / 2, 720 - W4 / 2, 0 - W4 / 2], "buildings"),
    ([480 + W2 / 2, 0 + W4 / 2, 720 - W4 / 2, 480 - W2 / 2], "buildings"),
]
for rect, kind in band_rects:
    band(rect, kind)

# ---------------------------------------------------------------- static props
props = []
def prop(kind, pos, yaw, size, color):
    props.append({"kind": kind, "position": pos, "yaw": r2(yaw), "size": [r2(s) for s in size], "color": color})

ORANGE, YELLOW, RED, BLUE, GREEN, GREY = [0.95, 0.55, 0.15], [0.95, 0.8, 0.2], [0.85, 0.22, 0.18], \
    [0.2, 0.45, 0.8], [0.25, 0.6, 0.35], [0.6, 0.6, 0.62]
# Ramp park: a mega ramp, kickers and a table-top, all facing north along the park.
prop("ramp", p3(-380, 520), 0, [14, 12, 44], ORANGE)      # mega ramp: 12 high over 44
prop("box", p3(-380, 566, 6), 0, [14, 12, 4], ORANGE)     # its deck
for k, x in enumerate([-300, -250, -200, -150]):
    prop("ramp", p3(x, 520), 0, [8, 1.8 + k * 0.7, 10 + k * 2], YELLOW)
prop("ramp", p3(-80, 530), 0, [12, 3, 14], BLUE)          # table-top: up, flat, down
prop("box", p3(-80, 551, 1.5), 0, [12, 3, 14], BLUE)
prop("ramp", p3(-80, 572), 180, [12, 3, 14], BLUE)
prop("ramp", p3(-300, 640), 90, [10, 4, 16], RED)
prop("ramp", p3(-160, 650), 270, [10, 4, 16], RED)
# Street kickers and kerb ramps in town.
for x, z, yaw in [(80, -240, 0), (-240, 80, 90), (240, 400, 180), (-400, -240, 270), (400, 80, 90),
                  (-80, 400, 0)]:
    prop("ramp", p3(x + (3 if yaw in (0, 180) else 0), z), yaw, [5, 1.2, 6], YELLOW)
# Dock: rows of stacked containers either side of the dock road, two cranes at the quay's edge.
CONTAINER_COLOURS = [[0.75, 0.2, 0.15], [0.15, 0.4, 0.7], [0.2, 0.55, 0.3], [0.85, 0.6, 0.15],
                     [0.5, 0.5, 0.55], [0.6, 0.25, 0.5]]
for side in (-1, 1):
    for row in range(3):
        for k in range(5):
            x = 770 + k * 22
            z = side * (40 + row * 30)
            stack = 1 + (row * 7 + k * 3 + (side > 0)) % 3
            for s in range(stack):
                prop("box", p3(x, z, 1.3 + s * 2.6), 0, [14, 2.6, 6], CONTAINER_COLOURS[(row + k + s + side) % 6])
for z in (-26.0, 26.0):
    prop("box", p3(QUAY_EDGE - 8, z, 18), 0, [3, 36, 3], YELLOW)
    prop("box", p3(QUAY_EDGE + 6, z, 37), 0, [44, 2.5, 3], YELLOW)
    prop("box", p3(QUAY_EDGE - 22, z, 36), 0, [8, 4, 4], [0.3, 0.3, 0.32])

# ---------------------------------------------------------------- placed things
def on_street(i_seg, t, side=0.0):
    s = segments[i_seg]
    ax, az = s["a"]
    bx, bz = s["b"]
    dx, dz = bx - ax, bz - az
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    rx, rz = uz, -ux
    x, z = ax + dx * t + rx * side, az + dz * t + rz * side
    yaw = math.degrees(math.atan2(ux, uz))
    return x, z, yaw

def street_segments(two=None):
    out = []
    for i, s in enumerate(segments):
        if two is not None and (s["lanes"] == 2) != two:
            continue
        out.append(i)
    return out

used = []
def spaced(x, z, gap=24.0):
    for ux, uz in used:
        if math.hypot(x - ux, z - uz) < gap:
            return False
    used.append((x, z))
    return True

def pick_on_streets(count, side_choices, ts=(0.3, 0.7), gap=24.0, pool=None):
    out = []
    pool = pool if pool is not None else list(range(len(segments)))
    tries = 0
    while len(out) < count and tries < 20000:
        tries += 1
        i = rng.choice(pool)
        x, z, yaw = on_street(i, rng.uniform(*ts), rng.choice(side_choices))
        if spaced(x, z, gap):
            out.append((x, z, yaw))
    if len(out) < count:
        sys.exit("gen_bigcity: could not place %d things" % count)
    return out

grid_only = [i for i, s in enumerate(segments) if max(abs(s["a"][0]), abs(s["a"][1]), abs(s["b"][0]), abs(s["b"][1])) <= 480]
# The start: on the north-south avenue, just south of the centre, heading north.
spawn = {"position": p3(1.75, -110.0), "yaw": 0.0}
used.append((1.75, -110.0))

garages = []
GARAGE_SPOTS = [(-160.0, -396.0, 1.0), (160.0, 236.0, -1.0), (-480.0, 240.0, 1.0), (480.0, -236.0, -1.0)]
garage_rects = []
for gid, (x, z, side) in enumerate(GARAGE_SPOTS):
    # The garage stands in the block beside the street with its door on the pavement's inner
    # edge; the bike appears on the near lane, heading along the street.
    face = x + side * (W2 / 2 + SIDEWALK + 2.0)
    rect = [min(face, face + side * 14.0), z - 8.0, max(face, face + side * 14.0), z + 8.0]
    garage_rects.append(rect)
    garages.append({"id": gid, "position": p3(x + side * 1.75, z), "yaw": 0.0 if side > 0 else 180.0,
                    "building": [r2(v) for v in rect], "height": 7.0,
                    "door": {"position": p3(face - side * 0.3, z, 2.5), "size": [0.4, 5.0, 8.0], "moveY": 2.5}})
    used.append((x, z))

def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]

for blk in blocks:
    blk["buildings"] = [b for b in blk["buildings"]
                        if not any(overlaps([b["rect"][0] - 3, b["rect"][1] - 3, b["rect"][2] + 3, b["rect"][3] + 3], g)
                                   for g in garage_rects)]

def things(n, sides, gap=30.0, pool=None):
    return [{"id": k, "position": p3(x, z, 0.0)} for k, (x, z, yaw) in enumerate(pick_on_streets(n, sides, gap=gap, pool=pool))]

letters = things(8, [-1.75, 1.75], gap=60.0, pool=grid_only)
money = things(41, [-1.75, 1.75, -3.5, 3.5], gap=40.0)
gems = things(14, [-1.75, 1.75], gap=40.0)
nitro = things(12, [-1.75, 1.75], gap=40.0)
repair = things(6, [-1.75, 1.75], gap=60.0)
for item in money + gems + nitro + repair + letters:
    item["position"][1] = 0.0
MISSION_TYPES = ["RopeBank", "Shipper", "Rada", "MegaRamp", "ZigZag"]
mission_spots = {"RopeBank": (-320.0, 0.0), "Shipper": (320.0, 0.0), "Rada": (0.0, 320.0),
                 "MegaRamp": (-240.0, 480.0), "ZigZag": (-480.0, -240.0)}
missions = []
for k, t in enumerate(MISSION_TYPES):
    x, z = mission_spots[t]
    # Just off the junction, on the street.
    missions.append({"id": k, "type": t, "position": p3(x + (12.0 if t in ("Rada",) else 0.0) + 1.75,
                                                          z + (0.0 if t == "Rada" else 20.0))})
    used.append((x, z))
girl = [{"id": k, "position": p3(x, z), "yaw": r2(yaw)}
        for k, (x, z, yaw) in enumerate(pick_on_streets(10, [-4.0, 4.0], gap=60.0, pool=grid_only))]
police = [{"id": k, "position": p3(x, z), "yaw": r2(yaw)}
          for k, (x, z, yaw) in enumerate(pick_on_streets(6, [1.75], gap=120.0))]
boost = [{"id": k, "position": p3(x, z, 0.0), "yaw": r2(yaw)}
         for k, (x, z, yaw) in enumerate(pick_on_streets(12, [1.75, -1.75], ts=(0.35, 0.65), gap=60.0))]
OBST = ["cone", "barrier", "crate", "barrel"]
obstacles = [{"id": k, "kind": OBST[k % 4], "position": p3(x, z), "yaw": r2(yaw)}
             for k, (x, z, yaw) in enumerate(pick_on_streets(30, [-3.0, 3.0], gap=30.0))]

# ---------------------------------------------------------------- zones, cameras, cut scenes
zones = {
    "dockCutScene": {"center": p3(790.0, 0.0, 3.0), "size": [16.0, 6.0, 24.0]},
    # Below the quay and the water, and under the whole world for a fall off its edge.
    "deathZone": {"center": p3(200.0, 0.0, -18.0), "size": [3200.0, 24.0, 2800.0]},
}
cameras = {
    "camGame": {"position": p3(1.75, -118.0, 3.0), "rotation": [12, 0, 0], "fov": 56},
    "vitrualCamera": {"position": p3(10.0, -100.0, 4.0), "rotation": [14, 235, 0], "fov": 45},
    "virtualCamera": {"position": p3(-6.0, -96.0, 5.0), "rotation": [18, 160, 0], "fov": 50},
    "dockCam": {"position": p3(870.0, 30.0, 12.0), "rotation": [16, 130, 0], "fov": 50},
    "policeCam": {"position": p3(-300.0, 14.0, 6.0), "rotation": [14, 240, 0], "fov": 45},
}
CUT_CAMERA = "CutSceneCamera"
# The bike's place at garage 0, where a first ride starts.
G0X, G0Z = garages[0]["position"][0], garages[0]["position"][2]
cutscenes = {
    # The first ride starts at garage 0: the shot comes down onto the bike there and the sponsor
    # waiting beside it.
    "DemoCarFirstOpen": {"name": "DemoCarFirstOpen", "duration": 6.0, "tracks": [
        {"type": "activation", "name": "Camera", "binding": CUT_CAMERA, "clips": [[0, 6]]},
        {"type": "activation", "name": "Sponsor", "binding": "BigCity/Sponsor", "clips": [[0, 6]],
         "postPlayback": "inactive"},
        {"type": "camera", "name": "Shot", "binding": CUT_CAMERA, "keys": [
            {"t": 0.0, "position": p3(G0X + 16.0, G0Z + 28.0, 12.0), "rotation": [19, 209, 0], "fov": 55},
            {"t": 2.5, "position": p3(G0X + 8.0, G0Z + 14.0, 4.0), "rotation": [11, 209, 0], "fov": 48},
            {"t": 6.0, "position": p3(G0X + 3.5, G0Z + 7.0, 1.7), "rotation": [6, 204, 0], "fov": 42}]},
        {"type": "signal", "name": "End", "markers": [{"t": 6.0, "name": "CutSceneDone"}]}]},
    "Dock": {"name": "Dock", "duration": 7.0, "tracks": [
        {"type": "activation", "name": "Camera", "binding": CUT_CAMERA, "clips": [[0, 7]]},
        {"type": "camera", "name": "Shot", "binding": CUT_CAMERA, "keys": [
            {"t": 0.0, "position": p3(790.0, -8.0, 5.0), "rotation": [6, 90, 0], "fov": 50},
            {"t": 3.5, "position": p3(870.0, -30.0, 22.0), "rotation": [20, 150, 0], "fov": 55},
            {"t": 7.0, "position": p3(895.0, -60.0, 9.0), "rotation": [8, 170, 0], "fov": 45}]},
        {"type": "activation", "name": "Boat", "binding": "BigCity/Dock/Boat", "clips": [[0, 7]],
         "postPlayback": "active"},
        {"type": "actor", "name": "BoatMove", "binding": "BigCity/Dock/Boat", "keys": [
            {"t": 0.0, "position": p3(930.0, -320.0, WATER_LEVEL), "rotation": [0, 0, 0]},
            {"t": 7.0, "position": p3(922.0, -110.0, WATER_LEVEL), "rotation": [0, 0, 0]}]},
        {"type": "signal", "name": "End", "markers": [{"t": 7.0, "name": "CutSceneDone"}]}]},
    "PoliceWanted": {"name": "PoliceWanted", "duration": 6.0, "tracks": [
        {"type": "activation", "name": "Camera", "binding": CUT_CAMERA, "clips": [[0, 6]]},
        {"type": "camera", "name": "Shot", "binding": CUT_CAMERA, "keys": [
            {"t": 0.0, "position": p3(-290.0, 30.0, 3.0), "rotation": [5, 250, 0], "fov": 50},
            {"t": 3.0, "position": p3(-300.0, 14.0, 6.0), "rotation": [14, 240, 0], "fov": 45},
            {"t": 6.0, "position": p3(-312.0, 8.0, 3.0), "rotation": [8, 270, 0], "fov": 38}]},
        {"type": "actor", "name": "PoliceLead", "binding": "policeCutscene/Police_0", "keys": [
            {"t": 0.0, "position": p3(-336.0, 1.75, 0.0), "rotation": [0, 90, 0]},
            {"t": 4.5, "position": p3(-318.0, 1.75, 0.0), "rotation": [0, 90, 0]}]},
        {"type": "actor", "name": "PoliceWing", "binding": "policeCutscene/Police_1", "keys": [
            {"t": 0.0, "position": p3(-342.0, -1.75, 0.0), "rotation": [0, 90, 0]},
            {"t": 5.0, "position": p3(-322.0, 6.0, 0.0), "rotation": [0, 60, 0]}]},
        {"type": "signal", "name": "End", "markers": [{"t": 6.0, "name": "CutSceneDone"}]}]},
}
post = {
    "lensDistortion": {"active": False, "intensity": 0.0},
    "chromaticAberration": {"active": False, "intensity": 0.7},
    "colorAdjustments": {"active": False, "saturation": 25.0, "contrast": 12.0, "postExposure": 0.25,
                         "colorFilter": [1.0, 0.93, 0.82]},
    "vignette": {"active": False, "intensity": 0.0, "smoothness": 0.4},
}

city = {
    "_note": "Written by tools/gen_bigcity.py; edit the script and run it again.",
    "name": "BigCity",
    "world": {"min": [-900.0, -900.0], "max": [1300.0, 900.0]},
    "ground": {"rect": [-900.0, -900.0, QUAY_EDGE, 900.0]},
    "water": {"rect": [QUAY_EDGE, -900.0, 1300.0, 900.0], "level": WATER_LEVEL},
    "chunkSize": 240.0,
    "sky": {"horizon": [0.78, 0.86, 0.93], "zenith": [0.36, 0.58, 0.86]},
    "fog": {"color": [0.78, 0.86, 0.93], "start": 160.0, "end": 470.0},
    "spawn": spawn,
    "streets": [{"id": k, "a": [s["a"][0], s["a"][1]], "b": [s["b"][0], s["b"][1]], "lanes": s["lanes"],
                 "width": s["width"]} for k, s in enumerate(segments)],
    "roads": {"lanes": road_lanes, "junctions": road_junctions},
    "blocks": blocks,
    "areas": {"rampPark": RAMP_PARK, "zigzagGround": ZIGZAG, "dock": [728.0, -420.0, QUAY_EDGE, 320.0]},
    "props": props,
    "boostPads": boost,
    "obstacles": obstacles,
    "garages": garages,
    "letters": letters,
    "money": money,
    "gems": gems,
    "nitro": nitro,
    "repair": repair,
    "missions": missions,
    "girlSpawns": girl,
    "policeSpawns": police,
    "zones": zones,
    "cameras": cameras,
    "cutscenes": cutscenes,
    "post": post,
    "minimap": {"pixels": 1024, "viewRadius": 170.0},
}

json.dump(city, sys.stdout, separators=(",", ":"))
sys.stdout.write("\n")
