"""Builds the extension schedconv._schedconv with CMake, from the repository's own library
sources and catalogue (the folder above this one), as the module target of the normal build
tree (SCHEDCONV_BUILD_PYTHON). Everything else is in pyproject.toml.

SCHEDCONV_CMAKE_ARGS adds arguments to the configure step, e.g.
"-DSCHEDCONV_CCTZ_SOURCE=/path/to/abseil" to compile the zone library into the module rather
than link the system's libcctz; CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs.
"""

import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent


def project_version() -> str:
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*SchedConv\s+VERSION\s+([0-9.]+)", text)
    if not found:
        raise RuntimeError(f"no project version in {SOURCE / 'CMakeLists.txt'}")
    return found.group(1)


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        extra = shlex.split(os.environ.get("SCHEDCONV_CMAKE_ARGS", ""))
        # A build tree for each set of arguments: CMake's cache would keep an earlier one's.
        tag = hashlib.sha256("\0".join(extra).encode()).hexdigest()[:12]
        build_dir = Path(self.build_temp).resolve() / f"cmake-{tag}"
        build_dir.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DSCHEDCONV_BUILD_PYTHON=ON",
            "-DSCHEDCONV_BUILD_TESTS=OFF",
            "-DSCHEDCONV_BUILD_TOOLS=OFF",
            "-DSCHEDCONV_INSTALL=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
        ]
        configure += extra
        subprocess.check_call(configure)
        build = ["cmake", "--build", str(build_dir), "--target", "schedconv_python"]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            build += ["-j", str(os.cpu_count() or 1)]
        subprocess.check_call(build)
        suffix = sysconfig.get_config_var("EXT_SUFFIX") or ".so"
        built = build_dir / "python" / "schedconv" / f"_schedconv{suffix}"
        if not built.exists():
            raise RuntimeError(f"CMake built no {built}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[CMakeExtension("schedconv._schedconv")],
    cmdclass={"build_ext": CMakeBuild},
)
