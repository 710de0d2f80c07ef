"""Paper figures (plot --style paper) from vortela-cli and the module: the files parse, their
curves are the tabulated points mapped exactly (with a table's jump at an edge drawn as a vertical
step), their texts name the axes and curves, the
legend covers no curve, and the PNG has the size asked."""

import os
import re
import struct
import subprocess
import xml.etree.ElementTree as ElementTree
import zlib
from pathlib import Path

import pytest

import vortela
from conftest import DATA_DIR, cli_error, run_cli

SVG = "{http://www.w3.org/2000/svg}"
PRIME, DOUBLE_PRIME = "\u2032", "\u2033"
XDI = Path(os.environ.get("VORTELA_XDI_DIR",
                          Path(__file__).resolve().parents[3] / "shared" / "data" / "xdi")) / "data"

# name: (elements, data sets, energy range, extra options)
FIGURES = {
    "Se K from two data sets": (["Se"], ["sasaki", "henke"], (12400, 12900), []),
    "Fe and Cu with a wavelength axis": (["Fe", "Cu"], ["sasaki"], (6000, 10000),
                                         ["--wavelength-axis"]),
}


def plot(tmp_path, name, elements, data_sets, energy_range, extra):
    out = tmp_path / name
    result = run_cli("plot", *elements, "--style", "paper", "--data-set", ",".join(data_sets),
                     "--energy-range", f"{energy_range[0]}:{energy_range[1]}", *extra,
                     "--out", out, data=DATA_DIR)
    assert result.returncode == 0, result.stderr
    return out


def figure_of(elements, data_sets, energy_range, extra):
    return vortela.figure_data(elements, data_set=data_sets, energy_range=energy_range,
                               wavelength_axis="--wavelength-axis" in extra, data_dir=DATA_DIR)


def with_steps(points, curve):
    """The table's points with the curve's step vertices put in, each checked: a pair at one
    energy between the points either side, the first with the value below, the second with the
    value above; or, where the edge falls on the point above, the first alone at its energy."""
    drawn = list(zip(curve["energy_eV"], curve["value"]))
    steps = curve["step_vertices"]
    assert len(drawn) == len(points) + len(steps)
    vertices, taken, index = [], 0, 0
    while index < len(drawn):
        if index not in steps:
            vertices.append(points[taken])
            taken, index = taken + 1, index + 1
            continue
        (below_energy, below), (above_energy, above) = points[taken - 1], points[taken]
        energy, value = drawn[index]
        assert below_energy < energy <= above_energy and value == below
        vertices.append(drawn[index])
        if index + 1 in steps:
            assert drawn[index + 1] == (energy, above) and energy < above_energy
            vertices.append(drawn[index + 1])
            index += 1
        else:
            assert energy == above_energy
        index += 1
    return vertices


def expected_curves(figure, elements, data_sets):
    """Each curve's vertices as the table gives them, mapped onto the frame, in drawing order."""
    left, top, right, bottom = figure["frame"]
    low, high = figure["energy_range_eV"]
    bottom_value, top_value = figure["factor_range"]
    curves = []
    for data_set in data_sets:
        for element in elements:
            rows = vortela.table(element, data_set, data_dir=DATA_DIR)
            rows = rows[(rows["energy_eV"] >= low) & (rows["energy_eV"] <= high)]
            for factor in ("fp", "fpp"):
                vertices = with_steps(list(zip(rows["energy_eV"], rows[factor])),
                                      figure["curves"][len(curves)])
                curves.append([(left + (energy - low) / (high - low) * (right - left),
                                bottom - (value - bottom_value) / (top_value - bottom_value) * (bottom - top))
                               for energy, value in vertices])
    return curves


def assert_same_points(drawn, expected):
    assert len(drawn) == len(expected)
    for (x, y), (ex, ey) in zip(drawn, expected):
        assert abs(x - ex) <= 0.01 and abs(y - ey) <= 0.01, ((x, y), (ex, ey))


def svg_paths(root, group):
    (found,) = [g for g in root.iter(SVG + "g") if g.get("id") == group]
    return [[tuple(map(float, point.split(","))) for point in re.findall(r"[-\d.]+,[-\d.]+", path.get("d"))]
            for path in found.iter(SVG + "path")]


