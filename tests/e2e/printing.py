"""The virtual PDF printer that run.sh sets up: its queue and the files it writes."""

import os
import pwd
import re
import shutil
import subprocess
from pathlib import Path

import harness

QUEUE = "VortelaPDF"
CUPS_PDF_CONF = Path("/etc/cups/cups-pdf.conf")


def queue_ready():
    result = subprocess.run(["lpstat", "-d"], capture_output=True, text=True)
    return f"system default destination: {QUEUE}" in result.stdout


def output_folders():
    """Where cups-pdf puts a job of the current user: its "Out" folder (default ~/PDF) and
    the folder for anonymous jobs."""
    settings = {}
    if CUPS_PDF_CONF.exists():
        for line in CUPS_PDF_CONF.read_text().splitlines():
            match = re.match(r"\s*(\w+)\s+(.*\S)", line)
            if match and not line.lstrip().startswith("#"):
                settings[match.group(1)] = match.group(2)
    user = pwd.getpwuid(os.getuid())
    out = settings.get("Out", "/var/spool/cups-pdf/${USER}")
    out = out.replace("${HOME}", user.pw_dir).replace("${USER}", user.pw_name)
    anonymous = settings.get("AnonDirName", "/var/spool/cups-pdf/ANONYMOUS")
    return [Path(out), Path(anonymous)]


def completed_jobs():
    result = subprocess.run(["lpstat", "-W", "completed", "-o", QUEUE], capture_output=True,
                            text=True)
    return set(re.findall(rf"^{QUEUE}-(\d+)\s", result.stdout, re.M))


def pdf_files():
    return {p for folder in output_folders() if folder.is_dir() for p in folder.glob("*.pdf")}


def wait_new_pdf(jobs_before, files_before, timeout=90):
    """The PDF of the next job that completes on the queue."""
    def finished():
        new_jobs = completed_jobs() - jobs_before
        if not new_jobs:
            return None
        job = max(new_jobs, key=int)
        for path in pdf_files() - files_before:
            data = path.read_bytes()
            if f"job_{job}" in path.name and data.startswith(b"%PDF") and \
                    data.rstrip().endswith(b"%%EOF"):
                return path
        return None
    return harness.wait_until(finished, timeout=timeout, interval=0.3,
                              what=f"a finished PDF from the queue {QUEUE}")


def keep(path, name):
    """Moves a printed PDF out of the printer's folder into the build's e2e folder."""
    target = harness.OUTPUT_DIR / name
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.move(str(path), target)
    return target


def page_count(path):
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def rasterise(path, dpi=300):
    prefix = path.parent / f"raster-{path.stem}"
    subprocess.run(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", str(path), str(prefix)],
                   check=True, capture_output=True, timeout=120)
    return harness.Image.load(f"{prefix}.png")


class LandscapePage:
    """A rasterised page read in landscape dots, whether the printer put the landscape page on
    landscape paper or turned it a quarter on portrait paper."""

    def __init__(self, image, turn):
        self.image, self.turn = image, turn
        self.width, self.height = ((image.width, image.height) if turn == 0
                                   else (image.height, image.width))

    def pixel(self, x, y):
        if self.turn == 0:
            return self.image.pixel(x, y)
        if self.turn == 1:  # the landscape top lies along the paper's left edge
            return self.image.pixel(y, self.image.height - 1 - x)
        return self.image.pixel(self.image.width - 1 - y, x)

    def dark_fraction_of_column(self, x, y0, y1):
        return sum(harness.dark(self.pixel(x, y)) for y in range(y0, y1)) / (y1 - y0)

    def dark_fraction_of_row(self, y, x0, x1):
        return sum(harness.dark(self.pixel(x, y)) for x in range(x0, x1)) / (x1 - x0)

    def lines(self, kind, first, last, span):
        """Columns (kind "column") or rows from first to last that are dark along span."""
        fraction = (self.dark_fraction_of_column if kind == "column"
                    else self.dark_fraction_of_row)
        return [i for i in range(first, last + 1) if fraction(i, *span) > 0.9]


def landscape_pages(image):
    """The readings of a page to try: as it stands if it is landscape, else both quarter
    turns."""
    if image.width > image.height:
        return [LandscapePage(image, 0)]
    return [LandscapePage(image, 1), LandscapePage(image, 3)]
