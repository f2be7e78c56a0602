"""Several Python threads computing fields at once get the arrays that one thread gets."""
import threading
import unittest

import numpy

import orvane

CONDITIONS = [(148, 10, 2.5, 1.0, 0.2), (60, 20, 2.5, 0.0, 0.0), (100, 16, 2.5, 1.0, 0.0), (120, 12, 2.5, 2.0, 0.1)]


class Threads(unittest.TestCase):
    def test_four_threads_at_once_give_the_single_thread_arrays(self):
        alone = [orvane.field(*c) for c in CONDITIONS]
        together = [[None] * len(CONDITIONS) for _ in range(2)]
        start = threading.Barrier(len(CONDITIONS))

        def compute(n):
            start.wait()
            for round_ in range(2):
                together[round_][n] = orvane.field(*CONDITIONS[n])

        threads = [threading.Thread(target=compute, args=(n,)) for n in range(len(CONDITIONS))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        for round_ in range(2):
            for n, c in enumerate(CONDITIONS):
                with self.subTest(conditions=c, round=round_):
                    f = together[round_][n]
                    for name in ["photon_fluence", "energy_fluence", "air_kerma", "hvl_rel", "axis_spectrum"]:
                        numpy.testing.assert_array_equal(getattr(f, name), getattr(alone[n], name))
                    self.assertEqual(f.axis_hvl_mm, alone[n].axis_hvl_mm)

    def test_the_calculation_lets_other_python_threads_run(self):
        ticks = []
        done = threading.Event()

        def count():
            while not done.is_set():
                ticks.append(1)
                done.wait(0.001)

        counter = threading.Thread(target=count)
        counter.start()
        before = len(ticks)
        orvane.field(148, 10, 2.5, 1.0, 0.2)
        during = len(ticks) - before
        done.set()
        counter.join()
        self.assertGreater(during, 2)


if __name__ == "__main__":
    unittest.main()
