"""The module in a fresh interpreter each: first calls from several threads at once, a forked child,
and threads still computing when the interpreter exits or is interrupted. A case that freezes fails
at its time limit."""
import select
import signal
import subprocess
import sys
import textwrap
import unittest

LIMIT_S = 90  # generous: a frozen case never ends, a sound one takes a second or two


def start(test, code):
    process = subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    test.addCleanup(process.__exit__, None, None, None)  # closes the pipes and waits
    test.addCleanup(process.kill)
    return process


def finish(test, process):
    try:
        return process.communicate(timeout=LIMIT_S)
    except subprocess.TimeoutExpired:
        test.fail("the interpreter froze")


class ColdFirstCalls(unittest.TestCase):
    def test_first_calls_from_several_threads_at_once(self):
        cases = {
            "2 threads, field": "[start(lambda: orvane.field(kv=80)) for _ in range(2)]",
            "4 threads, spectrum": "[start(lambda: orvane.spectrum(x_mm=50)) for _ in range(4)]",
            "8 threads, field and spectrum":
                "[start(lambda n=n: orvane.field(kv=80) if n % 2 else orvane.spectrum()) for n in range(8)]",
        }
        for name, threads in cases.items():
            with self.subTest(name):
                process = start(self, """
                    import threading
                    import orvane
                    started = []
                    def start(call):
                        started.append(threading.Thread(target=lambda: (barrier.wait(), call())))
                    %s
                    barrier = threading.Barrier(len(started))
                    for t in started: t.start()
                    for t in started: t.join()
                    print("done")
                """ % threads)
                out, err = finish(self, process)
                self.assertEqual((process.returncode, out), (0, "done\n"), err)

    def test_a_thread_pool_mapping_field(self):
        process = start(self, """
            import concurrent.futures
            import orvane
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                fields = list(pool.map(lambda kv: orvane.field(kv=kv), [60, 80, 100, 120]))
            print([f.conditions.kv for f in fields])
        """)
        out, err = finish(self, process)
        self.assertEqual((process.returncode, out), (0, "[60.0, 80.0, 100.0, 120.0]\n"), err)


class ForkedChild(unittest.TestCase):
    def test_a_child_forked_after_a_call_computes_the_parents_numbers(self):
        process = start(self, """
            import multiprocessing
            import numpy
            import orvane
            def child(queue):
                queue.put(orvane.field(kv=90).air_kerma.tobytes())
            if __name__ == "__main__":
                here = orvane.field(kv=90).air_kerma
                context = multiprocessing.get_context("fork")
                queue = context.Queue()
                worker = context.Process(target=child, args=(queue,), daemon=True)  # ended with the parent
                worker.start()
                there = numpy.frombuffer(queue.get(timeout=%d)).reshape(here.shape)
                worker.join()
                print(numpy.array_equal(here, there), worker.exitcode)
        """ % (LIMIT_S // 2))
        out, err = finish(self, process)
        self.assertEqual((process.returncode, out), (0, "True 0\n"), err)


# Daemon threads computing fields until the interpreter ends, started after a first call.
COMPUTING = textwrap.dedent("""
    import sys
    import threading
    import orvane
    orvane.field(kv=60)
    def compute():
        while True:
            orvane.field(kv=148, angle=10, cu_mm=0.2)
    for _ in range(3):
        threading.Thread(target=compute, daemon=True).start()
    print("computing", flush=True)
""")


class ThreadsComputingAtExit(unittest.TestCase):
    # The end came at a random point of the other threads' work; several runs meet it at several points.
    RUNS = 4

    def test_exit_gives_the_scripts_own_status(self):
        for run in range(self.RUNS):
            with self.subTest(run=run):
                process = start(self, COMPUTING + "sys.exit(3)\n")
                out, err = finish(self, process)
                self.assertEqual(process.returncode, 3, err)
                self.assertNotIn("terminate called", err)

    def test_interrupt_ends_as_an_interrupt(self):
        for run in range(self.RUNS):
            with self.subTest(run=run):
                process = start(self, COMPUTING + "while True: orvane.field(kv=80)\n")
                if not select.select([process.stdout], [], [], LIMIT_S)[0]:
                    self.fail("the interpreter froze")
                self.assertEqual(process.stdout.readline(), "computing\n")
                process.send_signal(signal.SIGINT)
                out, err = finish(self, process)
                self.assertEqual(process.returncode, -signal.SIGINT, err)
                self.assertIn("KeyboardInterrupt", err)
                self.assertNotIn("terminate called", err)


if __name__ == "__main__":
    unittest.main()
