"""The package as `cmake --install` puts it in place: it imports and formats from a prefix that
was moved after installing, with nothing but PYTHONPATH pointing at it."""

import os
import pathlib
import shutil
import subprocess
import sys
import unittest

from support import DEMO, GOLDEN, SCRATCH

BUILD_DIR = os.environ.get("QV_BUILD_DIR")
CMAKE = os.environ.get("QV_CMAKE", "cmake")


@unittest.skipUnless(BUILD_DIR, "QV_BUILD_DIR names no build directory to install from")
class InstallTest(unittest.TestCase):
    def test_installed_package_imports_and_formats_from_a_moved_prefix(self):
        staged = SCRATCH / "staged"
        for component in ("runtime", "python"):
            subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", str(staged),
                            "--component", component], check=True, stdout=subprocess.DEVNULL)
        prefix = SCRATCH / "prefix"
        shutil.move(str(staged), str(prefix))
        packages = [path.parent for path in prefix.rglob("qvreport/__init__.py")]
        self.assertEqual(1, len(packages))
        package = packages[0]
        for name in ("__init__.pyi", "py.typed"):
            self.assertTrue((package / name).is_file(), name)

        environment = {key: value for key, value in os.environ.items()
                       if key not in ("LD_LIBRARY_PATH", "PYTHONPATH")}
        environment["PYTHONPATH"] = str(package.parent)
        script = ("import sys, qvreport; print(qvreport._core.__file__); "
                  "sys.stdout.write(qvreport.format(sys.argv[1]))")
        result = subprocess.run([sys.executable, "-c", script, DEMO], env=environment,
                                check=True, stdout=subprocess.PIPE)
        where, text = result.stdout.split(b"\n", 1)
        self.assertTrue(pathlib.Path(where.decode()).is_relative_to(prefix))
        self.assertEqual(GOLDEN.read_bytes(), text)


if __name__ == "__main__":
    unittest.main()
