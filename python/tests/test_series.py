"""orvane.series against orvane-series' CSV, and its refusals."""
import csv
import io
import os
import subprocess
import unittest
import warnings

import orvane
import support

SERIES = os.environ["ORVANE_SERIES"]
COLUMNS = ["kv", "hvl1_mm_al", "hvl2_mm_al", "homogeneity", "mean_energy_keV", "output_uGy_per_mAs",
           "kerma_anode_over_cathode"]


def tool_rows(test, arguments):
    folder = support.working_folder(test)
    run = subprocess.run([SERIES, *arguments], cwd=folder, capture_output=True, text=True, check=True)
    lines = [line for line in run.stdout.splitlines() if not line.startswith("#")]
    return list(csv.DictReader(io.StringIO("\n".join(lines))))


class SeriesAgainstTheTool(unittest.TestCase):
    def test_columns_are_the_tools_before_rounding(self):
        cases = {
            "measured output, a voltage brought into range": (
                ["--kv", "60,80,150", "--angle", "12", "--cu", "0.1", "--measured", "80:50:70"],
                dict(kv=[60, 80, 150], angle=12, cu_mm=0.1, measured=(80, 50, 70))),
            "without output": (["--kv", "40,100", "--al", "2"], dict(kv=[40, 100], al_mm=2)),
        }
        for name, (arguments, keywords) in cases.items():
            with self.subTest(name):
                rows = tool_rows(self, arguments)
                s = orvane.series(**keywords)
                self.assertEqual(len(s.kv), len(rows))
                for column in COLUMNS:
                    values = getattr(s, column)
                    if rows[0][column] == "":
                        self.assertIsNone(values, column)
                        continue
                    self.assertFalse(values.flags.writeable)
                    for value, row in zip(values, rows):
                        written = row[column]
                        half_unit = 0.5 * 10.0 ** -len(written.partition(".")[2])
                        self.assertLessEqual(abs(value - float(written)), half_unit * (1 + 1e-9), column)
                self.assertEqual(s.calibration is None, "measured" not in keywords)

    def test_default_voltages_and_conditions(self):
        s = orvane.series(kv=None)
        self.assertEqual((s.kv[0], s.kv[-1], len(s.kv)), (40, 148, 109))
        self.assertEqual(s.conditions, orvane.field(kv=40).conditions)


class SeriesRangeWarnings(unittest.TestCase):
    def test_voltages_brought_into_range_are_said_once_for_each_end(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            s = orvane.series(kv=[30, 35, 80, 200])
        self.assertEqual([str(w.message) for w in caught],
                         ["kv: 2 values (30 to 35) are outside the range; 40 is used.",
                          "kv: 200 is outside the range; 148 is used."])
        self.assertEqual(list(s.kv), [40, 40, 80, 148])


class SeriesRefusals(unittest.TestCase):
    def test_refusals_name_the_keyword(self):
        cases = [
            ("no voltage", dict(kv=[]), "kv: no voltage given"),
            ("voltage not a number", dict(kv=[80, float("nan")]), "kv=nan: not a finite number"),
            ("infinite voltage", dict(kv=[float("inf")]), "kv=inf: not a finite number"),
            ("infinite angle", dict(kv=[80], angle=float("inf")), "angle=inf: not a finite number"),
            ("negative aluminium", dict(kv=[80], al_mm=-1), 'al_mm holds "-1"'),
            ("measurement of one figure", dict(kv=[80], measured=(80,)), "measured: expected (kv, uGy_per_mAs"),
            ("measurement far away", dict(kv=[80], measured=(80, 1e300, 1e10)), "measured: distance must be"),
            ("no output", dict(kv=[80], measured=(80, 0)), "measured: "),
        ]
        for name, keywords, reason in cases:
            with self.subTest(name), self.assertRaises(ValueError) as caught:
                orvane.series(**keywords)
            self.assertIn(reason, str(caught.exception))
            self.assertNotIn("Nothing was written", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
