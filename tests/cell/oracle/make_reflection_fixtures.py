#!/usr/bin/python3
"""Reference d-spacings for the reflection generation tests, computed with gemmi.

Run once with Debian's python3 (it has python3-gemmi); the fixtures it writes are kept in the
test tree, so gemmi is needed neither to build nor to run the tests:

    /usr/bin/python3 tests/cell/oracle/make_reflection_fixtures.py

Each fixture holds the cell as the user types it, its reciprocal cell (a*, b*, c* in 1/A, the
angles in degrees), the wavelength, the 2 theta limit, the index limits, and the distinct d
values (A) of the reflections the lattice allows below the limit, largest first. A second file,
reciprocal_cells.txt, holds the reciprocal cells of the cells whose lists the tests order.
"""
import math
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))
WAVELENGTH = 1.540562
INDEX_LIMIT = 10


def distinct(values):
    out = []
    for v in sorted(values, reverse=True):
        if not out or out[-1] - v > 1e-6:
            out.append(v)
    return out


def d_list(cell, group, limit):
    d_min = WAVELENGTH / 2 / math.sin(math.radians(limit / 2))
    hkls = gemmi.make_miller_array(cell, gemmi.SpaceGroup(group), d_min, 0, True)
    ds = [cell.calculate_d(list(map(int, hkl))) for hkl in hkls]
    # No reflection may sit so close to the limit that rounding decides whether it is listed.
    for d in ds + [d_min]:
        two_theta = 2 * math.degrees(math.asin(WAVELENGTH / 2 / d))
        assert d == d_min or abs(two_theta - limit) > 0.01, two_theta
    return distinct(ds)


def enumerated(cell, limit):
    """The distinct d of every triple within the index limit, as a check that it suffices."""
    d_min = WAVELENGTH / 2 / math.sin(math.radians(limit / 2))
    r = range(-INDEX_LIMIT, INDEX_LIMIT + 1)
    ds = [cell.calculate_d([h, k, l]) for h in r for k in r for l in r if (h, k, l) != (0, 0, 0)]
    return distinct(d for d in ds if d > d_min)


def write(name, title, cell_texts, limit, expected):
    cell = gemmi.UnitCell(*map(float, cell_texts))
    assert len(enumerated(cell, limit)) == len(expected)
    for a, b in zip(enumerated(cell, limit), expected):
        assert abs(a - b) < 1e-6
    rc = cell.reciprocal()
    with open(os.path.join(HERE, name), "w") as f:
        f.write("# %s; made by make_reflection_fixtures.py with gemmi %s\n" %
                (title, gemmi.__version__))
        f.write("cell %s\n" % " ".join(cell_texts))
        f.write("reciprocal %.12g %.12g %.12g %.12g %.12g %.12g\n" %
                (rc.a, rc.b, rc.c, rc.alpha, rc.beta, rc.gamma))
        f.write("wavelength %s\nlimit %s\nindex %d\n" % (WAVELENGTH, limit, INDEX_LIMIT))
        f.write("d %d\n" % len(expected))
        for d in expected:
            f.write("%.7f\n" % d)


# The cells of the tests that look at the order and the repeats of a list.
TEST_CELLS = {
    "hexagonal": (3, 3, 5, 90, 90, 120),
    "monoclinic": (5, 6, 7, 90, 100, 90),
    "triclinic": (5, 6, 7, 80, 85, 95),
    "rhombohedral": (5, 5, 5, 70, 70, 70),
}


def write_reciprocal_cells(name):
    with open(os.path.join(HERE, name), "w") as f:
        f.write("# name, then a*, b*, c* (1/A), alpha*, beta*, gamma* (degrees); made by "
                "make_reflection_fixtures.py with gemmi %s\n" % gemmi.__version__)
        for key, cell in TEST_CELLS.items():
            rc = gemmi.UnitCell(*cell).reciprocal()
            f.write("%s %.12g %.12g %.12g %.12g %.12g %.12g\n" %
                    (key, rc.a, rc.b, rc.c, rc.alpha, rc.beta, rc.gamma))


def main():
    write_reciprocal_cells("reciprocal_cells.txt")

    # LaB6, primitive cubic.
    a = 4.156826
    write("lab6_cubic_p.txt", "LaB6, Pm-3m, a = 4.156826 A", ["4.156826"] * 3 + ["90"] * 3, 120,
          d_list(gemmi.UnitCell(a, a, a, 90, 90, 90), "P m -3 m", 120))

    # Corundum, R-centred hexagonal cell; the unit-cell window takes it on rhombohedral axes.
    a, c = 4.76050, 12.9956
    hexagonal = gemmi.UnitCell(a, a, c, 90, 90, 120)
    a_r = math.sqrt(3 * a * a + c * c) / 3
    alpha_r = 2 * math.degrees(math.asin(3 * a / (2 * math.sqrt(3 * a * a + c * c))))
    texts = ["%.6f" % a_r] * 3 + ["%.6f" % alpha_r] * 3
    write("corundum_rhombohedral.txt",
          "corundum, R-3c, a = 4.76050 A, c = 12.9956 A (hexagonal axes)", texts, 100,
          d_list(hexagonal, "R -3 m:H", 100))

    # A rhombohedral cell with an obtuse angle, where 1 0 0 and 1 -1 0 lie next to each other.
    write("rhombohedral_obtuse.txt", "rhombohedral, R-3m on rhombohedral axes, a = 5 A, "
          "alpha = 100 deg", ["5"] * 3 + ["100"] * 3, 100,
          d_list(gemmi.UnitCell(5, 5, 5, 100, 100, 100), "R -3 m:R", 100))


if __name__ == "__main__":
    main()
