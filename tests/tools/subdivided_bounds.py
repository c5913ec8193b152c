#!/usr/bin/env python3
"""Subdivides an OBJ model with kalvex-sculpt and checks that no vertex of the written level
lies outside the bounding box of the model's own vertices: every subdivided point is a convex
combination of the control points.

    subdivided_bounds.py <kalvex-sculpt> <model.obj> <levels> <output folder>

Prints both boxes; exits 1 when the level leaves the model's box by more than 1e-5 of its
diagonal, 2 when the command fails.
"""
import math
import os
import subprocess
import sys


def box(path):
    low = [math.inf] * 3
    high = [-math.inf] * 3
    with open(path, encoding="utf-8", errors="replace") as stream:
        for line in stream:
            fields = line.split()
            if len(fields) >= 4 and fields[0] == "v":
                for i in range(3):
                    value = float(fields[i + 1])
                    low[i] = min(low[i], value)
                    high[i] = max(high[i], value)
    return low, high


def main():
    program, model, levels, folder = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    output = os.path.join(folder, "levels-" + levels + ".obj")
    command = [program, "--levels", levels, "--tools", "Sculpt", "--radius", "0.000000001", model, output]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        print(result.stdout)
        print("kalvex-sculpt failed with", result.returncode)
        return 2
    low, high = box(model)
    level_low, level_high = box(output)
    print("model box", low, high)
    print("level", levels, "box", level_low, level_high)
    tolerance = 1e-5 * math.dist(low, high)
    outside = [i for i in range(3) if level_low[i] < low[i] - tolerance or level_high[i] > high[i] + tolerance]
    if outside:
        print("the level leaves the model's box along axes", outside)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
