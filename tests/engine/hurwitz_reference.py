#!/usr/bin/env python3
"""Reference Hurwitz determinants for the order-15 case of
analysis_loops_test.cpp, in exact rational arithmetic.

The loop is K(s + 0.5)(s + 2.5)(s + 20)/((s + 1)(s + 2)...(s + 15)) with
K = 1000; its characteristic polynomial D = P + K*N has coefficients that are
exact in binary floating point, so the determinants of its Hurwitz matrix
are exact rationals. Prints D's coefficients and Delta_1..Delta_15 with 17
significant digits."""
from fractions import Fraction


def expand(roots):
    p = [Fraction(1)]  # highest first
    for r in roots:
        q = p + [Fraction(0)]
        for i in range(1, len(q)):
            q[i] -= r * p[i - 1]
        p = q
    return p


def det(m):
    m = [row[:] for row in m]
    n, d = len(m), Fraction(1)
    for c in range(n):
        piv = next((r for r in range(c, n) if m[r][c] != 0), None)
        if piv is None:
            return Fraction(0)
        if piv != c:
            m[c], m[piv] = m[piv], m[c]
            d = -d
        d *= m[c][c]
        for r in range(c + 1, n):
            f = m[r][c] / m[c][c]
            for k in range(c, n):
                m[r][k] -= f * m[c][k]
    return d


poles = [Fraction(-k) for k in range(1, 16)]
zeros = [Fraction(-1, 2), Fraction(-5, 2), Fraction(-20)]
P, N = expand(poles), expand(zeros)
D = P[:]
for i, c in enumerate(N):
    D[len(D) - len(N) + i] += 1000 * c
n = len(D) - 1
a = lambda k: D[k] if 0 <= k <= n else Fraction(0)
H = [[a(2 * j - i) for j in range(1, n + 1)] for i in range(1, n + 1)]
print("D:", ", ".join(f"{float(c):.17g}" for c in D))
print("Delta:", ", ".join(f"{float(det([r[:k] for r in H[:k]])):.17g}" for k in range(1, n + 1)))
