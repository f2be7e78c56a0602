"""Orvane's field and spectra as NumPy arrays.

    f = orvane.field(kv=100, angle=16, inherent_mm=2.5, al_mm=1.0, cu_mm=0.0)
    f.air_kerma[75, :]      # the anode-cathode profile (y = 0), relative to the beam centre
"""
import os as _os

from ._orvane import (Calibration, Conditions, Field, Fit, RangeWarning, Series, Spectrum, __version__, field, fit,
                      load, series, spectrum)
from . import _orvane

# The attenuation table: beside the module in the build tree, else the one the package orvane installs
# in share/orvane (lib/python3/dist-packages/orvane is four levels below the prefix).
_here = _os.path.dirname(_os.path.abspath(__file__))
_table = _os.path.join(_here, "MUs-OV.dat")
if not _os.path.isfile(_table):
    _table = _os.path.join(_here, "..", "..", "..", "..", "share", "orvane", "MUs-OV.dat")
_orvane._read_table(_os.path.normpath(_table))

__all__ = ["Calibration", "Conditions", "Field", "Fit", "RangeWarning", "Series", "Spectrum", "field", "fit", "series",
           "spectrum", "load", "__version__"]
