"""The worked examples of docs/python.md run as they stand; printed output must match the page."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import support

PAGE = os.path.join(support.SOURCE_DIR, "docs", "python.md")


def examples():
    """(code, expected output or None) for each python block, with the text block following it."""
    with open(PAGE, encoding="utf-8") as f:
        page = f.read()
    blocks = re.findall(r"```(python|text)\n(.*?)```", page, re.S)
    found = []
    for n, (kind, body) in enumerate(blocks):
        if kind == "python":
            after = blocks[n + 1] if n + 1 < len(blocks) else None
            found.append((body, after[1] if after and after[0] == "text" else None))
    return found


class Examples(unittest.TestCase):
    def test_the_pages_examples_run_and_print_what_it_shows(self):
        found = examples()
        self.assertEqual(len(found), 2)
        for n, (code, expected) in enumerate(found):
            with self.subTest(example=n + 1), tempfile.TemporaryDirectory() as folder:
                run = subprocess.run([sys.executable, "-c", code], cwd=folder, capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                if expected is not None:
                    self.assertEqual(run.stdout, expected)
                if "savefig" in code:
                    picture = os.path.join(folder, "heel-profile.png")
                    with open(picture, "rb") as f:
                        self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main()
