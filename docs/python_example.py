#!/usr/bin/python3
"""Makes docs/python-example.png, the picture of the README's "From Python" example: f' and
f'' of selenium around its K edge, interpolated and at the tabulated points, with the planner's
peak and inflection.

    PYTHONPATH=build/python VORTELA_DATA_DIR=build/data docs/python_example.py"""

from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)
import numpy as np  # noqa: E402

import vortela  # noqa: E402

energies = np.linspace(12500, 13000, 501)
fp, fpp = vortela.factors("Se", energies, interpolate=True)
points = vortela.table("Se")
near = (points["energy_eV"] >= energies[0]) & (points["energy_eV"] <= energies[-1])
plan = vortela.plan("Se", sites=2, residues=250)

figure, axes = plt.subplots(figsize=(7, 4), dpi=100)
axes.plot(energies, fp, color="tab:red", label="f' (interpolated)")
axes.plot(energies, fpp, color="tab:blue", label="f'' (interpolated)")
axes.plot(points["energy_eV"][near], points["fp"][near], ".", color="tab:red")
axes.plot(points["energy_eV"][near], points["fpp"][near], ".", color="tab:blue",
          label="tabulated points")
axes.axvline(plan.edge_eV, color="grey", linestyle=":", label=f"{plan.element} {plan.edge} edge")
for row in plan[:2]:
    axes.annotate(row["wavelength"], (row["energy_eV"], row["fpp"] if row["wavelength"] == "Peak"
                                      else row["fp"]),
                  xytext=(12, 0), textcoords="offset points", va="center")
axes.set_xlabel("Energy (eV)")
axes.set_ylabel("electrons")
axes.set_title("Se, Sasaki table: vortela.factors and vortela.plan")
axes.legend(loc="lower right", fontsize="small")
figure.tight_layout()
figure.savefig(Path(__file__).with_name("python-example.png"))
