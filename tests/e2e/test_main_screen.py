"""The main screen as a person uses it: the real app in a real window of a private X server, pressed
and typed into with real X input events, against the stand-in game, with a private PulseAudio
microphone, inside an isolated network namespace. The window is read through the app's UI probe
(texts, what is on screen), the game's side through the stand-in game's events."""

import json
import os
import re
import shutil
import tempfile
import unittest

from main_screen_session import MainScreenSession

# Generous: a loaded two-core machine and the app built with sanitizers are slow.
DEADLINE = 30.0
REFUSAL = "This game is full: 4 of 4 microphones are connected."
# Unsorted, with an artist in lower case and one with an umlaut: only a linguistic comparison puts
# them where a reader expects them (by character code "beatles" and "Ärzte" would come last).
SONG_LINES = ("Queen - Bohemian Rhapsody", "beatles - Yesterday", "Coldplay - Yellow", "Ärzte - Schrei nach Liebe",
              "ABBA - Dancing Queen")
SORTED_SONG_LINES = ["ABBA - Dancing Queen", "Ärzte - Schrei nach Liebe", "beatles - Yesterday", "Coldplay - Yellow",
                     "Queen - Bohemian Rhapsody"]


def on_screen(name):
    return lambda seen: seen.get(name, {}).get("onScreen")


def text_of(seen, name):
    return seen.get(name, {}).get("text") or ""


def classes_of(seen, name):
    return (seen.get(name, {}).get("classes") or "").split()


def rows(seen):
    return seen.get("songListView", {}).get("rows", [])


def received_of_type(message_type):
    return lambda event: event.get("messageType") == message_type


def sent_client_name(event):
    return json.loads(event["text"]).get("ClientName")


