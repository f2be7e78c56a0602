"""orvane.fit against orvane-fit's own figures: the same fit as values, and its refusals."""
import os
import signal
import subprocess
import sys
import textwrap
import time
import unittest
import warnings

import orvane
import support


class FitAsValues(unittest.TestCase):
    HVL = [(60, 2.3), (80, 3.0, 0.5), (100, 3.7)]
    HEEL = [(-12, 1.12), (-6, 1.06), (0, 1.0), (6, 0.93), (12, 0.8)]

    def test_a_fit_gives_its_parameters_uncertainties_and_residuals(self):
        f = orvane.fit(hvl=self.HVL, heel=self.HEEL, heel_kv=80, measured=[(80, 60, 75)])
        self.assertGreater(f.inherent_uncertainty_mm, 0)
        self.assertTrue(10 <= f.angle <= 20)
        self.assertGreater(f.angle_uncertainty, 0)
        self.assertGreater(f.output_scale, 0)
        for kv, measured, model, residual, total in f.hvl:
            self.assertAlmostEqual(residual, measured - model, places=12)
        self.assertAlmostEqual(f.hvl[1][4], f.inherent_mm + 0.5, places=12)
        self.assertEqual([p[0] for p in f.heel], [p[0] for p in self.HEEL])
        self.assertIn("parameter,value,uncertainty,unit\ninherent_filtration,", f.csv)
        self.assertIn("effective target angle", f.words)

    def test_without_a_heel_the_angle_is_the_typed_one(self):
        f = orvane.fit(hvl=[(80, 3.0)], angle=12)
        self.assertEqual(f.angle, 12)
        self.assertIsNone(f.angle_uncertainty)
        self.assertIsNone(f.output_scale)

    def test_the_folders_measurements_give_the_same_fit(self):
        folder = support.working_folder(self)
        with open(os.path.join(folder, "QA_Measurements.dat"), "wb") as out:
            out.write(b"date = 2026-12-12\r\ninstrument = \r\nnote = \r\n"
                      b"hvl = 60 kV, 2.3 mm Al, 0 mm Al added, 3 %\r\n"
                      b"hvl = 80 kV, 3 mm Al, 0.5 mm Al added, 3 %\r\n"
                      b"hvl = 100 kV, 3.7 mm Al, 0 mm Al added, 3 %\r\n")
        self.assertEqual(orvane.fit(folder=folder).inherent_mm, orvane.fit(hvl=self.HVL).inherent_mm)

    def test_a_folder_fits_with_its_choice_of_model_unless_one_is_given(self):
        folder = support.working_folder(self)
        with open(os.path.join(folder, "QA_Measurements.dat"), "wb") as out:
            out.write(b"date = 2026-12-12\r\ninstrument = \r\nnote = \r\n"
                      b"hvl = 80 kV, 3 mm Al, 0.5 mm Al added, 3 %\r\n")
        with open(os.path.join(folder, "Spectrum_Model.dat"), "wb") as out:
            out.write(b"model = nist\r\n")
        chosen = orvane.fit(folder=folder)
        self.assertEqual(chosen.model, "nist")
        self.assertEqual(chosen.inherent_mm, orvane.fit(hvl=[(80, 3.0, 0.5)], model="nist").inherent_mm)
        self.assertEqual(orvane.fit(folder=folder, model="tucker").model, "tucker")
        with open(os.path.join(folder, "Spectrum_Model.dat"), "wb") as out:
            out.write(b"model = other\r\n")
        with self.assertRaises(ValueError) as raised:
            orvane.fit(folder=folder)
        self.assertIn('Spectrum_Model.dat: line 1 holds "model = other"', str(raised.exception))

    def test_each_model_fits_and_names_itself(self):
        fits = {model: orvane.fit(hvl=self.HVL, model=model) for model in ("tucker", "nist")}
        for model, f in fits.items():
            with self.subTest(model):
                self.assertEqual(f.model, model)
                self.assertIn("# spectrum model: " + model, f.csv)
                self.assertIn("spectrum model: " + model, f.report)
        self.assertEqual(orvane.fit(hvl=self.HVL).model, "tucker")
        self.assertGreater(abs(fits["nist"].inherent_mm - fits["tucker"].inherent_mm), 0.05)

    def test_refusals_name_what_is_wrong(self):
        cases = [
            ("voltage outside", dict(hvl=[(200, 3.0)]), "HVL 1: the voltage 200 kV lies outside"),
            ("heel without voltage", dict(heel=self.HEEL), "heel needs heel_kv"),
            ("unreachable HVL", dict(hvl=[(80, 0.1)]), "lower than the model gives"),
            ("other model", dict(hvl=[(80, 3.0)], model="other"), "model is tucker or nist, not 'other'"),
            ("no measurement at all", dict(), "there are no measurements to fit"),
            # Refused as orvane-fit refuses them, named by their keywords, never by a form's box.
            ("negative aluminium", dict(hvl=[(80, 3.0)], al_mm=-1), 'al_mm holds "-1"'),
            ("inherent not a number", dict(hvl=[(80, 3.0)], inherent_mm=float("nan")),
             "inherent_mm=nan: not a finite number"),
            ("infinite angle", dict(hvl=[(80, 3.0)], angle=float("inf")), "angle=inf: not a finite number"),
            ("date not a date", dict(hvl=[(80, 3.0)], date="banana"),
             "date='banana': expected a date written as 2026-12-12"),
        ]
        for name, arguments, message in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    orvane.fit(**arguments)
                self.assertIn(message, str(raised.exception))
                self.assertNotIn("(Text", str(raised.exception))

    def test_a_missing_folder_or_file_is_file_not_found(self):
        empty = support.working_folder(self)
        for folder, missing in [("/nonexistent", "/nonexistent"),
                                (empty, os.path.join(empty, "QA_Measurements.dat"))]:
            with self.subTest(folder), self.assertRaises(FileNotFoundError) as raised:
                orvane.fit(folder=folder)
            self.assertEqual(raised.exception.filename, missing)


