"""Screenshots of the main screen in every state: each row of the connection table, recording, the
song view's states, the menu, developer mode, German, and the window sizes from a small phone to a
desktop. Run through tools/main-screen-screenshots.sh (isolated network, private X server)."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e", "lib"))
from main_screen_session import MainScreenSession  # noqa: E402


def by_name(name):
    return lambda seen: seen.get(name)


def on_screen(name):
    return lambda seen: seen.get(name, {}).get("onScreen")


def text_contains(name, part):
    return lambda seen: part in (seen.get(name, {}).get("text") or "")


def scroll_into_view(session, name, scroll_view="menuOverlayScrollView"):
    """Turns the mouse wheel over the scroll view until the element shows (and once more, to show it whole)."""
    for _ in range(20):
        shown = session.probe.elements()[0].get(name, {}).get("onScreen")
        x, y = session.input._centre(scroll_view)
        session.x.xdotool("mousemove", "--sync", x, y)
        session.x.xdotool("click", "5")
        time.sleep(0.2)
        if shown:
            return
    raise AssertionError(name + " does not scroll into view")


def rows(seen):
    return seen.get("songListView", {}).get("rows", [])


class Shooter:
    def __init__(self, folder):
        self.folder = folder
        self.paths = []

    def shot(self, session, name):
        path = os.path.join(self.folder, name + ".png")
        session.screenshot(path)
        self.paths.append(path)
        print(path, flush=True)


# What a full game answers, in the app's two languages.
REFUSAL = "This game is full: 4 of 4 microphones are connected."
REFUSAL_GERMAN = "Dieses Spiel ist voll: 4 von 4 Mikrofonen sind verbunden."


def refuse_after_hint(session, text, wait_for_hint=True):
    """The stand-in game, silent until the troubleshooting hint shows, answers with a refusal."""
    if wait_for_hint:
        session.wait(on_screen("connectionThroubleshootingText"), "the troubleshooting hint", timeout=20)
    session.sim.command("respond error " + text)
    session.sim.command("answer on")
    session.wait(on_screen("serverErrorResponseText"), "the game's error text")


def connection_and_views(shooter):
    """One phone-sized run through the connection table, recording, songs, menu and languages."""
    session = MainScreenSession(window_size=(360, 640), sim_args=["--silent", "--generated-songs", "20000"])
    try:
        shooter.shot(session, "01-connecting")
        session.wait(text_contains("connectionStatusText", "("), "a failed attempt")
        shooter.shot(session, "02-failed-attempts")
        session.input.click("showSongViewButton")
        session.wait(lambda seen: rows(seen) and "game" in rows(seen)[0], "the not-connected line")
        shooter.shot(session, "03-songs-not-connected")
        session.input.click("showMicViewButton")
        session.wait(on_screen("connectionThroubleshootingText"), "the troubleshooting hint", timeout=20)
        shooter.shot(session, "04-troubleshooting-hint")
        refuse_after_hint(session, REFUSAL, wait_for_hint=False)
        shooter.shot(session, "05-refused-by-the-game")
        session.sim.command("respond ok")
        session.wait(on_screen("toggleRecordingButton"), "the connected state")
        shooter.shot(session, "06-connected")

        session.sing()
        session.input.click("toggleRecordingButton")
        session.wait(lambda seen: (seen.get("micNoteText", {}).get("text") or "-") != "–", "a sung note")
        shooter.shot(session, "07-recording")
        session.input.click("toggleRecordingButton")
        session.silence()

        session.input.click("showSongViewButton")
        session.wait(lambda seen: len(rows(seen)) > 1000, "the songs")
        shooter.shot(session, "08-songs")
        session.input.click("songSearchTextField")
        session.input.type_text("liebe")
        session.wait(lambda seen: rows(seen) and all("liebe" in row.lower() for row in rows(seen)), "the filtered songs")
        shooter.shot(session, "09-songs-filtered")
        session.input.key("ctrl+a", "BackSpace")
        session.input.type_text("zzzz")
        session.wait(lambda seen: not rows(seen), "an empty search result")
        shooter.shot(session, "10-songs-nothing-matches")
        session.input.click("showMicViewButton")

        session.input.click("showMenuButton")
        session.wait(on_screen("closeMenuButton"), "the menu")
        shooter.shot(session, "11-menu")
        session.input.click("devModePicker/nextItemButton")
        session.wait(text_contains("devModePicker/itemLabel", "Yes"), "developer mode on")
        session.input.click("closeMenuButton")
        session.wait(on_screen("fpsLabel"), "the frame rate")
        shooter.shot(session, "12-developer-mode")

        session.input.click("showMenuButton")
        session.wait(on_screen("closeMenuButton"), "the menu")
        while "German" not in (session.text("languagePicker/itemLabel") or ""):
            session.input.click("languagePicker/nextItemButton")
        session.wait(text_contains("closeMenuButton", "Zurück"), "the menu in German")
        shooter.shot(session, "13-menu-german")
        session.input.click("closeMenuButton")
        shooter.shot(session, "14-german")
        session.input.click("showSongViewButton")
        session.wait(lambda seen: len(rows(seen)) > 1000, "the songs")
        shooter.shot(session, "15-songs-german")
    finally:
        session.stop()


def network_panel(shooter):
    """The network panel with the game address: a malformed address, a name that does not resolve
    (the isolated network has no name server), and an IPv6 address while the app sends from IPv4."""
    # A game that does not answer: names are looked up only while the app searches.
    session = MainScreenSession(window_size=(360, 640), sim_args=["--silent"])
    try:
        session.input.click("showMenuButton")
        session.wait(on_screen("closeMenuButton"), "the menu")
        scroll_into_view(session, "gameAddressTextField")
        session.input.click("gameAddressTextField")
        session.input.type_text("192.168.1.300")
        session.input.key("Return")
        session.wait(on_screen("gameAddressProblemText"), "the problem of the address")
        scroll_into_view(session, "ownHostTextField")
        shooter.shot(session, "18-game-address-malformed")
        scroll_into_view(session, "gameAddressTextField")
        session.input.click("gameAddressTextField")
        session.input.key("ctrl+a", "BackSpace")
        session.input.type_text("karaoke-pc.invalid")
        session.input.key("Return")
        session.wait(text_contains("gameAddressProblemText", "karaoke-pc.invalid"), "the name that is not found",
                     timeout=30)
        scroll_into_view(session, "ownHostTextField")
        shooter.shot(session, "19-game-address-not-found")
        # An IPv6 address while the app sends from IPv4: said as such, not as not found.
        scroll_into_view(session, "gameAddressTextField")
        session.input.click("gameAddressTextField")
        session.input.key("ctrl+a", "BackSpace")
        session.input.type_text("fe80::1")
        session.input.key("Return")
        session.wait(text_contains("gameAddressProblemText", "IPv6"), "the address of the other kind", timeout=30)
        scroll_into_view(session, "ownHostTextField")
        shooter.shot(session, "21-game-address-other-family")
    finally:
        session.stop()


def german_refused(shooter):
    """The refused state in German on a small phone: the German hint is the longest text of the screen."""
    session = MainScreenSession(window_size=(360, 640), sim_args=["--silent"],
                                settings={"GameSettings": {"language": "German"}})
    try:
        refuse_after_hint(session, REFUSAL_GERMAN)
        shooter.shot(session, "20-refused-by-the-game-german")
    finally:
        session.stop()


def song_view_states(shooter):
    """The song view while the game still scans its songs, and with a game that has none."""
    for name, sim_args in (("16-songs-scan-running", ["--scan-unfinished"]), ("17-no-songs", ["--generated-songs", "0"])):
        session = MainScreenSession(window_size=(360, 640), sim_args=sim_args)
        try:
            session.wait(on_screen("toggleRecordingButton"), "the connected state")
            session.input.click("showSongViewButton")
            session.wait(lambda seen: rows(seen) and rows(seen)[0] != "Loading song list...", "the answer")
            shooter.shot(session, name)
        finally:
            session.stop()


def landscape(shooter):
    """A phone held sideways: the game refusing after the hint showed, the songs, the menu."""
    session = MainScreenSession(window_size=(640, 360), sim_args=["--silent", "--generated-songs", "20000"])
    try:
        refuse_after_hint(session, REFUSAL)
        shooter.shot(session, "landscape-refused-by-the-game")
        session.sim.command("respond ok")
        session.wait(on_screen("toggleRecordingButton"), "the connected state")
        session.input.click("showSongViewButton")
        session.wait(lambda seen: len(rows(seen)) > 1000, "the songs")
        shooter.shot(session, "landscape-songs")
        session.input.click("showMenuButton")
        session.wait(on_screen("closeMenuButton"), "the menu")
        shooter.shot(session, "landscape-menu")
    finally:
        session.stop()


# Phones by their device pixels and density, a phone held sideways, a desktop window.
SIZES = (
    ("phone-360x640", (360, 640), 1),
    ("phone-1080x2400", (360, 800), 3),
    ("phone-landscape-2400x1080", (800, 360), 3),
    ("landscape-640x360", (640, 360), 1),
    ("desktop-900x1000", (900, 1000), 1),
    ("desktop-1080x2400", (1080, 2400), 1),
)


def sizes(shooter):
    """Recording, connected, at every size; the menu too on the desktop."""
    for name, window_size, scale_factor in SIZES:
        session = MainScreenSession(window_size=window_size, scale_factor=scale_factor,
                                    settings={"IsDevModeEnabled": False})
        try:
            session.wait(on_screen("toggleRecordingButton"), "the connected state")
            session.sing()
            session.input.click("toggleRecordingButton")
            session.wait(lambda seen: (seen.get("micNoteText", {}).get("text") or "-") != "–", "a sung note")
            shooter.shot(session, "size-" + name)
            if name.startswith("desktop-900"):
                session.input.click("showMenuButton")
                session.wait(on_screen("closeMenuButton"), "the menu")
                shooter.shot(session, "size-" + name + "-menu")
        finally:
            session.stop()
    # The tallest window while the game is looked for, with the troubleshooting hint and the game's text.
    session = MainScreenSession(window_size=(1080, 2400), sim_args=["--silent"], settings={"IsDevModeEnabled": False})
    try:
        refuse_after_hint(session, REFUSAL)
        shooter.shot(session, "size-desktop-1080x2400-refused")
    finally:
        session.stop()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/main-screen-screenshots"
    os.makedirs(folder, exist_ok=True)
    shooter = Shooter(folder)
    # Further arguments pick parts by name (for instance "network_panel sizes"); none: all of them.
    parts = {part.__name__: part for part in (connection_and_views, network_panel, german_refused, song_view_states,
                                                       landscape, sizes)}
    for name in sys.argv[2:] or list(parts):
        parts[name](shooter)


if __name__ == "__main__":
    main()