def segments_meet_box(points, box):
    """Whether a polyline has a point inside or on the box (Liang and Barsky's clipping)."""
    left, top, right, bottom = box
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        enter, leave, dx, dy = 0.0, 1.0, x2 - x1, y2 - y1
        for p, q in ((-dx, x1 - left), (dx, right - x1), (-dy, y1 - top), (dy, bottom - y1)):
            if p == 0:
                if q < 0:
                    break
                continue
            t = q / p
            enter, leave = (max(enter, t), leave) if p < 0 else (enter, min(leave, t))
            if enter > leave:
                break
        else:
            return True
    return False


def axis_and_legend_texts(elements, data_sets, extra):
    texts = {"Energy (keV)",
             f"f{PRIME}, f{DOUBLE_PRIME} (electrons)"}
    names = {"sasaki": "Sasaki", "henke": "Henke"}
    for data_set in data_sets:
        for element in elements:
            texts |= {f"{element} ({names[data_set]}) f{PRIME}",
                      f"{element} ({names[data_set]}) f{DOUBLE_PRIME}", f"{element} K"}
    if "--wavelength-axis" in extra:
        texts.add("Wavelength (\u00c5)")
    return texts


@pytest.mark.parametrize("name", FIGURES)
def test_svg_draws_the_tabulated_points_with_axes_and_a_clear_legend(tmp_path, name):
    elements, data_sets, energy_range, extra = FIGURES[name]
    root = ElementTree.parse(plot(tmp_path, "figure.svg", *FIGURES[name])).getroot()
    figure = figure_of(elements, data_sets, energy_range, extra)

    curves = svg_paths(root, "curves")
    expected = expected_curves(figure, elements, data_sets)
    assert len(curves) == len(expected)
    for drawn, points in zip(curves, expected):
        assert_same_points(drawn, points)

    texts = {text.text for text in root.iter(SVG + "text")}
    assert axis_and_legend_texts(elements, data_sets, extra) <= texts

    (legend,) = [g for g in root.iter(SVG + "g") if g.get("id") == "legend"]
    box = legend.find(SVG + "rect")
    left, top = float(box.get("x")), float(box.get("y"))
    box = (left, top, left + float(box.get("width")), top + float(box.get("height")))
    assert not any(segments_meet_box(curve, box) for curve in curves)
    # Inside the frame, where nothing else could take its place.
    frame_left, frame_top, frame_right, frame_bottom = figure["frame"]
    assert frame_left < box[0] and box[2] < frame_right
    assert frame_top < box[1] and box[3] < frame_bottom


def pdf_strokes(path):
    """The stroked polylines of a PDF's pages: each "x y m (x y l)... S" run, in page units."""
    data = path.read_bytes()
    strokes = []
    for stream in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
        try:
            content = zlib.decompress(stream.group(1)).decode("latin-1")
        except zlib.error:
            continue
        points, operands = [], []
        for token in content.split():
            if token in ("m", "l") and len(operands) >= 2:
                points = ([] if token == "m" else points) + [(float(operands[-2]), float(operands[-1]))]
            elif token == "S" and points:
                strokes.append(points)
                points = []
            if re.fullmatch(r"-?[\d.]+", token):
                operands.append(token)
            else:
                operands = []
    return strokes


@pytest.mark.parametrize("name", FIGURES)
def test_pdf_draws_the_same_points_and_texts_with_its_font_embedded(tmp_path, name):
    elements, data_sets, energy_range, extra = FIGURES[name]
    out = plot(tmp_path, "figure.pdf", *FIGURES[name])
    figure = figure_of(elements, data_sets, energy_range, extra)
    strokes = pdf_strokes(out)
    for points in expected_curves(figure, elements, data_sets):
        matches = [stroke for stroke in strokes if len(stroke) == len(points)]
        assert matches, "a curve is missing"
        assert_same_points(min(matches, key=lambda s: abs(s[0][0] - points[0][0]) + abs(s[0][1] - points[0][1])),
                           points)

    text = subprocess.run(["pdftotext", out, "-"], capture_output=True, text=True, check=True).stdout
    for expected in axis_and_legend_texts(elements, data_sets, extra):
        assert expected in text
    fonts = subprocess.run(["pdffonts", out], capture_output=True, text=True, check=True).stdout
    font_rows = fonts.splitlines()[2:]
    assert font_rows and all(" yes " in row for row in font_rows), fonts
    size = subprocess.run(["pdfinfo", out], capture_output=True, text=True, check=True).stdout
    assert "Page size:       340 x 227 pts" in size


