#!/usr/bin/env python3
"""The reference minimiser of the magnitude fit's tests: scipy.optimize on the sum of Huber
losses (threshold 0.5 mag) of m - H - 5 log10 delta - 2.5 n log10 r.

Input, standard input: a first line "free" or "fixed N", then one estimate a line, "m r delta".
Output: "H n" of the minimum, to 1e-7.
"""

import sys

import numpy as np
from scipy.optimize import minimize

C = 0.5


def main():
    first = sys.stdin.readline().split()
    fixed = first[0] == "fixed"
    n_fixed = float(first[1]) if fixed else 0.0
    pts = np.loadtxt(sys.stdin, ndmin=2)
    m, lr, ld = pts[:, 0], np.log10(pts[:, 1]), np.log10(pts[:, 2])

    def loss(p):
        h = p[0]
        n = n_fixed if fixed else p[1]
        x = m - h - 5 * ld - 2.5 * n * lr
        a = np.abs(x)
        return np.sum(np.where(a <= C, 0.5 * x * x, C * a - 0.5 * C * C))

    start = [np.median(m - 5 * ld - 10 * lr)] + ([] if fixed else [4.0])
    best = minimize(loss, start, method="Nelder-Mead",
                    options={"xatol": 1e-9, "fatol": 1e-12, "maxiter": 20000, "maxfev": 40000})
    # Polish from the simplex's answer (the loss is convex and once differentiable).
    best = minimize(loss, best.x, method="BFGS", options={"gtol": 1e-12})
    h = best.x[0]
    n = n_fixed if fixed else best.x[1]
    print("%.7f %.7f" % (h, n))


if __name__ == "__main__":
    main()
