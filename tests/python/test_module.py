"""The `vortela` module against vortela-cli: the same values, tables, edges, plans and error
texts from the same data files, and the module's own handling of its arguments."""

import ast
import inspect
import json
import os
import signal
import threading
from pathlib import Path

import numpy as np
import pytest

import vortela
from conftest import DATA_DIR, cli_error, cli_rows, factor_file, run_cli

DATA_SETS = list(vortela.data_sets())


def same_float32(module_values, cli_texts):
    """The module's float64 values as the command line prints them: single precision."""
    return np.array_equal(np.asarray(module_values, dtype=np.float32),
                          np.array([float(text) for text in cli_texts], dtype=np.float32))


# Energies per element: named points around edges, then midpoints between tabulated points (the
# nearest-point rule's ties) and seeded random energies over the range all data sets cover.
ENERGY_CASES = {
    "Fe around its K edge": ("Fe", [7000, 7100, 7111.9, 7112, 7112.1, 7112.3, 7120, 7500]),
    "Se peak and inflection": ("se", [12600, 12650, 12655.5, 12658, 12659.2, 12660, 12700]),
    "U's L3 edge by atomic number": (92, [17100, 17160, 17166, 17166.5, 17200, 20000]),
    "Cu over the range": ("CU", [4500, 9000, 15000, 25000, 29999]),
}


def energies_for(element, named, data_set):
    points = vortela.table(element, data_set)["energy_eV"]
    inside = points[(points > 4500) & (points < 29000)]
    # Every midpoint, where the nearest point changes (a tie goes to the higher one), and the
    # energies a hair either side of it.
    middles = (inside[:-1] + inside[1:]) / 2
    rng = np.random.default_rng(len(named))
    return np.concatenate([named, middles, np.nextafter(middles, 0), np.nextafter(middles, 1e9),
                           rng.uniform(4500, 29000, 25)])


@pytest.mark.parametrize("data_set", DATA_SETS)
@pytest.mark.parametrize("interpolate", [False, True], ids=["nearest", "interpolated"])
@pytest.mark.parametrize("case", ENERGY_CASES)
def test_factors_equal_the_command_line(case, interpolate, data_set):
    element, named = ENERGY_CASES[case]
    energies = energies_for(element, named, data_set)
    options = ["--interpolate"] if interpolate else []
    rows = cli_rows("values", element, "--energy", *map(repr, energies.tolist()),
                    "--data-set", data_set, *options)
    fp, fpp = vortela.factors(element, energies, data_set, interpolate)
    assert same_float32(fp, [row[3] for row in rows])
    assert same_float32(fpp, [row[4] for row in rows])
    # A number alone gives numbers, the same as in the array.
    one = vortela.factors(element, float(energies[0]), data_set=data_set, interpolate=interpolate)
    assert one == (fp[0], fpp[0]) and all(type(value) is float for value in one)


@pytest.mark.parametrize("data_set", DATA_SETS)
def test_tabulated_energies_give_their_own_points(data_set):
    for element in ("Fe", "U"):
        points = vortela.table(element, data_set)
        for interpolate in (False, True):
            fp, fpp = vortela.factors(element, points["energy_eV"], data_set, interpolate)
            assert np.array_equal(fp, points["fp"]) and np.array_equal(fpp, points["fpp"])


# Energies in any container: (input, shape of the arrays given back, or None for numbers).
SHAPES = {
    "float": (8000.0, None),
    "int": (8000, None),
    "numpy float32 number": (np.float32(8000), None),
    "0-d array": (np.array(8000.0), None),
    "list": ([8000, 9000.5], (2,)),
    "tuple of ints": ((8000, 9000), (2,)),
    "int array": (np.array([8000, 9000]), (2,)),
    "2-d array": (np.array([[8000, 9000, 10000], [11000, 12000, 13000]]), (2, 3)),
    "transposed view": (np.array([[8000, 9000], [10000, 11000]]).T, (2, 2)),
    "empty list": ([], (0,)),
}


@pytest.mark.parametrize("case", SHAPES)
def test_energies_in_any_container(case):
    energies, shape = SHAPES[case]
    fp, fpp = vortela.factors("Fe", energies)
    flat = np.asarray(energies, dtype=np.float64).ravel()
    expected = [vortela.factors("Fe", float(e)) for e in flat]
    if shape is None:
        assert type(fp) is float and (fp, fpp) == expected[0]
        return
    assert fp.shape == shape and fpp.shape == shape and fp.dtype == np.float64
    assert [(a, b) for a, b in zip(fp.ravel(), fpp.ravel())] == expected


# Small tables the data files do not show. A repeated energy is how a table steps across an
# edge; points out of order are refused by the reader (see ERRORS).
ODD_TABLES = {
    "ascending with a repeated energy and close points": [
        (5000, -1, 1), (6000, -2, 2), (6000, -9, 9), (6001, -3, 3), (6002, -4, 4),
        (6002.5, -5, 5), (7000, -6, 6), (9000, -7, 7)],
}


@pytest.mark.parametrize("case", ODD_TABLES)
def test_small_tables_follow_the_command_line(case, data_folder):
    (data_folder / "sasaki.an").unlink()
    (data_folder / "sasaki.an").write_bytes(factor_file([("FE", ODD_TABLES[case])]))
    # Every point, every midpoint (a tie) and the energies a hair either side of them.
    energies = np.unique(np.concatenate([np.linspace(5000, 9000, 8001),
                                         np.nextafter(6000.5, [0, 1e9]),
                                         np.nextafter(6002.25, [0, 1e9])]))
    for interpolate in (False, True):
        rows = cli_rows("values", "Fe", "--energy", *map(repr, energies.tolist()),
                        *(["--interpolate"] if interpolate else []), data=data_folder)
        fp, fpp = vortela.factors("Fe", energies, interpolate=interpolate, data_dir=data_folder)
        assert same_float32(fp, [row[3] for row in rows]), interpolate
        assert same_float32(fpp, [row[4] for row in rows]), interpolate


