#!/usr/bin/env python3
"""hit_many of the Python module over 1,000,000 points on a file of 1000 hotspots of 100 points,
against the C++ index's answers per second measured in the same run (bench_library's
BM_HitIndexVsLinear). Budget: at least 2 M answers per second from Python.

    PYTHONPATH=build/python/module /usr/bin/python3 bench/bench_python_hit_many.py \\
        [build/bin/bench_library]
"""

import json
import math
import random
import subprocess
import sys
import time

import numpy as np

import hsp

AREA = 8000
POINTS = 1_000_000
BUDGET = 2e6


def document():
    # As bench_library's file: rings of 100 points at random radii around random centres.
    rng = random.Random(2024)
    spots = []
    for n in range(1000):
        cx, cy, r = rng.randint(400, AREA - 400), rng.randint(400, AREA - 400), rng.randint(100, 400)
        pts = []
        for i in range(100):
            a, d = i * 2 * math.pi / 100, rng.randint(r // 3, r)
            pts.append((cx + round(d * math.cos(a)), cy + round(d * math.sin(a))))
        pts.append(pts[0])
        spots.append(hsp.Hotspot(f"hotspot {n}", id=n, priority=rng.randint(0, 20), points=pts))
    return hsp.Document.create(AREA, AREA, "/pictures/big.png", spots)


def best_rate(run, count, repeats):
    best = math.inf
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return count / best


def cpp_rate(bench_library):
    out = subprocess.run([bench_library, "--benchmark_filter=BM_HitIndexVsLinear",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True)
    runs = json.loads(out.stdout)["benchmarks"]
    return runs[0]["index_per_s"]


def main():
    doc = document()
    rng = np.random.default_rng(99)
    points = rng.integers(0, AREA, size=(POINTS, 2), dtype=np.int32)
    doc.hit(0, 0)  # builds the index, as the first answer of any application does
    array_rate = best_rate(lambda: doc.hit_many(points), POINTS, 5)
    floats = points.astype(np.float64)
    float_rate = best_rate(lambda: doc.hit_many(floats), POINTS, 3)
    pairs = [tuple(p) for p in points[:200_000].tolist()]
    list_rate = best_rate(lambda: doc.hit_many(pairs), len(pairs), 3)
    answers = doc.hit_many(points[:2000]).tolist()
    agree = all(a == doc.index_at(int(x), int(y)) for a, (x, y) in zip(answers, points[:2000].tolist()))

    print(f"hit_many, int32 array:   {array_rate / 1e6:6.2f} M answers/s (budget {BUDGET / 1e6:.0f} M/s: "
          f"{'met' if array_rate >= BUDGET else 'MISSED'})")
    print(f"hit_many, float64 array: {float_rate / 1e6:6.2f} M answers/s")
    print(f"hit_many, list of pairs: {list_rate / 1e6:6.2f} M answers/s")
    print(f"answers agree with hit: {agree}")
    if len(sys.argv) > 1:
        reference = cpp_rate(sys.argv[1])
        print(f"C++ index, same run:     {reference / 1e6:6.2f} M answers/s; "
              f"Python int32 array / C++ = {array_rate / reference:.2f}")
    return 0 if array_rate >= BUDGET and agree else 1


if __name__ == "__main__":
    sys.exit(main())
