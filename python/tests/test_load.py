"""orvane.load on a real run and on damaged, stale, busy and missing folders."""
import errno
import os
import pathlib
import subprocess
import sys
import time
import unittest

import numpy

import orvane
import support

CONDITIONS = (80, 12, 2.5, 1.0, 0.1)


class LoadRealRun(unittest.TestCase):
    def test_load_gives_the_files_values(self):
        folder = support.working_folder(self)
        support.run_engine(folder, CONDITIONS)
        loaded = orvane.load(folder)
        f = orvane.field(*CONDITIONS)
        c = loaded.conditions
        self.assertEqual((c.kv, c.angle, c.inherent_mm, c.al_mm, c.cu_mm), CONDITIONS)
        for name in ["photon_fluence", "energy_fluence", "air_kerma", "hvl_rel"]:
            with self.subTest(name):
                numpy.testing.assert_array_equal(getattr(loaded, name), support.as_written(getattr(f, name)))
        numpy.testing.assert_array_equal(loaded.hvl_mm, loaded.hvl_rel * loaded.axis_hvl_mm)
        self.assertEqual(loaded.axis_hvl_mm, f.axis_hvl_mm)
        self.assertFalse(loaded.air_kerma.flags.writeable)

    def test_folder_as_str_bytes_or_path(self):
        folder = support.working_folder(self)
        support.run_engine(folder, CONDITIONS)
        for given in [folder, os.fsencode(folder), pathlib.Path(folder)]:
            with self.subTest(type(given).__name__):
                self.assertEqual(orvane.load(given).conditions.kv, 80)
        with self.assertRaises(TypeError):
            orvane.load(80)


class LoadRefusals(unittest.TestCase):
    def setUp(self):
        self.folder = support.working_folder(self)
        support.run_engine(self.folder, CONDITIONS)

    def path(self, name):
        return os.path.join(self.folder, name)

    def rewrite(self, name, change):
        with open(self.path(name), "rb") as f:
            text = f.read()
        stat = os.stat(self.path(name))
        with open(self.path(name), "wb") as f:
            f.write(change(text))
        os.utime(self.path(name), ns=(stat.st_atime_ns, stat.st_mtime_ns))  # not newer than before

    def test_damaged_files_name_the_file_and_line(self):
        cases = [
            ("Result.dat cut short", "Result.dat", lambda t: t[:-2], "Result.dat"),
            ("B2F.dat with a second value on a line", "B2F.dat", lambda t: t.replace(b"\r\n", b" 1\r\n", 1),
             "B2F.dat, line 1"),
            ("Beam_Axis.dat with a word for a value", "Beam_Axis.dat", lambda t: t.replace(b"0.5", b"abc", 1),
             "Beam_Axis.dat, line 1"),
            ("Result.dat with a second comma and more after a value", "Result.dat",
             lambda t: t.replace(b"\r\n", b",,junk 1 2 3\r\n", 1), "Result.dat, line 1: expected the reference"),
            ("Result.dat with a negative reference value", "Result.dat", lambda t: b"-" + t[1:],
             "Result.dat, line 1: the reference value -"),
            ("Result.dat with a cell no calculation gives", "Result.dat",
             lambda t: t[:t.index(b"\r\n") + 2] + b" 0.999E+308" + t[t.index(b"\r\n") + 13:],
             "Result.dat, line 2: value 1 of the row, 9.99E+307, is larger than any value a calculation writes"),
        ]
        for name, file, change, reason in cases:
            with self.subTest(name):
                original = open(self.path(file), "rb").read()
                self.rewrite(file, change)
                with self.assertRaises(ValueError) as caught:
                    orvane.load(self.folder)
                self.assertIn(reason, str(caught.exception))
                self.assertIn("The results could not be loaded:", str(caught.exception))
                self.rewrite(file, lambda _: original)

    def test_special_files_are_refused_at_once(self):
        # In a process of its own with a time limit: a reader that waits on a FIFO fails the test.
        script = ("import orvane, sys\n"
                  "try:\n    orvane.load(sys.argv[1])\nexcept ValueError as e:\n    print(e)\n")
        for name, make, reason in [
            ("FIFO", os.mkfifo, "Result.dat: is a FIFO (named pipe), not a file"),
            ("link to /dev/zero", lambda path: os.symlink("/dev/zero", path), "Result.dat: is a device, not a file"),
        ]:
            with self.subTest(name):
                os.remove(self.path("Result.dat"))
                make(self.path("Result.dat"))
                run = subprocess.run([sys.executable, "-c", script, self.folder], capture_output=True, timeout=60)
                self.assertIn(reason, run.stdout.decode())

    def test_inputs_newer_than_results_are_refused(self):
        later = time.time() + 5
        os.utime(self.path("B2F.dat"), (later, later))
        with self.assertRaises(ValueError) as caught:
            orvane.load(self.folder)
        self.assertIn("B2F.dat was written after", str(caught.exception))

    def test_a_folder_where_the_engine_is_calculating_is_refused(self):
        holder = subprocess.Popen(
            [sys.executable, "-c",
             "import fcntl, sys, time\n"
             "f = open(sys.argv[1], 'a'); fcntl.lockf(f, fcntl.LOCK_EX); print('held', flush=True)\n"
             "time.sleep(60)",
             self.path("Orvane-Calc.lock")],
            stdout=subprocess.PIPE)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        with self.assertRaises(ValueError) as caught:
            orvane.load(self.folder)
        self.assertIn("still calculating", str(caught.exception))

    def test_missing_files_raise_file_not_found_naming_the_file(self):
        for name in ["B2F.dat", "Beam_Axis.dat", "Result.dat"]:
            with self.subTest(name):
                folder = support.working_folder(self)
                support.run_engine(folder, CONDITIONS)
                os.remove(os.path.join(folder, name))
                with self.assertRaises(FileNotFoundError) as caught:
                    orvane.load(folder)
                self.assertEqual(caught.exception.errno, errno.ENOENT)
                self.assertEqual(caught.exception.filename, os.path.join(folder, name))
                self.assertIn(name + ": cannot open", str(caught.exception))
                self.assertIn("The results could not be loaded:", str(caught.exception))

    def test_a_folder_that_is_missing_or_not_a_folder(self):
        missing = os.path.join(self.folder, "no such folder")
        file = self.path("Result.dat")
        cases = [
            ("missing", missing, FileNotFoundError, errno.ENOENT, "no such working folder"),
            ("missing, as bytes", os.fsencode(missing), FileNotFoundError, errno.ENOENT, "no such working folder"),
            ("a file", file, NotADirectoryError, errno.ENOTDIR, "not a working folder: not a folder"),
            ("below a file", os.path.join(file, "x"), NotADirectoryError, errno.ENOTDIR,
             "not a working folder: a part of the path is not a folder"),
        ]
        for name, given, error, code, reason in cases:
            with self.subTest(name), self.assertRaises(error) as caught:
                orvane.load(given)
            self.assertEqual(caught.exception.errno, code)
            self.assertEqual(caught.exception.filename, given)
            self.assertEqual(str(caught.exception), "[Errno %d] %s: %r" % (code, reason, given))