def after_option(text):
    """A message without the option it starts with: the module and the command line name
    their arguments each in their own way ("data_set:" and "--data-set:")."""
    return text.split(": ", 1)[1]


def cut_sasaki(folder):
    (folder / "sasaki.an").unlink()
    (folder / "sasaki.an").write_bytes(factor_file([("FE", [(5000, 1, 2)], 10)]))


def sasaki_out_of_order(folder):
    (folder / "sasaki.an").unlink()
    (folder / "sasaki.an").write_bytes(factor_file([("FE", [
        (5000, -1, 1), (6000, -2, 2), (7000, -3, 3), (6500, -4, 4), (8000, -5, 5)])]))


def bad_edge_table(folder):
    (folder / "wedges.txt").unlink()
    (folder / "wedges.txt").write_text("FE 26 55.85 71x2 844.6 719.9 706.8 91.3 52.7\n")


# name: (set-up of the data folder or None, the module's call, the exception it raises,
# vortela-cli's arguments for the same request, whether the texts are equal whole or after the
# name of the argument). "{data}" stands for the data folder.
ERRORS = {
    "element the data set lacks": (
        None, lambda d: vortela.factors("Li", 8000), LookupError,
        ["values", "Li", "--energy", "8000"], "whole"),
    "element another data set lacks": (
        None, lambda d: vortela.table("H", "brennan-cowan"), LookupError,
        ["table", "H", "--data-set", "brennan-cowan"], "whole"),
    "energy below the table": (
        None, lambda d: vortela.factors("Fe", 3000), ValueError,
        ["values", "Fe", "--energy", "3000"], "whole"),
    "energy above Henke's table, in an array": (
        None, lambda d: vortela.factors("Fe", [8000, 35000], "henke", True), ValueError,
        ["values", "Fe", "--energy", "8000", "35000", "--data-set", "henke", "--interpolate"],
        "whole"),
    "no element": (
        None, lambda d: vortela.edges("Xx"), ValueError, ["edges", "Xx"], "whole"),
    "atomic number beyond uranium": (
        None, lambda d: vortela.factors(93, 8000), ValueError,
        ["values", "93", "--energy", "8000"], "whole"),
    "energy not positive": (
        None, lambda d: vortela.factors("Fe", [8000, -5]), ValueError,
        ["values", "Fe", "--energy", "8000", "-5"], "after option"),
    "no data set": (
        None, lambda d: vortela.factors("Fe", 8000, "chantlerr"), ValueError,
        ["values", "Fe", "--energy", "8000", "--data-set", "chantlerr"], "after option"),
    "edge outside the table": (
        None, lambda d: vortela.plan("Fe", edge="L1"), LookupError,
        ["plan", "Fe", "--edge", "L1"], "whole"),
    "edge with no known energy": (
        None, lambda d: vortela.plan("H", edge="l3", data_set="henke"), LookupError,
        ["plan", "H", "--edge", "l3", "--data-set", "henke"], "whole"),
    "element with no edge in the table": (
        None, lambda d: vortela.plan("H", data_set="henke"), LookupError,
        ["plan", "H", "--data-set", "henke"], "whole"),
    "no such edge for the planner": (
        None, lambda d: vortela.plan("Se", edge="M1"), ValueError,
        ["plan", "Se", "--edge", "M1"], "after option"),
    "count below one": (
        None, lambda d: vortela.plan("Se", sites=0), ValueError,
        ["plan", "Se", "--sites", "0"], "whole"),
    "residues below one": (
        None, lambda d: vortela.plan("Se", residues=-3), ValueError,
        ["plan", "Se", "--residues", "-3"], "whole"),
    "low remote above the edge": (
        None, lambda d: vortela.plan("Se", low_remote=10), ValueError,
        ["plan", "Se", "--low-remote", "10"], "whole"),
    "high remote beyond the table": (
        None, lambda d: vortela.plan("Sn", data_set="henke", high_remote=1000), ValueError,
        ["plan", "Sn", "--data-set", "henke", "--high-remote", "1000"], "whole"),
    "K edge beyond the table": (
        None, lambda d: vortela.plan("U", edge="K"), LookupError,
        ["plan", "U", "--edge", "K"], "whole"),
    "data folder missing": (
        None, lambda d: vortela.factors("Fe", 8000, data_dir=d / "none"), FileNotFoundError,
        ["values", "Fe", "--energy", "8000", "--data", "{data}/none"], "whole"),
    "factor file cut short": (
        cut_sasaki, lambda d: vortela.factors("Fe", 8000, data_dir=d), OSError,
        ["values", "Fe", "--energy", "8000", "--data", "{data}"], "whole"),
    "points out of order": (
        sasaki_out_of_order, lambda d: vortela.factors("Fe", 8000, data_dir=d), OSError,
        ["values", "Fe", "--energy", "8000", "--data", "{data}"], "whole"),
    "edge table with a bad number": (
        bad_edge_table, lambda d: vortela.factors("Fe", 8000, interpolate=True, data_dir=d),
        OSError, ["values", "Fe", "--energy", "8000", "--interpolate", "--data", "{data}"],
        "whole"),
}


@pytest.mark.parametrize("case", ERRORS)
def test_errors_say_what_the_command_line_says(case, data_folder):
    set_up, call, kind, arguments, compared = ERRORS[case]
    if set_up:
        set_up(data_folder)
    with pytest.raises(kind) as raised:
        call(data_folder)
    expected = cli_error(*(a.replace("{data}", str(data_folder)) for a in arguments))
    if compared == "whole":
        assert str(raised.value) == expected
    else:
        assert after_option(str(raised.value)) == after_option(expected)


