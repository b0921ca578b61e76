"""The desktop installation and the Debian package: what `cmake --install` puts where, that the
desktop entry and the AppStream metainfo validate, that the installed app starts, and what the
.deb holds and depends on."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from vocarix_app import BIN_DIR, RunningApp

BUILD_DIR = os.path.dirname(os.path.abspath(BIN_DIR))
APP_ID = "org.vocarix.Companion"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def run(*command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} exited with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result


class DesktopPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="vocarix-e2e-package-")
        cls.root = os.path.join(cls.folder, "root")
        env = dict(os.environ, DESTDIR=cls.root)
        run("cmake", "--install", BUILD_DIR, "--prefix", "/usr", env=env)
        cls.usr = os.path.join(cls.root, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_the_installed_files_are_where_desktops_look_for_them(self):
        expected = [
            "bin/vocarix-companion",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            "lib/systemd/user/vocarix-companion-headless.service",
        ] + [f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png" for size in ICON_SIZES]
        for path in expected:
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(os.path.join(self.usr, path)), path)
        self.assertTrue(os.access(os.path.join(self.usr, "bin/vocarix-companion"), os.X_OK))
        with open(os.path.join(self.usr, f"share/icons/hicolor/48x48/apps/{APP_ID}.png"), "rb") as stream:
            self.assertEqual(stream.read(8), b"\x89PNG\r\n\x1a\n")

    def test_the_desktop_entry_and_the_metainfo_validate(self):
        desktop = os.path.join(self.usr, f"share/applications/{APP_ID}.desktop")
        result = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("error", result.stdout.lower())
        with open(desktop, encoding="utf-8") as stream:
            entry = stream.read()
        self.assertIn("Exec=vocarix-companion\n", entry)
        self.assertIn(f"Icon={APP_ID}\n", entry)
        metainfo = os.path.join(self.usr, f"share/metainfo/{APP_ID}.metainfo.xml")
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(metainfo, encoding="utf-8") as stream:
            self.assertNotIn("@", stream.read(), "an unreplaced placeholder")

    def test_the_installed_app_starts_and_ends_cleanly(self):
        app = RunningApp(executable=os.path.join(self.usr, "bin/vocarix-companion"))
        settings = os.path.join(app.data_folder, "Settings.json")
        self.assertTrue(app.wait_for_file(settings, timeout=15.0), app.stderr())
        time.sleep(1.0)
        code, _ = app.stop()
        self.assertEqual(code, 0, app.stderr())

    def test_the_debian_package_holds_the_installation_and_names_its_runtime_packages(self):
        output = os.path.join(self.folder, "deb")
        os.makedirs(output)
        run("cpack", "-G", "DEB", "-B", output, "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"))
        packages = [name for name in os.listdir(output) if name.endswith(".deb")]
        self.assertEqual(len(packages), 1, os.listdir(output))
        self.assertRegex(packages[0], r"^vocarix-companion_[0-9.]+_[a-z0-9]+\.deb$")
        deb = os.path.join(output, packages[0])
        contents = run("dpkg-deb", "--contents", deb).stdout
        for path in ("./usr/bin/vocarix-companion", f"./usr/share/applications/{APP_ID}.desktop",
                     f"./usr/share/metainfo/{APP_ID}.metainfo.xml",
                     f"./usr/share/icons/hicolor/256x256/apps/{APP_ID}.png"):
            with self.subTest(path=path):
                self.assertIn(path, contents)
        depends = run("dpkg-deb", "--field", deb, "Depends").stdout
        for package in ("libqt6widgets6", "libqt6multimedia6", "libqt6uitools6", "gstreamer1.0-pulseaudio",
                        "gstreamer1.0-plugins-good"):
            with self.subTest(package=package):
                self.assertIn(package, depends)


if __name__ == "__main__":
    unittest.main()
