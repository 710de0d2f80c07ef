"""X-ray anomalous scattering factors f' and f'' of the elements (energies in eV)."""

import os
from typing import Any, Literal, overload

import numpy as np
import numpy.typing as npt

Element = str | int
DataDir = str | os.PathLike[str] | None
Path = str | os.PathLike[str]
Column = str | int  # a column's name in any case, or its 1-based number
Columns = Column | list[Column]
OutOfRange = Literal["raise", "nan"]

class Plan(list[dict[str, str | float | None]]):
    """The planner's wavelengths, one dict per row, with what the plan is for."""

    element: str
    edge: str
    edge_eV: float
    data_set: str
    notes: list[str]

def data_sets() -> dict[str, str]:
    """The data-set names the functions accept, the default first, to each set's name."""

# The tables cover, in eV: sasaki from 4000.9-4290.1 (by element) to 39994.9; brennan-cowan
# 4014.4 to 39980; henke from 4007.9-4057.7 to 30000; cromer-liberman 4000 to 40000; chantler
# from 4002.3-4018.1 to 39622.1-39622.5. out_of_range="nan" gives NaN for fp and fpp at an
# energy outside them, where "raise" (the default) raises ValueError.
@overload
def factors(element: Element, energies: float, data_set: str = "sasaki",
            interpolate: bool = False, *, out_of_range: OutOfRange = "raise",
            data_dir: DataDir = None) -> tuple[float, float]: ...
@overload
def factors(element: Element, energies: npt.ArrayLike, data_set: str = "sasaki",
            interpolate: bool = False, *, out_of_range: OutOfRange = "raise",
            data_dir: DataDir = None
            ) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...

def table(element: Element, data_set: str = "sasaki", *, data_dir: DataDir = None
          ) -> npt.NDArray[np.void]:
    """Every tabulated point: fields energy_eV, wavelength_A, fp and fpp."""

def edges(element: Element, *, data_dir: DataDir = None) -> dict[str, float]:
    """The known edge energies (eV) by name, in the order K, L1, L2, L3, M1, M2."""

@overload
def plan(element: Element, edge: str | None = None, data_set: str | None = None, sites: int = 1,
         residues: int | None = None, atoms: int | None = None, low_remote: float = -200,
         high_remote: float = 500, *, scan: Path | None = None, i0: Column | None = None,
         itrans: Column | None = None, ifluor: Columns | None = None, mu: Column | None = None,
         pre_edge: tuple[float, float] | None = None,
         post_edge: tuple[float, float] | None = None, data_dir: DataDir = None, format: str
         ) -> str:
    """The plan as vortela-cli plan --format writes it: text, csv, json, shelx or phenix."""
@overload
def plan(element: Element, edge: str | None = None, data_set: str | None = None, sites: int = 1,
         residues: int | None = None, atoms: int | None = None, low_remote: float = -200,
         high_remote: float = 500, *, scan: Path | None = None, i0: Column | None = None,
         itrans: Column | None = None, ifluor: Columns | None = None, mu: Column | None = None,
         pre_edge: tuple[float, float] | None = None,
         post_edge: tuple[float, float] | None = None, data_dir: DataDir = None,
         format: None = None) -> Plan:
    """Peak, inflection and remote wavelengths at an edge, with the expected ratios; with
    scan= from a measured scan, as vortela-cli plan --scan."""

@overload
def scan(path: Path, element: Element | None = None, edge: str | None = None,
         i0: Column | None = None, itrans: Column | None = None, ifluor: Columns | None = None,
         mu: Column | None = None, data_set: str = "cromer-liberman", *,
         pre_edge: tuple[float, float] | None = None,
         post_edge: tuple[float, float] | None = None, data_dir: DataDir = None, format: str
         ) -> str:
    """The scan as vortela-cli scan --format writes it: text, csv, json or efs."""
@overload
def scan(path: Path, element: Element | None = None, edge: str | None = None,
         i0: Column | None = None, itrans: Column | None = None, ifluor: Columns | None = None,
         mu: Column | None = None, data_set: str = "cromer-liberman", *,
         pre_edge: tuple[float, float] | None = None,
         post_edge: tuple[float, float] | None = None, data_dir: DataDir = None,
         format: None = None) -> dict[str, Any]:
    """f'' and f' of a measured scan: float64 arrays energy_eV, wavelength_A, fpp, fp,
    fpp_table, fp_table, fpp_sigma and fp_sigma, the dict summary and the list warnings."""

def plot(elements: Element | list[Element], path: Path, *, style: str = "window",
         data_set: str | list[str] | None = None, energy_range: tuple[float, float] | None = None,
         scan: Path | None = None, size: str | None = None, dpi: int | None = None,
         font_size: float | None = None, wavelength_axis: bool = False, markers: bool = False,
         data_dir: DataDir = None) -> None:
    """Draws the picture vortela-cli plot draws into path (.png, .svg or .pdf); style="paper"
    for a figure for a paper."""

def figure_data(elements: Element | list[Element], *, data_set: str | list[str] | None = None,
                energy_range: tuple[float, float] | None = None, scan: Path | None = None,
                size: str | None = None, font_size: float | None = None,
                wavelength_axis: bool = False, markers: bool = False, data_dir: DataDir = None
                ) -> dict[str, Any]:
    """What plot(..., style="paper") draws: frame, axes, curves, edges and legend. A table's
    jump at an edge is a vertical step: two vertices at the edge energy, listed in a curve's
    step_vertices."""
