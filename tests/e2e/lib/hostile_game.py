"""tools/attack-game.py (a hostile or broken stand-in for the game) for end-to-end tests."""

import os
import sys

from vocarix_game_sim import EventProcess

ATTACK_GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "attack-game.py")


class HostileGame(EventProcess):
    """attack-game.py in one of its modes; stop() ends it (and removes its packet filter)."""

    def __init__(self, mode, args=(), command_prefix=()):
        super().__init__([sys.executable, ATTACK_GAME, mode, *args], command_prefix)
