#!/usr/bin/env python3
"""The calculation module's methods beside SciPy's on the same systems and grids.

Both sides run pinned to the same cores; each time is the median of the
repeats; the ratio is our time over the peer's for the same system, grid and
tolerances (rtol 1e-6, atol 1e-9). The systems: the default drive with its
main feedback K11 = 1 over its default span, and a system of order 15 over
10 s, each driven by a step on the control input; the grids have 1e3 to 1e6
points. Our side is the bench executable engine_compare_core (built with the
project); the peers' side is this script again, started under taskset with
--peer. Errors are against the exact step response, relative to its largest
value.

Usage: bench/compare_peers.py [--build DIR] [--cores 2,3] [--repeats 5]
                              [--points 1000,10000,100000,1000000]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

PAIRS = [  # our method, SciPy's counterpart
    ("LinSim", "lsim"),
    ("RK45", "RK45"),
    ("RK23", "RK23"),
    ("Gear", "BDF"),
    ("Adams", "LSODA"),
]
SYSTEMS = [("drive", "drive"), ("order15", "order 15")]
RTOL, ATOL = 1e-6, 1e-9
PYTHON = "/usr/bin/python3"  # Debian's, with Debian's SciPy


def ensure_scipy():
    """Installs Debian's python3-scipy when Debian's python cannot import it."""
    probe = [PYTHON, "-c", "import scipy.signal, scipy.integrate"]
    if subprocess.run(probe, capture_output=True).returncode == 0:
        return
    if os.geteuid() != 0 or shutil.which("apt-get") is None:
        sys.exit("python3-scipy is missing: apt-get install python3-scipy")
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(["apt-get", "install", "-y", "-qq", "python3-scipy"], check=True, env=env)


def exact_response(np, sys_, t):
    """y(t) from the eigenvalues: C V e^{Λ(t−t0)} V⁻¹ (x0 − x∞) + C x∞ + D u."""
    A, b, c = np.array(sys_["A"]), np.array(sys_["B"]).ravel(), np.array(sys_["C"]).ravel()
    d = np.array(sys_["D"]).ravel()[0]
    u = sys_["amplitude"]
    x0 = np.array(sys_["x0"]).ravel()
    x_inf = -np.linalg.solve(A, b * u)
    lam, V = np.linalg.eig(A)
    w = np.linalg.solve(V, (x0 - x_inf).astype(complex))
    cv = c @ V
    y = np.empty_like(t)
    for lo in range(0, len(t), 100000):  # in pieces: the exponentials of 1e6 points
        tt = t[lo:lo + 100000] - sys_["start"]
        y[lo:lo + 100000] = (np.exp(np.outer(tt, lam)) @ (cv * w)).real
    return y + c @ x_inf + d * u


def run_peers(dump_file, repeats):
    """The peer side: prints one line per SciPy method, name, median seconds, error."""
    import numpy as np
    from scipy import integrate, signal

    with open(dump_file) as f:
        sys_ = json.load(f)
    A = np.array(sys_["A"])
    b = np.array(sys_["B"]).ravel()
    c = np.array(sys_["C"])
    d = np.array(sys_["D"])
    x0 = np.array(sys_["x0"]).ravel()
    u = sys_["amplitude"]
    t = np.linspace(sys_["start"], sys_["end"], sys_["points"])
    exact = exact_response(np, sys_, t)
    scale = np.max(np.abs(exact))
    bu = b * u

    def rhs(_t, x):
        return A @ x + bu

    def jac(_t, _x):
        return A

    def lsim():
        lti = signal.StateSpace(A, b.reshape(-1, 1), c, d)
        _, y, _ = signal.lsim(lti, np.full(len(t), u), t, X0=x0)
        return y

    def ivp(method):
        def run():
            extra = {"jac": jac} if method in ("BDF", "LSODA") else {}
            sol = integrate.solve_ivp(rhs, (t[0], t[-1]), x0, method=method, t_eval=t,
                                      rtol=RTOL, atol=ATOL, **extra)
            if not sol.success:
                raise RuntimeError(sol.message)
            return (c @ sol.y).ravel() + d.ravel()[0] * u
        return run

    runs = {"lsim": lsim}
    for _, peer in PAIRS[1:]:
        runs[peer] = ivp(peer)
    for _, peer in PAIRS:
        seconds, error = [], float("nan")
        for r in range(repeats):
            begin = time.perf_counter()
            y = runs[peer]()
            seconds.append(time.perf_counter() - begin)
            if r == 0:
                error = float(np.max(np.abs(y - exact)) / scale)
        seconds.sort()
        print(peer, seconds[len(seconds) // 2], error, flush=True)


def parse_lines(text):
    return {name: (float(sec), float(err)) for name, sec, err in
            (line.split() for line in text.splitlines() if line.strip())}


def points_label(n):
    return f"1e{len(str(n)) - 1}" if str(n).strip("0") == "1" else str(n)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    ap.add_argument("--cores", default="2,3")
    ap.add_argument("--repeats", type=int, default=5)
    ap.add_argument("--points", default="1000,10000,100000,1000000")
    ap.add_argument("--peer", help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.peer:
        run_peers(args.peer, args.repeats)
        return
    ensure_scipy()
    core = os.path.join(args.build, "bench", "engine", "engine_compare_core")
    if not os.access(core, os.X_OK):
        sys.exit(f"{core} is not built: scripts/build.sh first")
    pin = ["taskset", "-c", args.cores]
    grids = [int(p) for p in args.points.split(",")]
    ours, peers = {}, {}
    scratch = os.path.join("/tmp", f"compare_peers_{os.getpid()}.json")
    try:
        for system, _ in SYSTEMS:
            for n in grids:
                dump = subprocess.run([core, system, str(n), "--dump"], check=True,
                                      capture_output=True, text=True).stdout
                with open(scratch, "w") as f:
                    f.write(dump)
                ours[system, n] = parse_lines(subprocess.run(
                    pin + [core, system, str(n), str(args.repeats)], check=True,
                    capture_output=True, text=True).stdout)
                peers[system, n] = parse_lines(subprocess.run(
                    pin + [PYTHON, os.path.abspath(__file__), "--peer", scratch,
                           "--repeats", str(args.repeats)],
                    check=True, capture_output=True, text=True).stdout)
                print(f"# {system}, {n} points done", file=sys.stderr, flush=True)
    finally:
        if os.path.exists(scratch):
            os.remove(scratch)

    head = ["pair"] + [f"{label} {points_label(n)}" if i == 0 else points_label(n)
                       for _, label in SYSTEMS for i, n in enumerate(grids)]
    cols = [(s, n) for s, _ in SYSTEMS for n in grids]

    def table(title, cell):
        print(f"\n{title}\n")
        print("| " + " | ".join(head) + " |")
        print("|" + "---|" * len(head))
        for mine, peer in PAIRS:
            print(f"| {mine} / SciPy {peer} | " + " | ".join(cell(mine, peer, k) for k in cols) +
                  " |")

    table(f"Ratio of times, ours / SciPy's (median of {args.repeats}, cores {args.cores})",
          lambda m, p, k: f"{ours[k][m][0] / peers[k][p][0]:.3g}")
    table("Times, ms: ours / SciPy's",
          lambda m, p, k: f"{ours[k][m][0] * 1e3:.3g} / {peers[k][p][0] * 1e3:.3g}")
    table("Errors against the exact response: ours / SciPy's",
          lambda m, p, k: f"{ours[k][m][1]:.1e} / {peers[k][p][1]:.1e}")


if __name__ == "__main__":
    main()
