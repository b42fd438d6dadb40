#!/usr/bin/python3
"""Direct cells, their volumes and their reciprocal cells as gemmi computes them, for
ReciprocalCellTest. Run once with Debian's python3 (it has python3-gemmi); the fixture is kept in
the test tree, so gemmi is needed neither to build nor to run the tests:

    /usr/bin/python3 tests/cell/oracle/make_reciprocal_fixtures.py

It writes direct_and_reciprocal_cells.txt beside itself.
"""
import os

import gemmi

HERE = os.path.dirname(os.path.abspath(__file__))

CELLS = [
    ("cubic", (5.43159, 5.43159, 5.43159, 90, 90, 90)),
    ("tetragonal", (4.5937, 4.5937, 2.9587, 90, 90, 90)),
    ("orthorhombic", (4.76, 5.98, 9.71, 90, 90, 90)),
    ("rhombohedral", (5.4, 5.4, 5.4, 55.3, 55.3, 55.3)),
    ("hexagonal", (3.2094, 3.2094, 5.2108, 90, 90, 120)),
    ("monoclinic", (5.1, 6.2, 7.3, 90, 103.5, 90)),
    ("triclinic", (5.0, 6.0, 7.0, 80.0, 85.0, 95.0)),
    ("triclinic-obtuse", (7.11, 8.52, 9.93, 101.2, 112.7, 97.4)),
]

with open(os.path.join(HERE, "direct_and_reciprocal_cells.txt"), "w") as out:
    out.write("# name a b c alpha beta gamma V | a* b* c* alpha* beta* gamma* V* (gemmi %s)\n"
              % gemmi.__version__)
    for name, p in CELLS:
        cell = gemmi.UnitCell(*p)
        r = cell.reciprocal()
        direct = [cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, cell.volume]
        recip = [r.a, r.b, r.c, r.alpha, r.beta, r.gamma, r.volume]
        out.write("%s %s | %s\n" % (name, " ".join(repr(v) for v in direct),
                                     " ".join(repr(v) for v in recip)))