# Arguments only the module takes: name: (call, exception, text it holds).
ARGUMENT_ERRORS = {
    "element as a float": (lambda: vortela.factors(26.0, 8000), TypeError, "atomic number"),
    "element as a bool": (lambda: vortela.edges(True), TypeError, "not bool"),
    "element zero": (lambda: vortela.edges(0), ValueError, "0 is not an element"),
    "empty symbol": (lambda: vortela.edges(""), ValueError, "is not an element"),
    "energy not a number": (lambda: vortela.factors("Fe", ["8000", "x"]), ValueError, "x"),
    "energy not finite": (lambda: vortela.factors("Fe", np.inf), ValueError,
                          '"inf" is not a positive energy'),
    "energy nan": (lambda: vortela.factors("Fe", [8000, np.nan], interpolate=True),
                   ValueError, '"nan" is not a positive energy'),
    "a pre-edge range above the edge": (
        lambda: vortela.scan(ZN, pre_edge=(-20, 10)), ValueError,
        "pre_edge: (-20, 10) must go up, below the edge, e.g. (-150, -30)"),
    "a post-edge range that is no pair": (
        lambda: vortela.scan(ZN, post_edge=30), ValueError,
        "post_edge: give (from, to) in eV from the edge, e.g. (30, 300)"),
    "ranges without a scan": (lambda: vortela.plan("Se", pre_edge=(-60, -20)), ValueError,
                              "pre_edge and post_edge set the ranges that scale a scan"),
    "out_of_range not a choice": (lambda: vortela.factors("Fe", 8000, out_of_range="clip"),
                                  ValueError, 'out_of_range: "clip" is not a choice'),
    "out_of_range not a text": (lambda: vortela.factors("Fe", 8000, out_of_range=None),
                                ValueError, 'use "raise" or "nan"'),
    "residues and atoms": (lambda: vortela.plan("Se", residues=100, atoms=800), ValueError,
                           "residues or atoms, not both"),
    "sites not whole": (lambda: vortela.plan("Se", sites=1.5), ValueError,
                        'sites: cannot read "1.5" as a whole number'),
    "offset not a number": (lambda: vortela.plan("Se", high_remote="far"), ValueError,
                            'high_remote: cannot read "far" as a number of eV'),
    "edge not a name": (lambda: vortela.plan("Se", edge=0), TypeError, "K, L1, L2 or L3"),
    "empty data folder name": (lambda: vortela.edges("Fe", data_dir=""), ValueError,
                               "data_dir needs the name of the folder"),
}


@pytest.mark.parametrize("interpolate", [False, True], ids=["nearest", "interpolated"])
def test_energies_outside_the_table_can_give_nan(interpolate):
    # Henke's table of Fe runs to 30 keV; the energies it cannot answer give NaN, the others
    # their values, in the array's shape.
    energies = np.array([[3000, 8000, 35000], [np.nan, -5, 29999]])
    fp, fpp = vortela.factors("Fe", energies, "henke", interpolate, out_of_range="nan")
    inside = np.array([[False, True, False], [False, False, True]])
    expected = vortela.factors("Fe", energies[inside], "henke", interpolate)
    assert fp.shape == fpp.shape == energies.shape
    assert np.isnan(fp[~inside]).all() and np.isnan(fpp[~inside]).all()
    assert np.array_equal(fp[inside], expected[0]) and np.array_equal(fpp[inside], expected[1])
    one = vortela.factors("Fe", 35000, "henke", interpolate, out_of_range="nan")
    assert all(type(value) is float and np.isnan(value) for value in one)
    with pytest.raises(ValueError, match="^35000 eV is outside the Henke table of Fe"):
        vortela.factors("Fe", energies[0, 1:], "henke", interpolate, out_of_range="raise")


@pytest.mark.parametrize("case", ARGUMENT_ERRORS)
def test_arguments_the_module_refuses(case):
    call, kind, text = ARGUMENT_ERRORS[case]
    with pytest.raises(kind, match=None) as raised:
        call()
    assert text in str(raised.value)


@pytest.mark.parametrize("data_set", DATA_SETS)
def test_table_equals_the_command_line(data_set):
    for element in ("Fe", "U"):
        points = vortela.table(element, data_set)
        rows = cli_rows("table", element, "--data-set", data_set)
        assert points.dtype.names == ("energy_eV", "wavelength_A", "fp", "fpp")
        assert len(points) == len(rows)
        for column, field in enumerate(points.dtype.names, start=1):
            assert same_float32(points[field], [row[column] for row in rows]), field


def test_edges_equal_the_command_line():
    for element in ("H", "Fe", "Se", "U"):
        row = cli_rows("edges", element)[0]
        known = {name: float(text) for name, text in zip(("K", "L1", "L2", "L3", "M1", "M2"),
                                                         row[1:]) if float(text) > 0}
        edges = vortela.edges(element)
        assert list(edges) == list(known), element
        assert same_float32(list(edges.values()), list(map(str, known.values()))), element
    assert list(vortela.edges("H")) == ["K"]


PLANS = {
    "Se with the defaults": ("Se", {}, []),
    "Se, two sites in 250 residues": ("se", dict(sites=2, residues=250),
                                      ["--sites", "2", "--residues", "250"]),
    "U at L3 in 5000 atoms": (92, dict(edge="L3", atoms=5000), ["--edge", "L3", "--atoms", "5000"]),
    "Fe in Henke, narrow remotes": ("Fe", dict(data_set="henke", low_remote=-100.5,
                                               high_remote=300),
                                    ["--data-set", "henke", "--low-remote", "-100.5",
                                     "--high-remote", "300"]),
    "Br in Cromer-Liberman": ("Br", dict(data_set="cromer-liberman"),
                              ["--data-set", "cromer-liberman"]),
}


