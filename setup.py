"""Builds the Python module `hsp` for pip: configures this project's CMake build for the library
alone (no editor, tests or benchmarks), builds the module's target for the interpreter pip
runs, and puts the module where setuptools packs it."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        config = ["-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                  "-DHSE_EDITOR=OFF", "-DHSE_BUILD_TESTS=OFF", "-DHSE_BUILD_BENCH=OFF",
                  "-DHSE_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"]
        if shutil.which("ccache"):
            config.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        subprocess.run(["cmake", *config], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "hsp_python", "-j", jobs],
                       check=True)
        built = next((build / "python" / "module").glob("hsp*.so"))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(ext_modules=[CMakeExtension("hsp")], cmdclass={"build_ext": CMakeBuild},
      options={"build": {"build_base": "build-python"}})
