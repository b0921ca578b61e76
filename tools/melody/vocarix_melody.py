"""Sung melodies for the companion app's demo and end-to-end tests.

A melody is a small song text: the header lines #TITLE, #ARTIST, #BPM and #GAP, and one line per note,
": START LENGTH PITCH SYLLABLE", with START and LENGTH in beats and PITCH in half-tones from middle C
(MIDI note = PITCH + 60). As in the game's songs, BPM counts quarter beats: one beat lasts
60000 / (4 * BPM) ms, and beat 0 lies GAP ms after the start of the song. Line breaks ("- BEAT") and
"E" are accepted and ignored.

The melody is sung by a voice made of harmonics with vibrato, and fed into a private PulseAudio
server's pipe source, which the app records as a microphone.
"""

import array
import math
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

SAMPLE_RATE = 44100


class MelodyError(ValueError):
    pass


class Note:
    def __init__(self, start_beat, length_in_beats, midi_note, text=""):
        self.start_beat = start_beat
        self.length_in_beats = length_in_beats
        self.midi_note = midi_note
        self.text = text

    @property
    def end_beat(self):
        return self.start_beat + self.length_in_beats


class Melody:
    def __init__(self, bpm, gap_in_millis, notes, title="", artist=""):
        if not bpm > 0:
            raise MelodyError("the tempo (#BPM) must be above 0")
        self.bpm = bpm
        self.gap_in_millis = gap_in_millis
        self.notes = sorted(notes, key=lambda note: note.start_beat)
        self.title = title
        self.artist = artist

    @property
    def millis_per_beat(self):
        return 60000.0 / (4.0 * self.bpm)

    def beat_to_millis(self, beat):
        return self.gap_in_millis + beat * self.millis_per_beat

    @property
    def duration_in_millis(self):
        last_beat = max((note.end_beat for note in self.notes), default=0)
        return self.beat_to_millis(last_beat)

    def note_at_beat(self, beat):
        for note in self.notes:
            if note.start_beat <= beat < note.end_beat:
                return note
        return None

    @staticmethod
    def parse(text, name="melody"):
        headers = {}
        notes = []
        for number, raw in enumerate(text.splitlines(), start=1):
            line = raw.strip()
            if not line or line.startswith("-") or line == "E":
                continue
            if line.startswith("#"):
                key, separator, value = line[1:].partition(":")
                if not separator:
                    raise MelodyError(f"{name}:{number}: header without ':'")
                headers[key.strip().upper()] = value.strip()
                continue
            if line[0] in ":*":
                fields = line[1:].split(None, 3)
                if len(fields) < 3:
                    raise MelodyError(f"{name}:{number}: a note needs START LENGTH PITCH")
                try:
                    start, length, pitch = (int(field) for field in fields[:3])
                except ValueError:
                    raise MelodyError(f"{name}:{number}: START, LENGTH and PITCH must be whole numbers") from None
                if length <= 0:
                    raise MelodyError(f"{name}:{number}: the length must be above 0")
                notes.append(Note(start, length, pitch + 60, fields[3] if len(fields) > 3 else ""))
                continue
            raise MelodyError(f"{name}:{number}: not a header, note, line break or end: {line}")
        try:
            bpm = float(headers["BPM"].replace(",", "."))
            gap = float(headers.get("GAP", "0").replace(",", "."))
        except KeyError:
            raise MelodyError(f"{name}: #BPM is missing") from None
        except ValueError:
            raise MelodyError(f"{name}: #BPM and #GAP must be numbers") from None
        if not notes:
            raise MelodyError(f"{name}: no notes")
        return Melody(bpm, gap, notes, headers.get("TITLE", ""), headers.get("ARTIST", ""))

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as stream:
            return Melody.parse(stream.read(), os.path.basename(path))


def midi_to_hz(midi_note):
    return 440.0 * 2.0 ** ((midi_note - 69) / 12.0)


# The voice: harmonics falling off like a sung vowel, 5.5 Hz vibrato of a quarter half-tone,
# soft onsets and endings.
HARMONICS = (1.0, 0.55, 0.35, 0.22, 0.12)
VIBRATO_HZ = 5.5
VIBRATO_DEPTH_IN_HALFTONES = 0.25
RAMP_IN_MILLIS = 25.0
AMPLITUDE = 0.25


def sing(melody, sample_rate=SAMPLE_RATE, tail_in_millis=500.0):
    """The sung melody as float samples from song time 0 (silence before the first note)."""
    total = int((melody.duration_in_millis + tail_in_millis) * sample_rate / 1000.0)
    samples = array.array("f", bytes(4 * total))
    norm = AMPLITUDE / sum(HARMONICS)
    two_pi = 2.0 * math.pi
    for note in melody.notes:
        first = int(melody.beat_to_millis(note.start_beat) * sample_rate / 1000.0)
        last = min(total, int(melody.beat_to_millis(note.end_beat) * sample_rate / 1000.0))
        count = last - first
        ramp = max(1, int(RAMP_IN_MILLIS * sample_rate / 1000.0))
        base = midi_to_hz(note.midi_note)
        phase = 0.0
        for i in range(count):
            t = i / sample_rate
            frequency = base * 2.0 ** (VIBRATO_DEPTH_IN_HALFTONES * math.sin(two_pi * VIBRATO_HZ * t) / 12.0)
            phase += two_pi * frequency / sample_rate
            value = 0.0
            for k, weight in enumerate(HARMONICS, start=1):
                value += weight * math.sin(k * phase)
            envelope = min(1.0, i / ramp, (count - i) / ramp)
            samples[first + i] = norm * envelope * value
    return samples