def png_size_and_dpi(path):
    data = path.read_bytes()
    width, height = struct.unpack(">II", data[16:24])
    at = data.index(b"pHYs")
    per_metre, _, unit = struct.unpack(">IIB", data[at + 4:at + 13])
    assert unit == 1
    return width, height, per_metre * 0.0254


@pytest.mark.parametrize("size, dpi, inches", [
    ("8.5x6cm", None, (8.5 / 2.54, 6 / 2.54)),
    ("3.5x2.5in", "600", (3.5, 2.5)),
])
def test_png_has_the_size_asked_at_its_resolution(tmp_path, size, dpi, inches):
    out = tmp_path / "figure.png"
    result = run_cli("plot", "Se", "--style", "paper", "--size", size, *(["--dpi", dpi] if dpi else []),
                     "--out", out, data=DATA_DIR)
    assert result.returncode == 0, result.stderr
    width, height, resolution = png_size_and_dpi(out)
    dots = int(dpi or 300)
    assert round(resolution) == dots
    # The size is taken to the whole point (1/72 inch) first, as a PDF page holds it.
    assert abs(width - inches[0] * dots) <= dots / 144 + 1
    assert abs(height - inches[1] * dots) <= dots / 144 + 1


def test_markers_sit_on_every_tabulated_point(tmp_path):
    out = tmp_path / "figure.svg"
    result = run_cli("plot", "Cu", "--style", "paper", "--markers", "--energy-range", "8800:9200",
                     "--out", out, data=DATA_DIR)
    assert result.returncode == 0, result.stderr
    root = ElementTree.parse(out).getroot()
    figure = vortela.figure_data("Cu", energy_range=(8800, 9200), markers=True, data_dir=DATA_DIR)
    points = {point for curve, described in zip(svg_paths(root, "curves"), figure["curves"])
              for k, point in enumerate(curve) if k not in described["step_vertices"]}
    (markers,) = [g for g in root.iter(SVG + "g") if g.get("id") == "markers"]
    centres = {(float(c.get("cx")), float(c.get("cy"))) for c in markers.iter(SVG + "circle")}
    assert centres == points


def test_chantlers_bracket_at_se_k_is_a_vertical_step(tmp_path):
    energy_range = (12600, 12720)
    out = plot(tmp_path, "figure.svg", ["Se"], ["chantler"], energy_range, [])
    figure = vortela.figure_data("Se", data_set="chantler", energy_range=energy_range,
                                 data_dir=DATA_DIR)
    rows = vortela.table("Se", "chantler", data_dir=DATA_DIR)
    below = rows[abs(rows["energy_eV"] - 12655.05) < 0.01][0]
    above = rows[abs(rows["energy_eV"] - 12660.55) < 0.01][0]
    edge = vortela.edges("Se", data_dir=DATA_DIR)["K"]
    assert below["energy_eV"] < edge < above["energy_eV"]
    for curve, path, factor in zip(figure["curves"], svg_paths(ElementTree.parse(out).getroot(), "curves"),
                                   ("fp", "fpp")):
        first, second = curve["step_vertices"]
        assert second == first + 1
        assert list(curve["energy_eV"][first - 1:second + 2]) == pytest.approx(
            [below["energy_eV"], edge, edge, above["energy_eV"]])
        assert list(curve["value"][first - 1:second + 2]) == pytest.approx(
            [below[factor], below[factor], above[factor], above[factor]])
        # Drawn straight up or down: one x, the two sides' heights.
        (x1, y1), (x2, y2) = path[first], path[second]
        assert x1 == x2 and y1 != y2


