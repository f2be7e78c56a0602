"""orvane.field and orvane.spectrum against real engine runs, their refusals, and the arrays."""
import gc
import math
import os
import re
import subprocess
import unittest
import warnings
import unittest.mock

import numpy

import orvane
import support


class FieldAgainstEngine(unittest.TestCase):
    def test_result_dat_text_equals_the_engines(self):
        for name, conditions in support.CONDITION_SETS.items():
            with self.subTest(name):
                folder = support.working_folder(self)
                support.run_engine(folder, conditions)
                f = orvane.field(*conditions)
                self.assertEqual(support.result_dat_text(f), support.read_bytes(folder, "Result.dat"))
                loaded = orvane.load(folder)
                self.assertEqual(loaded.axis_hvl_mm, f.axis_hvl_mm)
                self.assertEqual(loaded.axis_peak, f.axis_peak)
                numpy.testing.assert_array_equal(loaded.axis_spectrum, f.axis_spectrum)

    def test_conditions_are_clamped_as_the_conditions_form_clamps_them(self):
        cases = [
            ("in range", (100, 16, 2.5, 1.0, 0.0), (100, 16, 2.5, 1.0, 0.0)),
            ("voltage above", (150, 16, 2.5, 1.0, 0.0), (148, 16, 2.5, 1.0, 0.0)),
            ("voltage and angle below", (30, 9.5, 0.0, 0.0, 0.0), (40, 10, 0.0, 0.0, 0.0)),
            ("angle above", (80, 25, 2.5, 0.0, 0.1), (80, 20, 2.5, 0.0, 0.1)),
        ]
        for name, given, used in cases:
            with self.subTest(name), warnings.catch_warnings():
                warnings.simplefilter("ignore", orvane.RangeWarning)  # said, and tested, below
                c = orvane.field(*given).conditions
                self.assertEqual((c.kv, c.angle, c.inherent_mm, c.al_mm, c.cu_mm), used)

    def test_version_is_the_programs(self):
        run = subprocess.run([support.PREPARE, "--version"], capture_output=True, text=True, check=True)
        self.assertRegex(orvane.__version__, r"^\d+\.\d+\.\d+$")
        self.assertIn(orvane.__version__, run.stdout)

    def test_keywords_and_defaults(self):
        f = orvane.field()
        c = f.conditions
        self.assertEqual((c.kv, c.angle, c.inherent_mm, c.al_mm, c.cu_mm), (100, 16, 2.5, 1.0, 0.0))
        g = orvane.field(kv=100, angle=16, inherent_mm=2.5, al_mm=1.0, cu_mm=0.0)
        numpy.testing.assert_array_equal(f.air_kerma, g.air_kerma)
        self.assertEqual(repr(c), "Conditions(kv=100, angle=16, inherent_mm=2.5, al_mm=1, cu_mm=0, model='tucker')")

    def test_second_model_is_the_engines_in_a_folder_that_chose_it(self):
        folder = support.working_folder(self)
        subprocess.run([support.PREPARE, "--model", "nist", "80", "12"], cwd=folder, check=True, capture_output=True)
        subprocess.run([support.CALC], cwd=folder, input=b"\n", check=True, capture_output=True)
        f = orvane.field(80, 12, model="nist")
        self.assertEqual(f.conditions.model, "nist")
        self.assertEqual(support.result_dat_text(f), support.read_bytes(folder, "Result.dat"))
        loaded = orvane.load(folder)
        self.assertEqual(loaded.conditions.model, "nist")
        self.assertEqual(loaded.axis_hvl_mm, f.axis_hvl_mm)
        tucker = orvane.field(80, 12)
        self.assertLess(tucker.axis_hvl_mm, f.axis_hvl_mm)  # the second model's beam is harder
        with self.assertRaises(ValueError):
            orvane.field(model="spekpy")

    def test_reprs_show_the_conditions_and_conditions_compare_by_value(self):
        f = orvane.field(kv=150, cu_mm=0.1)
        self.assertEqual(repr(f), "<orvane.Field Conditions(kv=148, angle=16, inherent_mm=2.5, al_mm=1, "
                                  "cu_mm=0.1, model='tucker'), axis_hvl_mm=%r>" % f.axis_hvl_mm)
        self.assertEqual(repr(orvane.spectrum(kv=80, x_mm=50, y_mm=-2.5)),
                         "<orvane.Spectrum Conditions(kv=80, angle=16, inherent_mm=2.5, al_mm=1, cu_mm=0, model='tucker') "
                         "at x_mm=50, y_mm=-2.5>")
        same = orvane.field(kv=148, cu_mm=0.1).conditions
        self.assertEqual(f.conditions, same)
        self.assertEqual(hash(f.conditions), hash(same))
        self.assertEqual(len({f.conditions, same, orvane.spectrum(kv=148, cu_mm=0.1).conditions}), 1)
        self.assertNotEqual(f.conditions, orvane.field(kv=148, cu_mm=0.2).conditions)
        self.assertNotEqual(f.conditions, orvane.field(kv=148, cu_mm=0.1, model="nist").conditions)
        self.assertNotEqual(f.conditions, (148, 16, 2.5, 1, 0.1))


