#!/usr/bin/env python3
"""Writes magnetometer.txt: 300 noisy raw readings of a field of norm 48
(microtesla) seen through a combined bias and a tilted, stretched
distortion, tab separated, one reading per line.

The true values, for comparison with a fit:
  b = (12.5, -8.25, 30.0)
  A = R * diag(1.30, 0.85, 1.10) * R^T, R a rotation by 30 degrees about z
      followed by 20 degrees about x.
"""
import math
import random

FIELD_NORM = 48.0
BIAS = (12.5, -8.25, 30.0)
STRETCH = (1.30, 0.85, 1.10)
NOISE = 0.15
COUNT = 300


def rotation():
    a, b = math.radians(30.0), math.radians(20.0)
    rz = [[math.cos(a), -math.sin(a), 0.0], [math.sin(a), math.cos(a), 0.0], [0.0, 0.0, 1.0]]
    rx = [[1.0, 0.0, 0.0], [0.0, math.cos(b), -math.sin(b)], [0.0, math.sin(b), math.cos(b)]]
    return [[sum(rx[i][k] * rz[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def distortion():
    r = rotation()
    return [[sum(r[i][k] * STRETCH[k] * r[j][k] for k in range(3)) for j in range(3)]
            for i in range(3)]


def main():
    rng = random.Random(20261216)
    a = distortion()
    with open("magnetometer.txt", "w", newline="\n") as out:
        for _ in range(COUNT):
            u = [rng.gauss(0.0, 1.0) for _ in range(3)]
            length = math.sqrt(sum(c * c for c in u))
            h = [FIELD_NORM * c / length for c in u]
            raw = [BIAS[i] + sum(a[i][k] * h[k] for k in range(3)) + rng.gauss(0.0, NOISE)
                   for i in range(3)]
            out.write("\t".join("%.4f" % v for v in raw) + "\n")


if __name__ == "__main__":
    main()