class MainScreenTest(unittest.TestCase):
    def setUp(self):
        self.session = None

    def tearDown(self):
        if self.session is not None:
            self.session.stop()

    def start(self, sim_args=(), settings=None):
        self.session = MainScreenSession(sim_args=sim_args, settings=settings)
        return self.session

    def wait(self, condition, what, timeout=DEADLINE):
        return self.session.wait(condition, what, timeout=timeout)

    def wait_connected(self):
        return self.wait(on_screen("toggleRecordingButton"), "the connected state")

    def wait_for_sim(self, name, predicate=lambda event: True, since=0, what=None):
        event = self.session.sim.wait_for(name, predicate, timeout=DEADLINE, since=since)
        self.assertIsNotNone(event, "the game never saw " + (what or name) + "; app stderr:\n" +
                             self.session.app.stderr()[-3000:])
        return event

    def pitch_messages(self, since):
        return [event for event in self.session.sim.events("received", since=since)
                if received_of_type("BeatPitchEvents")(event)]

    def choose(self, picker, wanted):
        """Steps the picker with its next button, one shown step at a time, until its label shows
        the wanted item."""
        label = picker + "/itemLabel"
        shown = text_of(self.session.probe.elements()[0], label)
        offered = [shown]
        while shown != wanted:
            self.assertLess(len(offered), 10, picker + " never offered " + wanted + ": " + repr(offered))
            self.session.input.click(picker + "/nextItemButton")
            before = shown
            shown = text_of(self.wait(lambda seen: text_of(seen, label) != before, "the next item of " + picker),
                            label)
            offered.append(shown)

    def test_refused_then_connected_with_recording_on_and_off(self):
        session = self.start(sim_args=["--error-message", REFUSAL])

        # WHEN the game refuses every request, THEN the window shows its text, the count of failed
        # attempts, and from the fourth failed attempt on the troubleshooting hint. Every look at
        # the window must agree with that rule, whatever the machine's pace.
        looks = []

        def failed_attempts(seen):
            found = re.search(r"attempt (\d+)", text_of(seen, "connectionStatusText"))
            return int(found.group(1)) if found else None

        def refused_for_long_enough(seen):
            looks.append(seen)
            return (failed_attempts(seen) or 0) >= 5
        self.wait(refused_for_long_enough, "five failed attempts")
        counts = []
        for seen in looks:
            count = failed_attempts(seen)
            if count is None:
                continue
            counts.append(count)
            self.assertEqual(bool(on_screen("connectionThroubleshootingText")(seen)), count >= 4,
                             "hint at attempt %d" % count)
            self.assertTrue(on_screen("serverErrorResponseText")(seen), "refusal at attempt %d" % count)
            self.assertIn(REFUSAL, text_of(seen, "serverErrorResponseText"))
            self.assertFalse(on_screen("toggleRecordingButton")(seen))
        self.assertLessEqual(min(counts), 3, "the window was first seen at attempt %d" % min(counts))
        self.assertIn("Can't find the game?", text_of(looks[-1], "connectionThroubleshootingText"))

        # WHEN the game accepts, THEN the window shows the game's address and the recording button,
        # and neither the hint nor the refusal stays behind.
        session.sim.command("respond ok")
        connected = self.wait_connected()
        self.assertEqual(text_of(connected, "connectionStatusText"), "Connected to 127.0.0.1")
        for gone in ("connectionThroubleshootingText", "serverErrorResponseText", "connectingPlaceholder"):
            self.assertFalse(on_screen(gone)(connected), gone)
        self.assertNotIn("stopRecordingButton", classes_of(connected, "toggleRecordingButton"))

        # Before the button is pressed, the game hears the channel stay alive but no pitches.
        session.sing()
        self.wait_for_sim("received", received_of_type("StillAliveCheck"), what="a still-alive check")
        self.assertEqual(self.pitch_messages(since=0), [])

        # WHEN the button is pressed, THEN it shows the recording state and pitches reach the game.
        mark = session.sim.mark()
        session.input.click("toggleRecordingButton")
        self.wait(lambda seen: "stopRecordingButton" in classes_of(seen, "toggleRecordingButton"), "recording")
        self.wait_for_sim("received", received_of_type("BeatPitchEvents"), since=mark, what="a pitch message")

        # WHEN it is pressed again, THEN the recording state ends and the game hears no more pitches.
        # The channel is one ordered stream: after a grace of one still-alive round for what was
        # under way, nothing but still-alive checks may follow for the next round and beyond.
        session.input.click("toggleRecordingButton")
        self.wait(lambda seen: "stopRecordingButton" not in classes_of(seen, "toggleRecordingButton"),
                  "the end of recording")
        stopped = session.sim.mark()
        self.assertIsNotNone(session.sim.wait_for_count("received", 2, received_of_type("StillAliveCheck"),
                                                        timeout=DEADLINE, since=stopped), "the channel went quiet")
        after_stop = session.sim.events("received", since=stopped)
        first_check = next(i for i, event in enumerate(after_stop) if received_of_type("StillAliveCheck")(event))
        self.assertEqual([event["text"] for event in after_stop[first_check:]
                          if not received_of_type("StillAliveCheck")(event)], [])

    def test_song_view_asks_the_game_and_lists_the_songs_sorted_and_searched(self):
        folder = tempfile.mkdtemp(prefix="vocarix-e2e-songs-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        songs = os.path.join(folder, "songs.txt")
        with open(songs, "w", encoding="utf-8") as stream:
            stream.write("\n".join(SONG_LINES) + "\n")
        session = self.start(sim_args=["--songs", songs])
        self.wait_connected()
        self.assertEqual(session.sim.events("httpRequest"), [], "songs asked for before the view was opened")

        # WHEN the song tab is pressed, THEN the game's HTTP server is asked for the song list and
        # the songs appear, one line each, sorted by artist.
        session.input.click("showSongViewButton")
        request = self.wait_for_sim("httpRequest", what="a song list request")
        self.assertEqual((request["method"], request["path"]), ("GET", "/api/rest/songs"))
        listed = self.wait(lambda seen: len(rows(seen)) == len(SONG_LINES), "the songs")
        self.assertTrue(on_screen("songListView")(listed))
        self.assertFalse(on_screen("toggleRecordingButton")(listed))
        self.assertEqual(rows(listed), SORTED_SONG_LINES)
        self.assertTrue(on_screen("songSearchHint")(listed))

        # WHEN a search is typed, THEN only the songs whose title or artist holds it stay, whatever
        # the letter case, and the hint gives way to the text.
        session.input.click("songSearchTextField")
        session.input.type_text("QUEEN")
        searched = self.wait(lambda seen: len(rows(seen)) == 2, "the searched songs")
        self.assertEqual(rows(searched), ["ABBA - Dancing Queen", "Queen - Bohemian Rhapsody"])
        self.assertFalse(on_screen("songSearchHint")(searched))
        session.input.key("ctrl+a", "BackSpace")
        session.input.type_text("zzz")
        self.wait(lambda seen: text_of(seen, "songSearchTextField") == "zzz" and rows(seen) == [],
                  "an empty search result")

        # WHEN the view is left and opened again, THEN the complete list shows again without a new request.
        session.input.click("showMicViewButton")
        session.input.click("showSongViewButton")
        again = self.wait(lambda seen: rows(seen) == SORTED_SONG_LINES, "the full list again")
        self.assertEqual(text_of(again, "songSearchTextField"), "")
        self.assertEqual(len(session.sim.events("httpRequest")), 1)

    def test_typed_client_name_is_sent_and_kept(self):
        session = self.start()
        self.wait_connected()

        # WHEN a new singer name is typed and submitted with Enter, THEN the next connect request carries it.
        mark = session.sim.mark()
        session.input.click("clientNameTextField")
        session.input.key("ctrl+a", "BackSpace")
        session.input.type_text("Lena Sings")
        session.input.key("Return")
        self.wait_for_sim("connectRequest", lambda event: sent_client_name(event) == "Lena Sings", since=mark,
                          what="a connect request with the new name")
        self.wait_connected()

        # THEN the settings file keeps it after the app has ended.
        code, _ = session.app.stop()
        self.assertEqual(code, 0, session.app.stderr()[-3000:])
        with open(session.settings_path, encoding="utf-8") as stream:
            self.assertEqual(json.load(stream)["ClientName"], "Lena Sings")

    def test_menu_switches_to_german_and_developer_mode(self):
        session = self.start(settings={"IsDevModeEnabled": False})
        connected = self.wait_connected()
        for hidden in ("fpsLabel", "recordingDeviceInfo", "connectionInfoText", "closeMenuButton"):
            self.assertFalse(on_screen(hidden)(connected), hidden)

        # WHEN the menu button is pressed and German chosen, THEN German texts appear at once.
        session.input.click("showMenuButton")
        self.wait(on_screen("closeMenuButton"), "the menu")
        self.choose("languagePicker", "German")
        german = self.wait(lambda seen: text_of(seen, "closeMenuButton") == "Zurück", "the menu in German")
        self.assertEqual(text_of(german, "languageLabel"), "Sprache")
        self.assertEqual(text_of(german, "devModeLabel"), "Entwicklermodus")
        self.assertEqual(text_of(german, "devModePicker/itemLabel"), "Nein")

        # WHEN developer mode is turned on and the menu closed, THEN the frame rate and the device
        # line are on screen, and the connection line names the address the game answered from.
        self.choose("devModePicker", "Ja")
        session.input.click("closeMenuButton")
        shown = self.wait(lambda seen: all(on_screen(name)(seen) for name in
                                           ("fpsLabel", "recordingDeviceInfo", "connectionInfoText")),
                          "the developer lines")
        self.assertFalse(on_screen("closeMenuButton")(shown))
        self.assertEqual(text_of(shown, "connectionStatusText"), "Verbunden mit 127.0.0.1")
        self.assertEqual(text_of(shown, "showMicViewButton"), "Mikrofon")
        self.assertTrue(text_of(shown, "fpsLabel").startswith("FPS: "))
        self.assertTrue(text_of(shown, "recordingDeviceInfo").startswith("Sample Rate:"))
        self.assertEqual(text_of(shown, "connectionInfoText"),
                         "Connected to 127.0.0.1:%d" % session.sim.ready["udpPort"])


if __name__ == "__main__":
    unittest.main()