class TypeStub(unittest.TestCase):
    def test_the_stub_ships_beside_the_module_and_names_what_it_has(self):
        import ast

        package = os.path.dirname(orvane.__file__)
        self.assertTrue(os.path.isfile(os.path.join(package, "py.typed")))
        with open(os.path.join(package, "_orvane.pyi"), encoding="utf-8") as f:
            stub = ast.parse(f.read())
        declared = {node.name: node for node in stub.body if isinstance(node, (ast.ClassDef, ast.FunctionDef))}
        public = {name for name in dir(orvane._orvane) if not name.startswith("__")}
        self.assertEqual(set(declared), public)
        for name, node in declared.items():
            with self.subTest(name):
                have = getattr(orvane._orvane, name)
                if isinstance(node, ast.ClassDef):
                    members = {m.name for m in node.body if isinstance(m, ast.FunctionDef)} - {"__eq__", "__hash__"}
                    self.assertEqual(members, {m for m in vars(have) if not m.startswith("_")})
                else:  # the keywords, in order, of pybind11's signature line
                    signature = have.__doc__.splitlines()[0]
                    keywords = re.findall(r"[(,] ?(\w+):", signature[signature.index("("):])
                    self.assertEqual([a.arg for a in node.args.args], keywords)


class Refusals(unittest.TestCase):
    def test_refused_conditions_raise_value_error_with_the_reason(self):
        cases = [
            ("negative copper", dict(cu_mm=-0.1), 'cu_mm holds "-0.1"'),
            ("negative inherent filtration", dict(inherent_mm=-1), 'inherent_mm holds "-1"'),
            ("infinite aluminium", dict(al_mm=math.inf), "al_mm=inf: not a finite number"),
            ("no photons", dict(kv=40, cu_mm=20), "No photons are left"),
            ("voltage not a number", dict(kv=math.nan), "kv=nan: not a finite number"),
            ("infinite voltage", dict(kv=math.inf), "kv=inf: not a finite number"),
            ("angle below every angle", dict(angle=-math.inf), "angle=-inf: not a finite number"),
            ("copper not a number", dict(cu_mm=math.nan), "cu_mm=nan: not a finite number"),
            ("unknown model", dict(model="spekpy"), "model is tucker or nist, not 'spekpy'"),
        ]
        for name, conditions, reason in cases:
            for call in (orvane.field, orvane.spectrum):
                with self.subTest(name, call=call.__name__):
                    with self.assertRaises(ValueError) as caught:
                        call(**conditions)
                    self.assertIn(reason, str(caught.exception))
                    # Named as the script names it; nothing is written, so nothing says it was not.
                    for form_word in ["(Text", "Nothing was written", "nothing was written"]:
                        self.assertNotIn(form_word, str(caught.exception))

    def test_the_models_are_those_orvane_prepare_lists(self):
        # Its help lists the models' table, one line each after "M is one of:": blanks, name, description.
        usage = subprocess.run([support.PREPARE, "--help"], capture_output=True, text=True, check=True,
                               env={**os.environ, "ORVANE_LANGUAGE": "en"}).stdout
        names = []
        for line in usage.split("M is one of:\n")[1].splitlines():
            if not line.startswith(" " * 16) or line.startswith(" " * 17 + " "):
                break
            names.append(line.split()[0])
        self.assertIn("tucker", names)
        for name in names:
            with self.subTest(name):
                self.assertEqual(orvane.spectrum(model=name).conditions.model, name)
                self.assertEqual(orvane.fit(hvl=[(80, 3.0)], model=name).model, name)
        listed = ", ".join(names[:-1]) + " or " + names[-1]
        for call in (orvane.field, orvane.spectrum, lambda model: orvane.fit(hvl=[(80, 3.0)], model=model)):
            with self.assertRaises(ValueError) as caught:
                call(model="Tucker")
            self.assertEqual(str(caught.exception), f"model is {listed}, not 'Tucker'")

    def test_the_modules_own_messages_follow_the_language(self):
        for code, reason in [("ja", "kv=nan: 有限の数にしてください"), ("en", "kv=nan: not a finite number")]:
            with self.subTest(code), unittest.mock.patch.dict(os.environ, {"ORVANE_LANGUAGE": code}):
                with self.assertRaises(ValueError) as caught:
                    orvane.field(kv=math.nan)
                self.assertIn(reason, str(caught.exception))

    def test_a_value_brought_into_range_is_said_with_a_range_warning(self):
        cases = [
            ("voltage above", dict(kv=300), ["kv: 300 is outside the range; 148 is used."], 148, 16),
            ("voltage below zero", dict(kv=-80), ["kv: -80 is outside the range; 40 is used."], 40, 16),
            ("angle and voltage", dict(kv=30, angle=25),
             ["kv: 30 is outside the range; 40 is used.", "angle: 25 is outside the range; 20 is used."], 40, 20),
            ("the ends themselves", dict(kv=148, angle=10), [], 148, 10),
        ]
        for name, conditions, said, kv, angle in cases:
            with self.subTest(name), warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                s = orvane.spectrum(**conditions)
                self.assertEqual([str(w.message) for w in caught], said)
                self.assertTrue(all(issubclass(w.category, orvane.RangeWarning) for w in caught))
                self.assertEqual((s.conditions.kv, s.conditions.angle), (kv, angle))
        self.assertTrue(issubclass(orvane.RangeWarning, UserWarning))
        with warnings.catch_warnings():
            warnings.simplefilter("error", orvane.RangeWarning)  # a script may refuse them
            with self.assertRaises(orvane.RangeWarning):
                orvane.spectrum(kv=300)

    def test_a_point_outside_the_field_is_refused(self):
        for x, y in [(151, 0), (0, -150.5), (math.nan, 0)]:
            with self.subTest(x=x, y=y), self.assertRaises(ValueError):
                orvane.spectrum(x_mm=x, y_mm=y)


