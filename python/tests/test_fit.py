"""orvane.fit against orvane-fit's own figures: the same fit as values, and its refusals."""
import os
import unittest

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
            ("folder without measurements", dict(folder="/nonexistent"), "holds no QA_Measurements.dat"),
        ]
        for name, arguments, message in cases:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    orvane.fit(**arguments)
                self.assertIn(message, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