class FitsThatCannotBeTrusted(unittest.TestCase):
    MISFIT = [(60, 4.0), (80, 3.0), (100, 2.5), (120, 2.0)]  # HVLs no tube gives: falling as kV rises

    def test_a_misfit_says_so_in_its_chi_square_and_a_warning(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            f = orvane.fit(hvl=self.MISFIT)
        self.assertEqual(f.degrees_of_freedom, 3)
        self.assertGreater(f.reduced_chi_square, 50)
        self.assertTrue(f.disagrees)
        self.assertIn("the HVL1s disagree with the model", f.agreement)
        self.assertIn("reduced_chi_square=%r, degrees_of_freedom=3)" % f.reduced_chi_square, repr(f))
        self.assertTrue(f.csv.endswith("\nreduced_chi_square,%s,,\n" % f.csv.split("reduced_chi_square,")[1][:-3]))
        self.assertEqual([w.category for w in caught], [UserWarning])
        self.assertIn("the HVL1s disagree with the model", str(caught[0].message))

    def test_sound_measurements_give_their_figure_and_none_without_a_degree_of_freedom(self):
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            f = orvane.fit(hvl=FitAsValues.HVL, heel=FitAsValues.HEEL, heel_kv=80)
            one = orvane.fit(hvl=[(80, 3.0)])
        self.assertEqual(f.degrees_of_freedom, 2 + 3)  # 3 HVLs, 4 points off the centre, less 2 parameters
        self.assertFalse(f.disagrees)
        self.assertIsNone(one.reduced_chi_square)
        self.assertEqual(one.degrees_of_freedom, 0)
        self.assertIn("reduced_chi_square=None", repr(one))
        self.assertIn("\nreduced_chi_square,,,\n", one.csv)

    def test_refusals_of_what_cannot_be_fitted(self):
        cases = [
            ("HVL far above the model", dict(hvl=[(80, 1e308)]),
             "HVL 1: 1E+308 mm Al measured at 80 kV is higher than the model gives"),
            ("heel within 0.001 cm of the centre", dict(heel=[(-0.001, 1), (0, 1), (0.001, 1)], heel_kv=80),
             "the target angle cannot be fitted: its uncertainty"),
            ("more measurements than a fit takes", dict(hvl=[(80, 3.0)] * 100000), "more than 200 measurements"),
        ]
        for name, arguments, message in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    orvane.fit(**arguments)
                self.assertIn(message, str(raised.exception))


class Interrupt(unittest.TestCase):
    def test_ctrl_c_stops_a_long_fit(self):
        code = textwrap.dedent("""
            import orvane
            hvl = [(40 + i * 108 / 190, 0.035 * (40 + i * 108 / 190) + 0.3) for i in range(190)]
            print("fitting", flush=True)
            orvane.fit(hvl=hvl, heel=[(-12, 1.12), (0, 1), (12, 0.8)], heel_kv=80)
            print("finished", flush=True)
        """)
        process = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        self.addCleanup(process.__exit__, None, None, None)
        self.addCleanup(process.kill)
        self.assertEqual(process.stdout.readline(), "fitting\n")
        start = cpu_ticks(process.pid)
        while cpu_ticks(process.pid) < start + 5:  # the fit under way
            time.sleep(0.005)
        process.send_signal(signal.SIGINT)
        out, err = process.communicate(timeout=90)
        self.assertEqual(process.returncode, -signal.SIGINT, err)
        self.assertTrue(err.rstrip().endswith("KeyboardInterrupt"), err)
        self.assertEqual(out, "")


def cpu_ticks(pid):
    """The processor time `pid` has used, in clock ticks (user and system)."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


if __name__ == "__main__":
    unittest.main()