class PrivatePulseAudio:
    """A PulseAudio server of our own in a temporary folder, with a pipe source as microphone.

    Whatever the feeder writes into the source's FIFO, paced by the clock, is what the microphone
    hears. Clients find the server through PULSE_SERVER=server_address. stop() ends exactly the
    server this object started.
    """

    def __init__(self, source_name="VirtualMic", sample_rate=SAMPLE_RATE):
        if shutil.which("pulseaudio") is None:
            raise RuntimeError("pulseaudio is not installed")
        self.source_name = source_name
        self.sample_rate = sample_rate
        self.folder = tempfile.mkdtemp(prefix="vocarix-pulse-")
        self.fifo_path = os.path.join(self.folder, source_name + ".fifo")
        self.socket_path = os.path.join(self.folder, "native")
        self.server_address = "unix:" + self.socket_path
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "XDG_RUNTIME_DIR",
                                      "HOME")}
        for key in ("PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "XDG_RUNTIME_DIR", "HOME"):
            environment[key] = self.folder
        self._log = open(os.path.join(self.folder, "server.log"), "wb")
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--log-target=stderr",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + self.socket_path,
             f"--load=module-pipe-source source_name={source_name} file={self.fifo_path} format=float32le "
             f"rate={sample_rate} channels=1 source_properties=device.description={source_name}",
             "--load=module-null-sink sink_name=Speaker sink_properties=device.description=Speaker"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log, env=environment)
        deadline = time.monotonic() + 10.0
        while not (self._accepts_connections() and os.path.exists(self.fifo_path)):
            if self.process.poll() is not None or time.monotonic() > deadline:
                log = self.server_log()
                self.stop()
                raise RuntimeError("pulseaudio did not come up:\n" + log)
            time.sleep(0.02)
        self._lock = threading.Lock()
        self._source = lambda first_time, count: None
        self._feeding = True
        self.fed_sample_count = 0
        self.feed_start = None
        self._feeder = threading.Thread(target=self._feed, daemon=True)
        self._feeder.start()

    def _accepts_connections(self):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(self.socket_path)
                return True
            except OSError:
                return False

    def server_log(self):
        try:
            with open(os.path.join(self.folder, "server.log"), "rb") as stream:
                return stream.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def client_environment(self):
        return {"PULSE_SERVER": self.server_address}

    def sing(self, source):
        """From now on the microphone hears source(nominal_time, count): a sequence of `count` floats
        for the samples whose nominal time (time.monotonic() seconds at which they are due) starts at
        nominal_time, or None for silence."""
        with self._lock:
            self._source = source

    def silence(self):
        self.sing(lambda first_time, count: None)

    def tone(self, frequency_in_hz, amplitude=0.3):
        def source(first_time, count):
            return [amplitude * math.sin(2.0 * math.pi * frequency_in_hz * (first_time + i / self.sample_rate))
                    for i in range(count)]
        self.sing(source)

    def song(self, samples, song_start_time):
        """The samples of a song whose time 0 is due at monotonic time song_start_time."""
        def source(first_time, count):
            first = int(round((first_time - song_start_time) * self.sample_rate))
            if first + count <= 0 or first >= len(samples):
                return None
            chunk = [0.0] * count
            for i in range(max(0, -first), min(count, len(samples) - first)):
                chunk[i] = samples[first + i]
            return chunk
        self.sing(source)

    def nominal_time(self, sample_index):
        return self.feed_start + sample_index / self.sample_rate

    def _feed(self):
        # Opened for writing without a reader fails; the server holds the FIFO open for reading.
        fifo = os.open(self.fifo_path, os.O_WRONLY)
        chunk = self.sample_rate // 100
        silence = bytes(4 * chunk)
        self.feed_start = time.monotonic()
        try:
            while self._feeding:
                nominal = self.nominal_time(self.fed_sample_count)
                with self._lock:
                    source = self._source
                values = source(nominal, chunk)
                data = silence if values is None else array.array("f", values).tobytes()
                view = memoryview(data)
                while view and self._feeding:
                    written = os.write(fifo, view)
                    view = view[written:]
                self.fed_sample_count += chunk
                # Each chunk is written when it is due, so it reaches the source at its own time.
                delay = self.nominal_time(self.fed_sample_count) - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
        except OSError:
            pass
        finally:
            os.close(fifo)

    def stop(self):
        self._feeding = False
        feeder = getattr(self, "_feeder", None)
        if feeder is not None:
            feeder.join(timeout=2.0)
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5.0)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
