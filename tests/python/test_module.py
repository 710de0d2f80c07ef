"""The `vortela` module against vortela-cli: the same values, tables, edges, plans and error
texts from the same data files, and the module's own handling of its arguments."""

import ast
import inspect
import json
import os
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
    "Fe around its K edge": ("Fe", [7000, 7100, 7111.9, 7112, 7112.1, 7120, 7500]),
    "Se peak and inflection": ("se", [12600, 12650, 12655.5, 12658, 12659.2, 12660, 12700]),
    "U's L3 edge by atomic number": (92, [17100, 17160, 17166, 17166.5, 17200, 20000]),
    "Cu over the range": ("CU", [4500, 9000, 15000, 25000, 29999]),
}


def energies_for(element, named, data_set):
    points = vortela.table(element, data_set)["energy_eV"]
    inside = points[(points > 4500) & (points < 29000)]
    middles = (inside[:-1] + inside[1:]) / 2
    rng = np.random.default_rng(len(named))
    return np.concatenate([named, middles[::7], rng.uniform(4500, 29000, 25)])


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
    for name in ("data_sets", "factors", "table", "edges", "plan"):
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
