"""What the scenarios share about diagrams: Fe and Cu drawn from the Sasaki data, and the
edge markers."""

import contextlib

import harness

FE, CU = 26, 29
FE_K_EDGE, CU_K_EDGE = 7112.0, 8979.0


def energy_range(*symbols, file="sasaki.an"):
    records = harness.read_factor_file(harness.DATA_DIR / file)
    energies = [p[0] for s in symbols for p in records[s]]
    return min(energies), max(energies)


@contextlib.contextmanager
def fe_and_cu(name):
    """A scenario of its own where Fe then Cu are selected and drawn: (scenario, main)."""
    with harness.Scenario(name) as scenario:
        main = scenario.start_main_window()
        main.select(FE, CU)
        main.draw()
        main.move_away()
        yield scenario, main


def dotted_share(column, colour, window=10):
    """The share of a pixel column's stretches of window pixels that hold colour in some of
    their pixels but not in most: a dotted line gives nearly all, a curve or a circle few."""
    hits = [p == colour for p in column]
    stretches = [sum(hits[i:i + window]) for i in range(0, len(hits) - window + 1, window)]
    return sum(1 for n in stretches if 2 <= n <= window - 2) / len(stretches)


def marker_column(image, colour, first, last):
    """The column from first to last that looks most like a dotted line in colour, and its
    dotted share."""
    def share(x):
        return dotted_share(image.column(x), colour)
    best = max(range(max(first, 0), min(last, image.width - 1) + 1), key=share)
    return best, share(best)


def edge_marker(image, energy, energy_min, energy_max, colour):
    """The dotted marker of an edge, looked for within a pixel of its column."""
    expected = round(harness.energy_column(energy, energy_min, energy_max, image.width))
    return marker_column(image, colour, expected - 1, expected + 1)


def pixel_energy(x, energy_min, energy_max, image_width=1008):
    """The energy of a pixel column of the main diagram."""
    return energy_min + (x - 20) * (energy_max - energy_min) / (image_width - 1 - 20)
