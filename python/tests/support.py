"""Shared helpers of the module's tests: real engine runs in temporary working folders, and the
engine's text layout of Result.dat rebuilt from a field's arrays."""
import os
import shutil
import subprocess
import tempfile

import numpy

SOURCE_DIR = os.environ["ORVANE_SOURCE_DIR"]
CALC = os.environ["ORVANE_CALC"]
PREPARE = os.environ["ORVANE_PREPARE"]

# (kv, angle, inherent_mm, al_mm, cu_mm) as named cases: the defaults, the heaviest beam, and a soft
# beam whose voltage and angle lie outside the ranges and are brought into them.
CONDITION_SETS = {
    "defaults": (100, 16, 2.5, 1.0, 0.0),
    "148 kV, 10 deg, 0.2 mm Cu": (148, 10, 2.5, 1.0, 0.2),
    "clamped 35 kV, 22 deg": (35, 22, 1.0, 0.5, 0.0),
}


def working_folder(test):
    """A temporary folder holding the attenuation table, removed after `test`."""
    folder = tempfile.mkdtemp(prefix="orvane-python-")
    test.addCleanup(shutil.rmtree, folder)
    shutil.copy(os.path.join(SOURCE_DIR, "data", "MUs-OV.dat"), folder)
    return folder


def run_engine(folder, conditions):
    """orvane-prepare with the conditions, then Orvane-Calc, in `folder`."""
    arguments = [repr(float(v)) if isinstance(v, float) else str(v) for v in conditions]
    subprocess.run([PREPARE, *arguments], cwd=folder, check=True, capture_output=True)
    subprocess.run([CALC], cwd=folder, input=b"\n", check=True, capture_output=True)


def read_bytes(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def grid_value_text(value):
    """' 0.9876E+00': four digits of the value rounded from its exact binary value."""
    if value == 0:
        return " 0.0000E+00"
    mantissa, exponent = ("%.3e" % value).split("e")
    return " 0.%sE%+03d" % (mantissa.replace(".", ""), int(exponent) + 1)


def reference_text(value):
    """'0.12345E+05': five digits."""
    mantissa, exponent = ("%.4e" % value).split("e")
    return "0.%sE%+03d" % (mantissa.replace(".", ""), int(exponent) + 1)


def result_dat_text(field):
    """Result.dat for a field: four blocks of a reference line and the rows y = 0 .. 150 mm."""
    lines = []
    for block, grid in enumerate(
        [field.photon_fluence, field.energy_fluence, field.air_kerma, field.hvl_rel]
    ):
        lines.append(reference_text(field.references[block]))
        for row in grid[75:]:
            lines.append("".join(grid_value_text(v) for v in row))
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def as_written(grid):
    """The grid as Result.dat holds it, read back (four digits)."""
    return numpy.vectorize(lambda v: float(grid_value_text(v)))(grid)