class LoadCalibratedFolder(unittest.TestCase):
    """A folder's tube output calibration makes the loaded air kerma absolute."""

    def setUp(self):
        self.folder = support.working_folder(self)
        support.run_engine(self.folder, CONDITIONS)

    def calibrate(self, output, distance_cm, source="measured"):
        lines = ["output = %s uGy/mAs" % output, "distance = %s cm" % distance_cm, "tube_voltage = 80 kV",
                 "target_angle = 12 deg", "inherent_filtration = 2.5 mm Al", "added_aluminium = 1 mm Al",
                 "added_copper = 0.1 mm Cu", "date = 2026-12-12", "source = " + source, "note = chamber 1234"]
        with open(os.path.join(self.folder, "Tube_Output.dat"), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode())

    def test_without_a_calibration_nothing_is_absolute(self):
        loaded = orvane.load(self.folder)
        self.assertIsNone(loaded.air_kerma_uGy_per_mAs)
        self.assertIsNone(loaded.output_uGy_per_mAs)
        self.assertIsNone(loaded.calibration)
        self.assertIsNone(orvane.field(*CONDITIONS).air_kerma_uGy_per_mAs)

    def test_measurement_at_the_runs_conditions_comes_back_at_100_cm(self):
        self.calibrate(200, 50)  # 200 uGy/mAs at 50 cm: 50 at 100 cm
        loaded = orvane.load(self.folder)
        self.assertAlmostEqual(loaded.output_uGy_per_mAs, 50.0, places=9)
        numpy.testing.assert_array_equal(loaded.air_kerma_uGy_per_mAs,
                                         loaded.output_uGy_per_mAs * loaded.air_kerma)
        self.assertEqual(loaded.air_kerma_uGy_per_mAs.shape, (151, 151))
        self.assertFalse(loaded.air_kerma_uGy_per_mAs.flags.writeable)
        self.assertTrue(loaded.calibration.startswith("measured 2026-12-12: 200 µGy/mAs at 50 cm"))

    def test_a_measurement_given_to_field_needs_no_folder(self):
        self.calibrate(200, 50)
        loaded = orvane.load(self.folder)
        f = orvane.field(*CONDITIONS, measured=(80, 200, 50))
        self.assertAlmostEqual(f.output_uGy_per_mAs, loaded.output_uGy_per_mAs, places=9)
        numpy.testing.assert_array_equal(f.air_kerma_uGy_per_mAs, f.output_uGy_per_mAs * f.air_kerma)
        self.assertFalse(f.air_kerma_uGy_per_mAs.flags.writeable)
        self.assertTrue(f.calibration.startswith("measured: 200 µGy/mAs at 50 cm, 80 kV"), f.calibration)
        series = orvane.series(kv=[80, 120], angle=12, al_mm=1.0, cu_mm=0.1, measured=(80, 200, 50))
        self.assertAlmostEqual(series.output_uGy_per_mAs[0], f.output_uGy_per_mAs, places=9)
        self.assertAlmostEqual(orvane.field(120, 12, 2.5, 1.0, 0.1, measured=(80, 200, 50)).output_uGy_per_mAs,
                               series.output_uGy_per_mAs[1], places=9)
        for measured, reason in [((80, 1e30), "is no X-ray tube's output"), ((80, 50, 5), "distance must be"),
                                 ((80, float("nan")), "measured: ")]:
            with self.subTest(measured=measured), self.assertRaises(ValueError) as caught:
                orvane.field(*CONDITIONS, measured=measured)
            self.assertIn(reason, str(caught.exception))
        with self.assertWarns(UserWarning):
            orvane.field(*CONDITIONS, measured=(80, 1000))

    def test_typical_figure_says_so(self):
        self.calibrate(50, 100, source="typical")
        loaded = orvane.load(self.folder)
        self.assertTrue(loaded.calibration.startswith("typical, not measured"))
        self.assertEqual(loaded.provenance.source, "typical")
        self.assertFalse(loaded.provenance.measured)

    def test_provenance_is_values_a_script_can_test(self):
        self.calibrate(200, 50)
        p = orvane.load(self.folder).provenance
        self.assertIsInstance(p, orvane.Calibration)
        self.assertTrue(p.measured)
        self.assertEqual((p.source, p.date, p.output_uGy_per_mAs, p.distance_cm, p.note),
                         ("measured", "2026-12-12", 200.0, 50.0, "chamber 1234"))
        c = p.conditions
        self.assertEqual((c.kv, c.angle, c.inherent_mm, c.al_mm, c.cu_mm), (80, 12, 2.5, 1.0, 0.1))
        self.assertIsNone(orvane.field(*CONDITIONS).provenance)

    def test_unsound_calibration_is_refused_as_everywhere(self):
        # Rows of tests/support/unsound_calibrations.h: the reader's words, the file and line named.
        cases = [
            ("zero output", 0, 100, "line 1: output must be a finite number more than 0 µGy/mAs (it is 0)"),
            ("1e30 uGy/mAs", "1e30", 100, "line 1: 1E+30 µGy/mAs at 100 cm is no X-ray tube's output"),
            ("1e300 at 1e10 cm", "1e300", "1e10", "line 2: distance must be from 10 to 1000 cm (it is 10000000000)"),
        ]
        for name, output, distance, reason in cases:
            with self.subTest(name):
                self.calibrate(output, distance)
                with self.assertWarns(UserWarning) as caught:
                    loaded = orvane.load(self.folder)
                self.assertIn("Tube_Output.dat, " + reason, str(caught.warning))
                self.assertIsNone(loaded.output_uGy_per_mAs)
        self.calibrate(2, 100)  # sound, but not what tubes give: used, with a warning
        with self.assertWarns(UserWarning) as caught:
            loaded = orvane.load(self.folder)
        self.assertIn("lies outside what X-ray tubes give", str(caught.warning))
        self.assertAlmostEqual(loaded.output_uGy_per_mAs, 2.0, places=9)

    def test_damaged_calibration_warns_and_leaves_the_rest(self):
        with open(os.path.join(self.folder, "Tube_Output.dat"), "wb") as f:
            f.write(b"output = 50 uGy/mAs\r\n")
        with self.assertWarns(UserWarning) as caught:
            loaded = orvane.load(self.folder)
        self.assertIn("Tube_Output.dat", str(caught.warning))
        self.assertIsNone(loaded.air_kerma_uGy_per_mAs)
        self.assertEqual(loaded.conditions.kv, 80)


if __name__ == "__main__":
    unittest.main()