class PointSpectrum(unittest.TestCase):
    def test_beam_centre_spectrum_is_the_conditions_forms(self):
        conditions = support.CONDITION_SETS["148 kV, 10 deg, 0.2 mm Cu"]
        folder = support.working_folder(self)
        support.run_engine(folder, conditions)
        # B_SPCTL.dat: the conditions form's curve (five decimals), then its peak.
        lines = support.read_bytes(folder, "B_SPCTL.dat").decode().split("\r\n")
        form_curve = numpy.array([float(line.split(",")[1]) for line in lines[:300]])
        form_peak = float(lines[300])
        s = orvane.spectrum(*conditions)
        loaded = orvane.load(folder)
        # Its shape is the conditions form's curve; its height is relative to the beam-axis peak as
        # Beam_Axis.dat holds it (four digits), as the distribution form draws a clicked point.
        height = s.relative.max()
        numpy.testing.assert_allclose(s.relative / height, form_curve, rtol=0, atol=5e-6)
        self.assertAlmostEqual(height, form_peak / loaded.axis_peak, delta=1e-4)
        numpy.testing.assert_array_equal(s.energy_keV, numpy.arange(1, 301) * 0.5)
        self.assertEqual((s.conditions.kv, s.x_mm, s.y_mm), (148, 0, 0))

    def test_heel_effect_and_mirror_symmetry_of_point_spectra(self):
        anode = orvane.spectrum(x_mm=140, y_mm=0).relative.sum()
        cathode = orvane.spectrum(x_mm=-140, y_mm=0).relative.sum()
        self.assertLess(anode, cathode)
        numpy.testing.assert_array_equal(
            orvane.spectrum(x_mm=50, y_mm=20).relative, orvane.spectrum(x_mm=50, y_mm=-20).relative
        )