def test_a_scan_beside_its_element_is_named_and_keeps_the_elements_edge():
    figure = vortela.figure_data("Cu", scan=XDI / "cu_metal_rt.xdi", data_dir=DATA_DIR)
    assert [curve["label"] for curve in figure["curves"]] == [
        f"Cu (Sasaki) f{PRIME}", f"Cu (Sasaki) f{DOUBLE_PRIME}",
        f"Cu (scan: cu_metal_rt.xdi) f{PRIME}", f"Cu (scan: cu_metal_rt.xdi) f{DOUBLE_PRIME}"]
    assert [edge["label"] for edge in figure["edges"]] == ["Cu K"]
    assert figure["curves"][0]["colour"] != figure["curves"][2]["colour"]


def test_window_style_is_the_default_picture(tmp_path):
    default, window = tmp_path / "default.png", tmp_path / "window.png"
    assert run_cli("plot", "Se", "--out", default, data=DATA_DIR).returncode == 0
    assert run_cli("plot", "Se", "--style", "window", "--out", window, data=DATA_DIR).returncode == 0
    assert default.read_bytes() == window.read_bytes()


def test_module_plot_writes_the_command_lines_file(tmp_path):
    module_file, cli_file = tmp_path / "module.svg", tmp_path / "cli.svg"
    vortela.plot(["Fe", "Cu"], module_file, style="paper", energy_range=(6000, 10000),
                 wavelength_axis=True, data_dir=DATA_DIR)
    assert run_cli("plot", "Fe", "Cu", "--style", "paper", "--energy-range", "6000:10000",
                   "--wavelength-axis", "--out", cli_file, data=DATA_DIR).returncode == 0
    assert module_file.read_bytes() == cli_file.read_bytes()


def test_figure_data_describes_the_axes_and_edges():
    figure = vortela.figure_data("Pt", energy_range=(11000, 14000), data_dir=DATA_DIR)
    assert figure["energy_axis"]["title"] == "Energy (keV)" and figure["energy_unit_eV"] == 1000
    assert [edge["label"] for edge in figure["edges"]] == ["Pt L\u2083", "Pt L\u2082", "Pt L\u2081"]
    ticks = figure["energy_axis"]["ticks"]
    assert all(11 <= tick <= 14 for tick in ticks) and len(ticks) >= 3
    low, high = figure["factor_range"]
    for curve in figure["curves"]:
        assert low < curve["value"].min() and curve["value"].max() < high
    assert figure["wavelength_axis"] is None
    zoomed = vortela.figure_data("Fe", energy_range=(7000, 7300), data_dir=DATA_DIR)
    assert zoomed["energy_axis"]["title"] == "Energy (eV)"


@pytest.mark.parametrize("arguments, message", [
    (["--dpi", "300"], "--dpi shapes a paper figure: add --style paper"),
    (["--data-set", "sasaki,henke"], "--data-set: several data sets are overlaid with --style paper"),
    (["--style", "poster"], '--style: "poster" is not a style: use window or paper'),
    (["--style", "paper", "--size", "800x600"],
     '--size: cannot read "800x600" as a paper figure\'s WIDTH\u00d7HEIGHT in cm, mm or in, '
     "e.g. 8.5x6cm or 3.5x2.5in"),
    (["--style", "paper", "--size", "1x1cm"], '--size: "1x1cm" should be from 2 cm to 100 cm a side'),
    (["--style", "paper", "--dpi", "5000"], '--dpi: "5000" is not a resolution from 30 to 2400 dots per inch'),
    (["--style", "paper", "--size", "90x90cm", "--dpi", "600"],
     "--size and --dpi: the PNG would be larger than 8000 pixels a side"),
    (["--style", "paper", "--data-set", "sasaki,nope"], '--data-set: "nope" is not a data set: use'),
    (["--style", "paper", "--data-set", "henke,henke"], '--data-set: "henke,henke" names "henke" twice'),
    (["Cu", "--style", "paper", "--data-set", "sasaki,henke"],
     "--data-set: several data sets overlay one element, without --scan"),
])
def test_refused_figure_options(arguments, message):
    assert cli_error("plot", "Se", *arguments, "--out", "x.png").startswith(message)