@pytest.mark.parametrize("case", PLANS)
def test_plan_equals_the_command_line(case):
    element, keywords, options = PLANS[case]
    result = run_cli("plan", element, *options, "--format", "json")
    assert result.returncode == 0, result.stderr
    expected = json.loads(result.stdout)
    plan = vortela.plan(element, **keywords)
    assert isinstance(plan, vortela.Plan) and isinstance(plan, list)
    assert (plan.element, plan.edge, plan.data_set) == (
        expected["element"], expected["edge"], expected["data_set"])
    assert np.float32(plan.edge_eV) == np.float32(expected["edge_eV"])
    assert plan.notes == expected["notes"]
    assert len(plan) == len(expected["wavelengths"]) == 4
    for row, wanted in zip(plan, expected["wavelengths"]):
        # The same values in the same order; the keys of the two are each their own.
        mine, theirs = list(row.values()), list(wanted.values())
        assert mine[0] == theirs[0]
        assert (mine[-1] is None) == (theirs[-1] is None)
        numbers = [(a, b) for a, b in zip(mine[1:], theirs[1:]) if a is not None]
        assert same_float32([a for a, _ in numbers], [str(b) for _, b in numbers]), mine[0]
    assert [row["wavelength"] for row in plan] == ["Peak", "Inflection", "Low remote",
                                                   "High remote"]
    assert plan[1]["dispersive_percent"] is None


def test_elements_by_symbol_in_any_case_or_number():
    expected = vortela.factors("Se", [12658, 13000])
    for element in ("se", "SE", "sE", 34, np.int64(34), np.uint8(34)):
        assert np.array_equal(vortela.factors(element, [12658, 13000]), expected), element


def test_results_stay_their_own_while_later_calls_reuse_memory():
    energies = np.linspace(7000, 9000, 1000)
    fp, fpp = vortela.factors("Fe", energies)
    expected_fp, expected_fpp = fp.copy(), fpp.copy()
    kept_fpp = vortela.factors("Cu", energies)[1]  # its f' dropped at once
    expected_kept = kept_fpp.copy()
    for element, size in (("Se", 1000), ("U", 1000), ("Se", 600), ("Fe", 2000), ("Se", 0)):
        answer = vortela.factors(element, np.linspace(18000, 20000, size))
        assert [a.shape for a in answer] == [(size,), (size,)]
        del answer  # its memory goes back for the next call
    fp[:] = -1  # f' and f'' of one call share nothing a write could reach
    assert (fpp == expected_fpp).all() and (fp == -1).all() and not (expected_fp == -1).any()
    assert (kept_fpp == expected_kept).all()
    assert fpp.flags.writeable and fpp.flags.c_contiguous


def test_data_sets_are_the_command_lines():
    help_text = run_cli("--help").stdout
    listed = next(line for line in help_text.splitlines() if "|" in line and "sasaki" in line)
    assert list(vortela.data_sets()) == listed.split()[-1].split("|")
    assert vortela.data_sets()["sasaki"] == "Sasaki"
    assert list(vortela.data_sets())[0] == "sasaki"  # the default, as everywhere


def test_data_folder_is_chosen_as_the_command_line_chooses_it(tmp_path, monkeypatch):
    expected = vortela.factors("Fe", 8000)
    empty = tmp_path / "empty"
    empty.mkdir()
    # data_dir= before VORTELA_DATA_DIR, as a text or a path; the variable read at each call.
    monkeypatch.setenv("VORTELA_DATA_DIR", str(empty))
    assert vortela.factors("Fe", 8000, data_dir=DATA_DIR) == expected
    assert vortela.factors("Fe", 8000, data_dir=str(DATA_DIR)) == expected
    with pytest.raises(FileNotFoundError, match=f"^{empty}/sasaki.an: No such file"):
        vortela.factors("Fe", 8000)
    # Without either: the working folder when it holds the files, else the installed folder.
    monkeypatch.delenv("VORTELA_DATA_DIR")
    monkeypatch.chdir(DATA_DIR)
    assert vortela.factors("Fe", 8000) == expected
    monkeypatch.chdir(empty)
    with pytest.raises(FileNotFoundError, match="^wedges.txt: no such file in the working "):
        vortela.edges("Fe")


def test_documentation_and_type_stub_agree_with_the_module():
    stub = ast.parse((Path(vortela.__file__).parent / "vortela.pyi").read_text())
    stubbed = {node.name: node for node in stub.body if isinstance(node, ast.FunctionDef)}
    for name in ("data_sets", "factors", "table", "edges", "plan", "scan", "plot", "figure_data"):
        function = getattr(vortela, name)
        assert function.__doc__ and len(function.__doc__.split()) > 10, name
        signature = inspect.signature(function)
        stub_args = stubbed[name].args
        names = [a.arg for a in stub_args.args + stub_args.kwonlyargs]
        assert names == list(signature.parameters), name
        defaults = [ast.literal_eval(d) for d in stub_args.defaults] + [
            ast.literal_eval(d) for d in stub_args.kw_defaults]
        assert defaults == [p.default for p in signature.parameters.values()
                            if p.default is not inspect.Parameter.empty], name
    assert "vortela-cli" in vortela.__doc__


def test_a_changed_data_file_is_read_again(data_folder):
    path = data_folder / "sasaki.an"
    path.unlink()
    before = factor_file([("FE", [(5000, -1, 1), (6000, -2, 2), (7000, -3, 3)])])
    after = factor_file([("FE", [(5000, -4, 4), (6000, -5, 5), (7000, -6, 6)])])
    path.write_bytes(before)
    assert vortela.factors("Fe", 6000, data_dir=data_folder) == (-2.0, 2.0)
    # Rewritten in place, the same size: only its time tells (set apart from the first
    # write's, which may fall in the same tick of the file system's clock).
    path.write_bytes(after)
    os.utime(path, ns=(1, 1))
    assert vortela.factors("Fe", 6000, data_dir=data_folder) == (-5.0, 5.0)
    # Replaced by another file, as the build replaces it.
    replacement = data_folder / "new.an"
    replacement.write_bytes(before)
    replacement.replace(path)
    assert vortela.factors("Fe", [6000], data_dir=data_folder)[0].tolist() == [-2.0]
    path.unlink()
    with pytest.raises(FileNotFoundError, match="sasaki.an: No such file"):
        vortela.factors("Fe", 6000, data_dir=data_folder)


