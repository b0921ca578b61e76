"""The stand-in game serving a real song folder: the folder's song files are read in the background
with the song text reader; until the scan ends the HTTP song list says so and holds the songs found
so far; in the end it holds every song with artist, title and song hash, whatever the file's encoding."""

import hashlib
import json
import os
import shutil
import tempfile
import time
import unittest
import urllib.request

from vocarix_game_sim import GameSim, free_udp_ports

SONG_COUNT = 24


def song_text(number):
    lines = ["#TITLE:Lied %d über Grüße" % number, "#ARTIST:Sänger %02d" % number, "#MP3:song.mp3", "#BPM:300"]
    body = []
    for note in range(40):
        body.append(": %d 3 %d wört%d" % (note * 4, note % 5, note))
        if note % 8 == 7:
            body.append("- %d" % (note * 4 + 4))
    body.append("E")
    return "\n".join(lines + body) + "\n", body


def expected_hash(body):
    # Every line after the first body line, without line ends.
    return hashlib.md5("".join(body[1:]).encode("utf-8")).hexdigest()


class SongFolderTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vocarix-song-folder-")
        self.expected = {}
        encodings = [("utf-8", b""), ("utf-8", b"\xef\xbb\xbf"), ("utf-16-le", b"\xff\xfe")]
        for number in range(SONG_COUNT):
            text, body = song_text(number)
            encoding, mark = encodings[number % len(encodings)]
            subfolder = os.path.join(self.folder, "Sänger %02d" % number)
            os.makedirs(subfolder)
            with open(os.path.join(subfolder, "song.txt"), "wb") as file:
                file.write(mark + text.encode(encoding))
            self.expected[("Sänger %02d" % number, "Lied %d über Grüße" % number)] = expected_hash(body)
        with open(os.path.join(self.folder, "broken.txt"), "w") as file:
            file.write("#TITLE:no artist\n: 0 1 0 a\nE\n")
        with open(os.path.join(self.folder, "notes.txt"), "w") as file:
            file.write("just some notes\n")
        self.sim = GameSim(["--udp-port", str(free_udp_ports(1)[0]), "--song-folder", self.folder,
                            "--song-scan-pause-ms", "40"])
        self.url = "http://127.0.0.1:%d/api/rest/songs" % self.sim.ready["httpPort"]

    def tearDown(self):
        self.sim.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def song_list(self):
        with urllib.request.urlopen(self.url, timeout=5) as response:
            return json.loads(response.read().decode("utf-8"))

    def test_the_song_list_grows_while_the_folder_is_scanned(self):
        # WHEN the app asks while the scan runs
        first = self.song_list()
        self.assertFalse(first["IsSongScanFinished"])
        self.assertLess(first["SongCount"], SONG_COUNT)
        partial = None
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            listed = self.song_list()
            if not listed["IsSongScanFinished"] and 0 < listed["SongCount"] < SONG_COUNT:
                partial = listed
                break
            time.sleep(0.05)
        # THEN it gets the songs found so far
        self.assertIsNotNone(partial, "no partial song list seen")
        self.assertEqual(partial["SongCount"], len(partial["SongList"]))

        # WHEN the scan has ended
        finished = self.sim.wait_for("songScanFinished", timeout=20)
        self.assertIsNotNone(finished)
        self.assertEqual(finished["songCount"], SONG_COUNT)
        self.assertEqual(finished["skippedFileCount"], 2)
        skipped = {os.path.basename(event["path"]): event["error"] for event in self.sim.events("songFileSkipped")}
        self.assertEqual(skipped, {"broken.txt": "Required tag 'artist' was not set",
                                   "notes.txt": "Does not look like a song file; ignoring"})
        # THEN the list is complete, with each song's artist, title and hash
        final = self.song_list()
        self.assertTrue(final["IsSongScanFinished"])
        self.assertEqual(final["SongCount"], SONG_COUNT)
        listed = {(song["Artist"], song["Title"]): song["Hash"] for song in final["SongList"]}
        self.assertEqual(listed, self.expected)

    def test_a_missing_folder_ends_the_scan_with_an_empty_list(self):
        self.sim.stop()
        self.sim = GameSim(["--udp-port", str(free_udp_ports(1)[0]), "--song-folder", os.path.join(self.folder, "no")])
        self.url = "http://127.0.0.1:%d/api/rest/songs" % self.sim.ready["httpPort"]
        self.assertIsNotNone(self.sim.wait_for("songScanFinished", timeout=10))
        final = self.song_list()
        self.assertTrue(final["IsSongScanFinished"])
        self.assertEqual(final["SongList"], [])


if __name__ == "__main__":
    unittest.main()
