#!/usr/bin/env python3
"""Writes the mission levels, data/levels/<type>.json, from the city's streets.

The game reads only the JSON; this script is how the levels are authored. Run it again after
changing it or the city (tools/gen_bigcity.py): tools/gen_levels.py

Street levels (RopeBank, Shipper, Rada) follow the city's streets on their right-hand lane;
MegaRamp courses run west along the north strip of the ramp park, ZigZag gate courses north
across the gate ground. Levels grow harder with their index: longer routes and more
checkpoints, more police cars, more and higher ramps, more, tighter and wider-swinging gates.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
city = json.load(open(os.path.join(ROOT, "data", "city", "bigcity.json")))
GRID_LIMIT = 480.0
# A fair pace through town with the corners, units per second: each level must be won in time.
PACE = 11.0
LIMITS = {"Shipper": 120, "Rada": 120, "RopeBank": 60, "ZigZag": 90}


def r2(v):
    return round(v, 2)


streets = [s for s in city["streets"]
           if max(abs(s["a"][0]), abs(s["a"][1]), abs(s["b"][0]), abs(s["b"][1])) <= GRID_LIMIT]
adj = {}
for s in streets:
    a, b = tuple(s["a"]), tuple(s["b"])
    adj.setdefault(a, []).append((b, s))
    adj.setdefault(b, []).append((a, s))


def pose_on(a, b, t, side):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    rx, rz = uz, -ux
    x, z = a[0] + dx * t + rx * side, a[1] + dz * t + rz * side
    return {"position": [r2(x), 0.0, r2(z)], "yaw": r2(math.degrees(math.atan2(ux, uz)) % 360.0)}


def walk(rng, length, start=None):
    """A route of junctions without U-turns or repeated streets, at least `length` long."""
    for _ in range(2000):
        here = start or rng.choice(sorted(adj))
        prev = None
        path = [here]
        used = set()
        total = 0.0
        while total < length:
            options = [(n, s) for n, s in adj[here] if n != prev and id(s) not in used]
            if not options:
                break
            n, s = rng.choice(options)
            used.add(id(s))
            total += math.hypot(n[0] - here[0], n[1] - here[1])
            prev, here = here, n
            path.append(here)
        if total >= length:
            return path, total
    sys.exit("gen_levels: no route of %d" % length)


def street_level(kind, i, rng):
    if kind == "Shipper":
        length = 350 + 75 * i
    elif kind == "Rada":
        length = 400 + 70 * i
    else:
        length = 0
    level = {"id": i}
    if kind == "RopeBank":
        here = rng.choice(sorted(adj))
        nxt, _ = rng.choice(adj[here])
        level["start"] = pose_on(here, nxt, 0.3, 1.75)
        # Police cars wait on the streets around: more of them, and nearer, as the index grows.
        cars = 2 + (i + 1) // 3
        near, far = 230.0 - 10.0 * i, 400.0 - 12.0 * i
        spots = [j for j in sorted(adj) if near <= math.hypot(j[0] - here[0], j[1] - here[1]) <= far]
        rng.shuffle(spots)
        police = []
        for k in range(cars):
            j = spots[k % len(spots)]
            n, _ = adj[j][k % len(adj[j])]
            police.append(pose_on(n, j, 0.6, 1.75))
        level["police"] = police
        return level
    if kind == "Rada":
        count = 2 + i // 3
        length = max(length, (count + 2) * 160.0)
    path, total = walk(rng, length)
    if total / PACE > LIMITS[kind] - 15:
        sys.exit("gen_levels: %s %d route %.0f is too long for its time" % (kind, i, total))
    level["start"] = pose_on(path[0], path[1], 0.25, 1.75)
    if kind == "Rada":
        legs = list(range(1, len(path) - 2))
        picks = [legs[int(round(k * (len(legs) - 1) / max(1, count - 1)))] for k in range(count)] if legs else []
        cps = []
        seen = set()
        for leg in picks:
            if leg in seen:
                continue
            seen.add(leg)
            cps.append(pose_on(path[leg], path[leg + 1], 0.5, 0.0))
        level["checkpoints"] = cps
    level["end"] = pose_on(path[-2], path[-1], 0.6, 0.0)
    return level


def camera_intro(name, frm, to, look_yaw, seconds):
    return {"name": name, "duration": seconds, "tracks": [
        {"type": "activation", "name": "Camera", "binding": "IntroCamera", "clips": [[0, seconds]]},
        {"type": "camera", "name": "Shot", "binding": "IntroCamera", "keys": [
            {"t": 0.0, "position": frm, "rotation": [24, look_yaw, 0], "fov": 55},
            {"t": seconds, "position": to, "rotation": [14, look_yaw, 0], "fov": 48}]},
        {"type": "signal", "name": "End", "markers": [{"t": seconds, "name": "CutSceneDone"}]}]}


def megaramp_level(i):
    # West along z = 688, from x = -40 to the finish.
    z = 688.0
    ramps = []
    count = 1 + i // 8
    height = 1.2 + 0.14 * i
    x = -90.0
    for k in range(count):
        h = r2(height * (0.75 + 0.25 * (k + 1) / count))
        length = r2(max(8.0, h * 3.0))
        dz = 0.0 if i < 10 else (3.0 if k % 2 else -3.0)
        ramps.append({"position": [r2(x), 0.0, r2(z + dz)], "yaw": 270.0, "size": [8.0, h, length]})
        x -= 55.0 + 4.0 * h
    end_x = x - 20.0
    return {"id": i,
            "start": {"position": [-40.0, 0.0, z], "yaw": 270.0},
            "end": {"position": [r2(end_x), 0.0, z], "yaw": 270.0},
            "ramps": ramps,
            "intro": camera_intro("MegaRamp_%d" % i, [r2(end_x - 10), 14.0, z - 16], [-20.0, 5.0, z - 8], 100.0,
                                  r2(4.0 + 0.05 * i))}


def zigzag_level(i):
    x0, z0 = -591.0, -465.0
    count = 6 + i
    width = r2(12.0 - 0.6 * i)
    swing = r2(3.0 + 1.0 * i)
    spacing = min(32.0, 420.0 / (count + 1))
    gates = []
    for k in range(count):
        side = 1 if k % 2 else -1
        gates.append({"position": [r2(x0 + side * swing), 0.0, r2(z0 + (k + 1) * spacing)], "yaw": 0.0, "width": width})
    end_z = z0 + (count + 1) * spacing
    if (end_z - z0) / 8.0 > LIMITS["ZigZag"] - 15:
        sys.exit("gen_levels: ZigZag %d is too long for its time" % i)
    return {"id": i,
            "start": {"position": [x0, 0.0, z0], "yaw": 0.0},
            "end": {"position": [x0, 0.0, r2(end_z)], "yaw": 0.0},
            "gates": gates,
            "intro": camera_intro("ZigZag_%d" % i, [x0 + 20, 16.0, r2(end_z + 10)], [x0 + 8, 5.0, z0 - 12], 200.0,
                                  r2(4.0 + 0.05 * i))}


NOTES = {
    "RopeBank": "Robber levels: the bike starts at `start` and must survive the police cars spawned at `police` (in order) until the time runs out.",
    "Shipper": "Delivery levels: ride from `start` to the finish `end` along the streets; the arrow points at the finish.",
    "Rada": "Time-trial levels: pass `checkpoints` in order, then reach `end`; the arrow points at the next one.",
    "MegaRamp": "Ramp courses in the ramp park: `ramps` (size = [across, height, along]) between `start` and `end`; `intro` is the level's opening timeline.",
    "ZigZag": "Gate courses on the gate ground: ride through `gates` (posts `width` apart) to `end`; `intro` is the level's opening timeline.",
}


def main():
    out_dir = os.path.join(ROOT, "data", "levels")
    os.makedirs(out_dir, exist_ok=True)
    for kind in ["RopeBank", "Shipper", "Rada", "MegaRamp", "ZigZag"]:
        rng = random.Random({"RopeBank": 3, "Shipper": 5, "Rada": 7}.get(kind, 1))
        if kind == "MegaRamp":
            levels = [megaramp_level(i) for i in range(30)]
        elif kind == "ZigZag":
            levels = [zigzag_level(i) for i in range(10)]
        else:
            levels = [street_level(kind, i, rng) for i in range(10)]
        doc = {"_note": "Written by tools/gen_levels.py; edit the script and run it again. " + NOTES[kind],
               "type": kind, "levels": levels}
        with open(os.path.join(out_dir, kind.lower() + ".json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


main()