class Arrays(unittest.TestCase):
    def test_shape_dtype_flags(self):
        f = orvane.field()
        grids = {
            "photon_fluence": f.photon_fluence,
            "energy_fluence": f.energy_fluence,
            "air_kerma": f.air_kerma,
            "hvl_rel": f.hvl_rel,
            "hvl_mm": f.hvl_mm,
        }
        vectors = {"x_mm": (f.x_mm, 151), "y_mm": (f.y_mm, 151), "energy_keV": (f.energy_keV, 300),
                   "axis_spectrum": (f.axis_spectrum, 300)}
        for name, (array, length) in vectors.items():
            grids[name] = array
            self.assertEqual(array.shape, (length,), name)
        for name, array in grids.items():
            with self.subTest(name):
                if array.ndim == 2:
                    self.assertEqual(array.shape, (151, 151))
                self.assertEqual(array.dtype, numpy.float64)
                self.assertTrue(array.flags.c_contiguous)
                self.assertFalse(array.flags.writeable)
                self.assertFalse(array.flags.owndata)  # the buffer belongs to the module's capsule
                with self.assertRaises(ValueError):
                    array[0] = 1.0
                with self.assertRaises(ValueError):
                    array.setflags(write=True)

    def test_positions_mirror_and_hvl_in_mm(self):
        f = orvane.field()
        numpy.testing.assert_array_equal(f.x_mm, numpy.arange(-150, 151, 2))
        numpy.testing.assert_array_equal(f.y_mm, numpy.arange(-150, 151, 2))
        numpy.testing.assert_array_equal(f.air_kerma, f.air_kerma[::-1, :])  # mirrored across y = 0
        numpy.testing.assert_array_equal(f.hvl_mm, f.hvl_rel * f.axis_hvl_mm)
        # The beam centre, relative to the beam-axis sums as the engine's input file holds them (five
        # digits): within 5e-5 of 1, so exactly 1 with Result.dat's four digits.
        for name in ["photon_fluence", "energy_fluence", "air_kerma", "hvl_rel"]:
            for conditions in support.CONDITION_SETS.values():
                centre = getattr(orvane.field(*conditions), name)[75, 75]
                self.assertAlmostEqual(centre, 1.0, delta=5e-5, msg=name)
                self.assertEqual(support.as_written(numpy.array([centre]))[0], 1.0, name)
        self.assertLess(f.air_kerma[75, 150], f.air_kerma[75, 0])  # heel effect: less on the anode side

    def test_arrays_outlive_their_field(self):
        f = orvane.field(kv=80)
        kerma, x = f.air_kerma, f.x_mm
        expected = kerma.copy()
        del f
        gc.collect()
        orvane.field(kv=120)  # reuses freed memory if the grid had been freed with its field
        numpy.testing.assert_array_equal(kerma, expected)
        self.assertEqual(x[0], -150)


if __name__ == "__main__":
    unittest.main()
