#!/usr/bin/python3
"""f' and f'' of Fe and Cu at 555 energies from 4 to 40 keV with xraylib, written as CSV:
the request bench/cli.sh sets against `vortela-cli table Fe Cu --format csv`."""
import xraylib

POINTS = 555
FIRST_KEV = 4.0
LAST_KEV = 40.0

lines = ["element,energy_eV,f1,f2"]
for symbol in ("Fe", "Cu"):
    z = xraylib.SymbolToAtomicNumber(symbol)
    for k in range(POINTS):
        kev = FIRST_KEV + (LAST_KEV - FIRST_KEV) * k / (POINTS - 1)
        lines.append(f"{symbol},{kev * 1000:.6g},{xraylib.Fi(z, kev):.8g},{xraylib.Fii(z, kev):.8g}")
print("\n".join(lines))