def iron_file(scale):
    """A factor file of one record, Fe, whose f'' at 6000 eV is 2 * scale."""
    return factor_file([("FE", [(5000, -scale, scale), (6000, -2 * scale, 2 * scale),
                                (7000, -3 * scale, 3 * scale)])])


def iron_folder(folder, scale):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "sasaki.an").write_bytes(iron_file(scale))
    return folder


def rewrite_through_hard_link(root):
    data = iron_folder(root / "data", 1)
    os.link(data / "sasaki.an", root / "elsewhere.an")
    return data, lambda: ((root / "elsewhere.an").write_bytes(iron_file(10)),
                          os.utime(root / "elsewhere.an", ns=(1, 1)))


def swap_data_folder(root):
    data = iron_folder(root / "data", 1)
    return data, lambda: (data.rename(root / "old"), iron_folder(data, 10))


def swap_folder_above(root):
    data = iron_folder(root / "top" / "data", 1)
    return data, lambda: ((root / "top").rename(root / "old"), iron_folder(data, 10))


def repoint_link_on_the_way(root):
    iron_folder(root / "v1" / "data", 1)
    iron_folder(root / "v2" / "data", 10)
    (root / "current").symlink_to("v1")

    def repoint():
        (root / "next").symlink_to("v2")
        (root / "next").replace(root / "current")
    return root / "current" / "data", repoint


def swap_folder_a_link_leads_into(root):
    iron_folder(root / "store" / "v1" / "data", 1)
    (root / "current").symlink_to(Path("store") / "v1")

    def swap():
        (root / "store").rename(root / "old")
        iron_folder(root / "store" / "v1" / "data", 10)
    return root / "current" / "data", swap


# Each way of changing what a path leads to after a call has read it: the module keeps a file's
# stamp between calls while the kernel reports no change, so each must be reported.
@pytest.mark.parametrize("change", [rewrite_through_hard_link, swap_data_folder,
                                    swap_folder_above, repoint_link_on_the_way,
                                    swap_folder_a_link_leads_into])
def test_a_change_anywhere_on_the_data_files_path_is_seen(tmp_path, change):
    folder, make_change = change(tmp_path)
    assert vortela.factors("Fe", 6000, data_dir=folder) == (-2.0, 2.0)
    make_change()
    assert vortela.factors("Fe", 6000, data_dir=folder) == (-20.0, 20.0)


