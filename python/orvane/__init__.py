"""Orvane's field and spectra as NumPy arrays.

    f = orvane.field(kv=100, angle=16, inherent_mm=2.5, al_mm=1.0, cu_mm=0.0)
    f.air_kerma[75, :]      # the anode-cathode profile (y = 0), relative to the beam centre
"""
import os as _os

from ._orvane import Conditions, Field, Spectrum, __version__, field, load, spectrum
from . import _orvane

# The attenuation table shipped beside the module.
_orvane._read_table(_os.path.join(_os.path.dirname(__file__), "MUs-OV.dat"))

__all__ = ["Conditions", "Field", "Spectrum", "field", "spectrum", "load", "__version__"]