def test_a_change_lost_in_a_flood_of_news_is_still_seen(tmp_path):
    folder = iron_folder(tmp_path / "data", 1)
    assert vortela.factors("Fe", 6000, data_dir=folder) == (-2.0, 2.0)
    # Each write is two pieces of news (modified, closed): more than the kernel keeps queued
    # (16384 by default), so the data file's own news is lost and only the overflow is told.
    limit = Path("/proc/sys/fs/inotify/max_queued_events")
    queued = int(limit.read_text()) if limit.exists() else 16384
    for _ in range(queued // 2 + 1000):
        (folder / "other").write_bytes(b"x")
    (folder / "sasaki.an").write_bytes(iron_file(10))
    os.utime(folder / "sasaki.an", ns=(1, 1))
    assert vortela.factors("Fe", 6000, data_dir=folder) == (-20.0, 20.0)


def test_a_relative_data_folder_is_read_from_the_working_folder_of_each_call(tmp_path,
                                                                            monkeypatch):
    iron_folder(tmp_path / "one" / "data", 1)
    iron_folder(tmp_path / "two" / "data", 10)
    monkeypatch.chdir(tmp_path / "one")
    assert vortela.factors("Fe", 6000, data_dir="data") == (-2.0, 2.0)
    monkeypatch.chdir(tmp_path / "two")
    assert vortela.factors("Fe", 6000, data_dir="data") == (-20.0, 20.0)


def test_a_forked_child_leaves_its_parent_the_news_of_a_change(tmp_path):
    folder = iron_folder(tmp_path / "data", 1)
    assert vortela.factors("Fe", 6000, data_dir=folder) == (-2.0, 2.0)
    child = os.fork()
    if child == 0:
        code = 1
        try:
            (folder / "sasaki.an").write_bytes(iron_file(10))
            os.utime(folder / "sasaki.an", ns=(1, 1))
            code = 0 if vortela.factors("Fe", 6000, data_dir=folder) == (-20.0, 20.0) else 2
        finally:
            os._exit(code)
    _, status = os.waitpid(child, 0)
    assert os.waitstatus_to_exitcode(status) == 0
    assert vortela.factors("Fe", 6000, data_dir=folder) == (-20.0, 20.0)


# The measured scans the command line's scan tests read (VORTELA_XDI_DIR, beside the checkout).
XDI = Path(os.environ.get("VORTELA_XDI_DIR",
                          Path(__file__).resolve().parents[3] / "shared" / "data" / "xdi")) / "data"
ZN = XDI / "zn_znse_rt.xdi"
CU = XDI / "cu_metal_rt.xdi"
SCAN_ARRAYS = ("energy_eV", "wavelength_A", "fpp", "fp", "fpp_table", "fp_table", "fpp_sigma",
               "fp_sigma")


def fluorescence_scan(folder):
    """zn_znse_rt.xdi with two fluorescence columns, ifluor and if2, that sum to i0 times its
    absorption (raised to stay positive); with itrans beside them the signal is not settled."""
    lines = ZN.read_text().splitlines()
    header = [line for line in lines if line.startswith("#")]
    points = np.array([line.split() for line in lines if line.strip() and line[0] != "#"],
                      dtype=float)
    i0, itrans = points[:, 2], points[:, 3]
    mu = np.log(i0 / itrans)
    fluorescence = i0 * (mu - mu.min() + 0.1)
    at = header.index(next(line for line in header if line.startswith("# Column.4:"))) + 1
    header[at:at] = ["# Column.5: ifluor", "# Column.6: if2"]
    columns = np.column_stack([points, 0.25 * fluorescence, 0.75 * fluorescence])
    path = folder / "zn_fluorescence.xdi"
    path.write_text("\n".join(header + [" ".join(map(repr, row.tolist())) for row in columns])
                    + "\n")
    return path


def scan_without(folder, field="Element.edge"):
    """zn_znse_rt.xdi without a header field (its edge unless named), which the reader warns
    of, as zn_no_field.xdi in folder."""
    path = folder / "zn_no_field.xdi"
    path.write_text("".join(line for line in ZN.read_text().splitlines(keepends=True)
                            if not line.startswith(f"# {field}:")))
    return path


# name: (the scan file, or a function making it in a folder; the module's keywords; the
# command line's options for the same scan).
SCANS = {
    "Zn in ZnSe, all from its header": (ZN, {}, []),
    "Zn by atomic number in Henke, columns by number and name": (
        ZN, dict(element=30, edge="k", i0=3, itrans="ITRANS", data_set="henke"),
        ["--element", "30", "--edge", "k", "--i0", "3", "--itrans", "ITRANS",
         "--data-set", "henke"]),
    "Cu from its mutrans column": (CU, dict(mu="mutrans"), ["--mu", "mutrans"]),
    "Cu as ln(i0/itrans), in Sasaki": (CU, dict(i0="i0", itrans=3, data_set="sasaki"),
                                       ["--i0", "i0", "--itrans", "3", "--data-set", "sasaki"]),
    "fluorescence summed from a list": (fluorescence_scan, dict(i0="i0", ifluor=["IFLUOR", 6]),
                                        ["--i0", "i0", "--ifluor", "IFLUOR,6"]),
    "fluorescence summed from a text": (fluorescence_scan, dict(i0=3, ifluor="5,if2"),
                                        ["--i0", "3", "--ifluor", "5,if2"]),
    "fluorescence from one column": (fluorescence_scan, dict(ifluor="ifluor"),
                                     ["--ifluor", "ifluor"]),
    "the edge the file does not name": (scan_without, dict(edge="K"), ["--edge", "K"]),
    "Zn over the fit's ranges given": (
        ZN, dict(pre_edge=(-60, -20), post_edge=[20.5, 60]),
        ["--pre-edge", "-60:-20", "--post-edge", "20.5:60"]),
}


@pytest.mark.parametrize("case", SCANS)
def test_scan_equals_the_command_line(case, tmp_path):
    source, keywords, options = SCANS[case]
    path = source if isinstance(source, Path) else source(tmp_path)
    result = vortela.scan(path, **keywords)
    rows = cli_rows("scan", path, *options)
    assert len(rows) > 20
    for column, name in enumerate(SCAN_ARRAYS):
        values = result[name]
        assert isinstance(values, np.ndarray) and values.dtype == np.float64, name
        assert same_float32(values, [row[column] for row in rows]), name
    answer = run_cli("scan", path, *options, "--format", "json")
    expected = json.loads(answer.stdout)
    summary, fit = result["summary"], expected["fit"]
    assert {key: summary[key] for key in ("file", "element", "edge", "data_set", "signal")} == {
        key: expected[key] for key in ("file", "element", "edge", "data_set", "signal")}
    figures = {"edge_eV": expected["edge_eV"], "scale": fit["scale"], "offset": fit["offset"],
               "slope_per_eV": fit["slope_per_eV"], "rms_residual": fit["rms_residual"],
               "below_eV": tuple(fit["below_eV"]), "above_eV": tuple(fit["above_eV"]),
               "below_points": fit["below_points"], "above_points": fit["above_points"],
               "peak_eV": expected["peak"]["energy_eV"], "peak_fpp": expected["peak"]["fpp"],
               "inflection_eV": expected["inflection"]["energy_eV"],
               "inflection_fp": expected["inflection"]["fp"],
               "peak_fpp_sigma": expected["peak"]["fpp_sigma"],
               "inflection_fp_sigma": expected["inflection"]["fp_sigma"],
               "slope_fitted": fit["slope_fitted"], "scale_sigma": fit["scale_sigma"]}
    for key, value in figures.items():
        assert np.array_equal(np.float32(summary[key]), np.float32(value)), key
    assert result["warnings"] == expected["warnings"]
    # The summary's peak and inflection are points of the arrays.
    assert summary["peak_fpp"] == result["fpp"][result["energy_eV"] == summary["peak_eV"]][0]
    assert summary["inflection_fp"] == result["fp"][
        result["energy_eV"] == summary["inflection_eV"]][0]


def test_scan_keeps_the_readers_warnings(tmp_path):
    result = vortela.scan(scan_without(tmp_path), edge="K")
    assert result["warnings"] == ["zn_no_field.xdi: no Element.edge field"]
    assert result["summary"]["edge"] == "K"
    # Without it, the one edge of Zn the scan reaches across.
    assert vortela.scan(scan_without(tmp_path))["summary"]["edge"] == "K"


def test_scan_takes_paths_and_the_data_folder():
    by_text = vortela.scan(str(ZN), data_dir=str(DATA_DIR))
    by_path = vortela.scan(ZN, data_dir=DATA_DIR)
    for name in SCAN_ARRAYS:
        assert np.array_equal(by_text[name], by_path[name]), name
    assert by_text["summary"] == by_path["summary"]


RAW = Path(__file__).resolve().parents[1] / "scan" / "fixtures" / "se_crystal_raw.txt"


def zn_with_lines(folder, name, extra_header=b"", monitor=False):
    """zn_znse_rt.xdi as bytes, with extra_header after its user comment and, with monitor, a
    fifth column i0b, i0 drifting by 0.1 % over the scan."""
    lines = ZN.read_bytes().splitlines(keepends=True)
    out = []
    for line in lines:
        if monitor and line.startswith(b"# Column.4:"):
            out += [line, b"# Column.5: i0b\n"]
        elif line.startswith(b"#---"):
            out += [extra_header, line]
        elif monitor and line.strip() and not line.startswith(b"#"):
            values = line.split()
            i0b = float(values[2]) * (1 + 1e-6 * (float(values[0]) - 9000))
            out.append(b" ".join(values + [repr(i0b).encode()]) + b"\n")
        else:
            out.append(line)
    path = folder / name
    path.write_bytes(b"".join(out))
    return path


# name: (the scan file, made in a folder; the module's keywords; the command line's options).
READER_CASES = {
    "raw counts with no option": (lambda d: RAW, dict(element="Se"), ["--element", "Se"]),
    "a monitor named alone": (lambda d: zn_with_lines(d, "zn_i0b.xdi", monitor=True),
                              dict(i0="i0b"), ["--i0", "i0b"]),
    "a Latin-1 byte in the header": (
        lambda d: zn_with_lines(d, "zn_latin1.xdi", b"# Sample.note: 20 \xb0C\n"), {}, []),
}


@pytest.mark.parametrize("case", READER_CASES)
def test_scan_reads_what_the_command_line_reads(case, tmp_path):
    make, keywords, options = READER_CASES[case]
    path = make(tmp_path)
    result = vortela.scan(path, **keywords)
    answer = run_cli("scan", path, *options, "--format", "json")
    assert answer.returncode == 0, answer.stderr
    expected = json.loads(answer.stdout)
    assert result["summary"]["signal"] == expected["signal"]
    assert result["warnings"] == expected["warnings"]
    assert same_float32(result["fpp"], [point["fpp"] for point in expected["points"]])
    for output in ("efs", "csv", "text", "json"):
        assert vortela.scan(path, **keywords, format=output) == run_cli(
            "scan", path, *options, "--format", output).stdout, output
    if "i0" in keywords:
        assert result["summary"]["signal"] == "ln(i0b/itrans)"
    if "Latin-1" in case:
        assert any("read as Latin-1" in warning for warning in result["warnings"])


def test_plans_for_phasing_programs_equal_the_command_line():
    for output in ("shelx", "phenix", "csv"):
        assert vortela.plan("Se", format=output) == run_cli(
            "plan", "Se", "--format", output).stdout
        assert vortela.plan("Zn", scan=ZN, format=output) == run_cli(
            "plan", "Zn", "--scan", ZN, "--format", output).stdout
    assert vortela.plan("Se", format="shelx").splitlines()[2].startswith("DISP $Se ")
    with pytest.raises(ValueError, match='format: "efs" is not a format'):
        vortela.plan("Se", format="efs")


def test_a_nul_in_a_path_is_refused():
    with pytest.raises(ValueError, match="path: a file name cannot hold a NUL character"):
        vortela.scan(str(ZN) + "\0.txt")
    with pytest.raises(ValueError, match="scan: a file name cannot hold a NUL character"):
        vortela.plan("Zn", scan=str(ZN) + "\0")


def test_a_file_name_that_is_not_utf8_is_read_and_named(tmp_path):
    name = os.fsdecode(b"zn_caf\xe9.xdi")  # a Latin-1 name, as the system hands it to Python
    (tmp_path / name).write_bytes(ZN.read_bytes())
    result = vortela.scan(tmp_path / name)
    assert result["summary"]["file"] == name
    assert name in vortela.scan(tmp_path / name, format="text").splitlines()[0]
    missing = os.fsdecode(b"none\xe9.xdi")
    with pytest.raises(FileNotFoundError) as raised:
        vortela.scan(tmp_path / missing)
    assert str(raised.value).startswith(missing + ": ")


def test_a_long_reading_answers_ctrl_c(tmp_path):
    """SIGINT during the reading of a long scan raises KeyboardInterrupt; were it not heard, the
    last line's value would stop the reading with an OSError instead."""
    path = tmp_path / "long.txt"
    rows = "".join(f"{12000 + k * 1e-4:.4f} {k}\n" for k in range(3_000_000))
    path.write_text("# energy signal\n" + rows + "12400 nan\n")
    timer = threading.Timer(0.05, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            vortela.scan(path, element="Se")
    finally:
        timer.cancel()


# name: (the module's keywords, the command line's options, for plan Zn with the ZnSe scan).
SCAN_PLANS = {
    "Zn with the defaults": ({}, []),
    "Zn in Sasaki, two sites, near remotes": (
        dict(data_set="sasaki", sites=2, residues=300, low_remote=-80, high_remote=150),
        ["--data-set", "sasaki", "--sites", "2", "--residues", "300", "--low-remote", "-80",
         "--high-remote", "150"]),
    "Zn with a remote beyond the scan, columns named": (
        dict(edge="K", high_remote=2000, i0="i0", itrans="itrans"),
        ["--edge", "K", "--high-remote", "2000", "--i0", "i0", "--itrans", "itrans"]),
}


@pytest.mark.parametrize("case", SCAN_PLANS)
def test_plan_from_a_scan_equals_the_command_line(case):
    keywords, options = SCAN_PLANS[case]
    plan = vortela.plan("zn", scan=ZN, **keywords)
    rows = cli_rows("plan", "Zn", "--scan", ZN, *options)
    assert [f"{row['wavelength']} ({row['source']})" for row in plan] == [row[0] for row in rows]
    assert {row["source"] for row in plan} <= {"from scan", "from table"}
    keys = ("energy_eV", "wavelength_A", "fp", "fpp", "spacing_eV", "bijvoet_percent",
            "dispersive_percent")
    # The ratios' uncertainties follow in two last columns.
    keys += ("bijvoet_percent_sigma", "dispersive_percent_sigma")
    for row, texts in zip(plan, rows):
        assert [f"{row[key]:.{decimals}f}" if row[key] is not None else ""
                for key, decimals in zip(keys, (1, 5, 3, 3, 1, 2, 2, 2, 2))] == texts[1:], texts[0]
    answer = run_cli("plan", "Zn", "--scan", ZN, *options, "--format", "json")
    expected = json.loads(answer.stdout)
    assert plan.notes == expected["notes"]
    assert any(ZN.name in note for note in plan.notes)
    assert (plan.element, plan.edge, plan.data_set) == (
        expected["element"], expected["edge"], expected["data_set"])


BAD = XDI.parent / "baddata" / "bad_15.xdi"  # a point whose value is "nan"


# name: (the module's call on a folder for files it writes, the exception, the command line's
# arguments; "{dir}" stands for that folder, "{zn}" and "{cu}" for the scans).
SCAN_ERRORS = {
    "element the data set lacks": (
        lambda d: vortela.scan(ZN, element="H", data_set="brennan-cowan"), LookupError,
        ["scan", "{zn}", "--element", "H", "--data-set", "brennan-cowan"]),
    "edge with no known energy": (
        lambda d: vortela.scan(ZN, element="H", edge="L3"), LookupError,
        ["scan", "{zn}", "--element", "H", "--edge", "L3"]),
    "plan from a scan, the set lacking the element": (
        lambda d: vortela.plan("H", scan=scan_without(d, "Element.symbol"),
                               data_set="brennan-cowan", i0=3, itrans=4), LookupError,
        ["plan", "H", "--scan", "{dir}/zn_no_field.xdi", "--data-set", "brennan-cowan",
         "--i0", "3", "--itrans", "4"]),
    "scan not across its edge": (
        lambda d: vortela.scan(ZN, edge="L3"), ValueError, ["scan", "{zn}", "--edge", "L3"]),
    "columns that do not settle the signal": (
        lambda d: vortela.scan(fluorescence_scan(d)), ValueError,
        ["scan", "{dir}/zn_fluorescence.xdi"]),
    "column the scan lacks": (
        lambda d: vortela.scan(ZN, i0="i0", ifluor=[7]), ValueError,
        ["scan", "{zn}", "--i0", "i0", "--ifluor", "7"]),
    "plan from another element's scan": (
        lambda d: vortela.plan("Cu", scan=ZN), ValueError, ["plan", "Cu", "--scan", "{zn}"]),
    "scan file missing": (
        lambda d: vortela.scan(d / "none.xdi"), FileNotFoundError, ["scan", "{dir}/none.xdi"]),
    "scan with a point not a number": (
        lambda d: vortela.scan(BAD), OSError, ["scan", str(BAD)]),
}


@pytest.mark.parametrize("case", SCAN_ERRORS)
def test_scan_errors_say_what_the_command_line_says(case, tmp_path):
    call, kind, arguments = SCAN_ERRORS[case]
    with pytest.raises(kind) as raised:
        call(tmp_path)
    named = {"{dir}": str(tmp_path), "{zn}": str(ZN), "{cu}": str(CU)}
    for place, text in named.items():
        arguments = [a.replace(place, text) for a in arguments]
    # The command line writes the reader's warnings before the error, on lines of their own.
    assert str(raised.value) == cli_error(*arguments).splitlines()[-1]
    assert kind is not OSError or raised.value.errno is not None


# Arguments only the module checks: name: (call, exception, text it holds).
SCAN_ARGUMENT_ERRORS = {
    "itrans and ifluor": (lambda: vortela.scan(ZN, itrans=4, ifluor=[5]), ValueError,
                          "itrans and ifluor are two signals"),
    "mu with i0": (lambda: vortela.scan(CU, mu="mutrans", i0=2), ValueError,
                   "mu is the signal itself"),
    "empty column": (lambda: vortela.scan(ZN, i0=""), ValueError,
                     "i0 needs a column's name or number"),
    "column as a float": (lambda: vortela.scan(ZN, itrans=4.0), TypeError, "1-based number"),
    "ifluor with an empty entry": (lambda: vortela.scan(ZN, ifluor="4,,5"), ValueError,
                                   'ifluor: "4,,5" should list columns separated by commas'),
    "ifluor an empty list": (lambda: vortela.scan(ZN, ifluor=[]), ValueError,
                             "ifluor needs at least one column"),
    "no element": (lambda: vortela.scan(ZN, element="Xx"), ValueError,
                   'element: "Xx" is not an element'),
    "edge the scan does not take": (lambda: vortela.scan(ZN, edge="M1"), ValueError,
                                    "is not an edge: use K, L1, L2 or L3"),
    "no data set": (lambda: vortela.scan(ZN, data_set="chantlerr"), ValueError,
                    "is not a data set"),
    "path not a path": (lambda: vortela.scan(3), TypeError, "int"),
    "columns for a plan without a scan": (lambda: vortela.plan("Zn", i0=3), ValueError,
                                          "plan takes them with scan="),
}


@pytest.mark.parametrize("case", SCAN_ARGUMENT_ERRORS)
def test_scan_arguments_the_module_refuses(case):
    call, kind, text = SCAN_ARGUMENT_ERRORS[case]
    with pytest.raises(kind) as raised:
        call()
    assert text in str(raised.value)
