#!/usr/bin/env python3
"""A hostile or broken stand-in for the Vocarix game, to play faults against the real app.

Each mode answers the app's connect requests (or, as a stranger, sends its own responses) and then
misbehaves in one way. Everything it does is printed as one JSON object per line on stdout, like
vocarix-game-sim does, so tests and people can follow it.

Run it only inside an isolated network namespace (tools/in-isolated-net.sh): it answers broadcasts
and, in the packet-filter modes, changes the namespace's nftables rules (its own table, removed at
the end). It answers only requests from this machine.

    tools/in-isolated-net.sh tools/attack-game.py stop-reading

Modes:
  stop-reading   accepts the message channel with a 4 KiB receive buffer, asks the app to record,
                 and never reads what the app sends
  port-overflow  answers with MessagingPort 65536 + P, where P is a port it listens on itself, and
                 reports any connection that arrives on P
  flood          accepts the channel and sends position lines, plain text, binary and NUL bytes and
                 unknown messages as fast as it can (--rate lines per second, 0 = unlimited)
  stranger       answers nothing; from --from-address (127.0.0.2) it sends garbage, refusals and
                 valid-looking responses for --client-id to the app's --client-port, --rate a second
  syn-drop       answers, but its message port drops every connection attempt (nftables)
  vanish         accepts the channel, then after --after seconds drops every packet of it
                 (nftables), as a game whose computer lost the network
"""

import argparse
import json
import os
import select
import signal
import socket
import subprocess
import sys
import threading
import time

NFT_TABLE = "vocarix_attack_game"


def emit(event, **members):
    line = json.dumps({"event": event, "wallTimeMillis": int(time.time() * 1000), **members})
    with emit.lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


emit.lock = threading.Lock()


def nft(*commands):
    """Runs nft commands; returns the error text or None."""
    result = subprocess.run(["nft", *commands], capture_output=True, text=True)
    return result.stderr.strip() or None if result.returncode != 0 else None


def drop_packets(*rules):
    """Adds rules that drop matching packets, in the tool's own table (input and output)."""
    nft("delete", "table", "inet", NFT_TABLE)
    for command in (["add", "table", "inet", NFT_TABLE],
                    ["add", "chain", "inet", NFT_TABLE, "input", "{ type filter hook input priority 0 ; }"],
                    ["add", "chain", "inet", NFT_TABLE, "output", "{ type filter hook output priority 0 ; }"]):
        error = nft(*command)
        if error:
            raise RuntimeError("nft " + " ".join(command) + ": " + error)
    for rule in rules:
        for chain in ("input", "output"):
            error = nft("add", "rule", "inet", NFT_TABLE, chain, *rule.split())
            if error:
                raise RuntimeError("nft rule " + rule + ": " + error)
    emit("packetFilter", rules=list(rules))


def remove_packet_filter():
    nft("delete", "table", "inet", NFT_TABLE)


class Responder(threading.Thread):
    """Answers the app's connect requests on the game's UDP port with the response the mode wants."""

    def __init__(self, udp_port, messaging_port):
        super().__init__(daemon=True)
        self.messaging_port = messaging_port
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.socket.bind(("0.0.0.0", udp_port))
        self.udp_port = self.socket.getsockname()[1]
        self.stopping = False

    def run(self):
        while not self.stopping:
            ready, _, _ = select.select([self.socket], [], [], 0.2)
            if not ready:
                continue
            data, sender = self.socket.recvfrom(65536)
            text = data.decode("utf-8", "replace")
            emit("connectRequest", **{"from": f"{sender[0]}:{sender[1]}", "text": text[:2000]})
            if not (sender[0].startswith("127.") or sender[0] == "0.0.0.0"):
                continue  # only this machine
            try:
                request = json.loads(text)
            except ValueError:
                continue
            response = json.dumps({"ClientName": request.get("ClientName"), "ClientId": request.get("ClientId"),
                                   "ErrorMessage": None, "MessagingPort": self.messaging_port,
                                   "HttpServerPort": 0, "$type": "ConnectResponseDto"}, separators=(",", ":"))
            self.socket.sendto(response.encode("utf-8"), sender)
            emit("connectResponse", to=f"{sender[0]}:{sender[1]}", text=response)


def listen(receive_buffer=None, port=0):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if receive_buffer is not None:
        # Set before listening: accepted connections inherit it.
        server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    server.bind(("127.0.0.1", port))
    server.listen(8)
    return server


def accept(server, stop_event):
    while not stop_event.is_set():
        ready, _, _ = select.select([server], [], [], 0.2)
        if ready:
            connection, peer = server.accept()
            emit("clientConnected", peer=f"{peer[0]}:{peer[1]}")
            return connection
    return None


def send_line(connection, text):
    connection.sendall((text + "\n").encode("utf-8"))


START_RECORDING = '{"MessageType":"StartRecording","$type":"StartRecordingMessageDto"}'


def position_line(position_in_millis):
    return ('{"SongBpm":300,"SongGap":0,"PositionInSongInMillis":' + str(position_in_millis) +
            ',"MessageType":"PositionInSong","$type":"PositionInSongDto"}')


def watch_closed(connection, stop_event, read=True):
    """Waits until the app closes the channel (reading what it sends unless read is False). The
    socket stays blocking: another thread may be sending on it."""
    while not stop_event.is_set():
        if not read:
            # Never reads: a closed channel shows as a socket error or hang-up only.
            poller = select.poll()
            poller.register(connection, select.POLLRDHUP | select.POLLHUP | select.POLLERR)
            if poller.poll(200):
                emit("clientDisconnected", reason="closed by the app")
                return
            continue
        ready, _, _ = select.select([connection], [], [], 0.2)
        if not ready:
            continue
        try:
            data = connection.recv(65536, socket.MSG_DONTWAIT)
        except (BlockingIOError, InterruptedError):
            continue
        except OSError as error:
            emit("clientDisconnected", reason=str(error))
            return
        if not data:
            emit("clientDisconnected", reason="closed by the app")
            return


def serve_channels(arguments, stop_event, on_connected, receive_buffer=None, read=True):
    """Accepts channel after channel (the app reconnects) and runs on_connected for each."""
    server = listen(receive_buffer)
    responder = Responder(arguments.udp_port, server.getsockname()[1])
    responder.start()
    emit("ready", udpPort=responder.udp_port, messagingPort=server.getsockname()[1])
    while not stop_event.is_set():
        connection = accept(server, stop_event)
        if connection is None:
            break
        worker = threading.Thread(target=on_connected, args=(connection,), daemon=True)
        worker.start()
        watch_closed(connection, stop_event, read=read)
        connection.close()
    responder.stopping = True


def mode_stop_reading(arguments, stop_event):
    def on_connected(connection):
        send_line(connection, START_RECORDING)
        emit("sent", text=START_RECORDING)

    serve_channels(arguments, stop_event, on_connected, receive_buffer=4096, read=False)


def mode_port_overflow(arguments, stop_event):
    trap = listen()
    trap_port = trap.getsockname()[1]
    responder = Responder(arguments.udp_port, 65536 + trap_port)
    responder.start()
    emit("ready", udpPort=responder.udp_port, messagingPort=65536 + trap_port, trapPort=trap_port)
    while not stop_event.is_set():
        ready, _, _ = select.select([trap], [], [], 0.2)
        if ready:
            connection, peer = trap.accept()
            emit("connectedToCutPort", peer=f"{peer[0]}:{peer[1]}", port=trap_port)
            connection.close()
    responder.stopping = True


def mode_flood(arguments, stop_event):
    garbage = [
        "HTTP/1.1 200 OK",
        "\x00\x01\x02binary\x1b[31m red \x7f" + "\x00" * 64,
        "{not json at all" + "x" * 3000 + "}",
        '{"MessageType":9,"Payload":"' + "y" * 5000 + '"}',
        '{"BeatPitchEvents":[],"MessageType":"BeatPitchEvents"}',
    ]

    def on_connected(connection):
        sent = 0
        started = time.monotonic()
        position = 0
        try:
            while not stop_event.is_set():
                batch = []
                for i in range(500):
                    position += 1
                    batch.append(position_line(position) if i % 2 else garbage[(position // 2) % len(garbage)])
                connection.sendall(("\n".join(batch) + "\n").encode("utf-8", "surrogateescape"))
                sent += len(batch)
                if arguments.rate > 0:
                    ahead = sent / arguments.rate - (time.monotonic() - started)
                    if ahead > 0:
                        time.sleep(ahead)
        except OSError:
            pass
        emit("floodEnded", lines=sent, seconds=round(time.monotonic() - started, 3))

    serve_channels(arguments, stop_event, on_connected)


def mode_stranger(arguments, stop_event):
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sender.bind((arguments.from_address, 0))
    target = ("127.0.0.1", arguments.client_port)
    texts = [
        b"\x00\xffgarbage from a stranger",
        json.dumps({"ClientName": "x", "ClientId": arguments.client_id, "ErrorMessage": "You are banned"}).encode(),
        json.dumps({"ClientName": "Stranger", "ClientId": arguments.client_id, "MessagingPort": 1,
                    "HttpServerPort": 0}).encode(),
    ]
    emit("ready", fromAddress=arguments.from_address, clientPort=arguments.client_port)
    count = 0
    interval = 1.0 / arguments.rate if arguments.rate > 0 else 0.01
    while not stop_event.is_set():
        sender.sendto(texts[count % len(texts)], target)
        count += 1
        if count % 100 == 0:
            emit("strangerSent", count=count)
        time.sleep(interval)
    emit("strangerSent", count=count)


def mode_syn_drop(arguments, stop_event):
    server = listen()
    port = server.getsockname()[1]
    drop_packets(f"tcp dport {port} tcp flags & (syn|ack) == syn drop")
    responder = Responder(arguments.udp_port, port)
    responder.start()
    emit("ready", udpPort=responder.udp_port, messagingPort=port)
    while not stop_event.is_set():
        ready, _, _ = select.select([server], [], [], 0.2)
        if ready:
            connection, peer = server.accept()
            emit("clientConnected", peer=f"{peer[0]}:{peer[1]}")
            connection.close()
    responder.stopping = True


def mode_vanish(arguments, stop_event):
    port_holder = {}

    def on_connected(connection):
        if stop_event.wait(arguments.after):
            return
        drop_packets(f"tcp dport {port_holder['port']} drop", f"tcp sport {port_holder['port']} drop")
        emit("vanished", port=port_holder["port"])

    server = listen()
    port_holder["port"] = server.getsockname()[1]
    responder = Responder(arguments.udp_port, port_holder["port"])
    responder.start()
    emit("ready", udpPort=responder.udp_port, messagingPort=port_holder["port"])
    connection = accept(server, stop_event)
    if connection is not None:
        on_connected(connection)
        stop_event.wait()
        connection.close()
    responder.stopping = True


MODES = {
    "stop-reading": mode_stop_reading,
    "port-overflow": mode_port_overflow,
    "flood": mode_flood,
    "stranger": mode_stranger,
    "syn-drop": mode_syn_drop,
    "vanish": mode_vanish,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=sorted(MODES))
    parser.add_argument("--udp-port", type=int, default=34567, help="the game's UDP port (default 34567)")
    parser.add_argument("--client-port", type=int, default=34568, help="stranger: the app's UDP port")
    parser.add_argument("--client-id", default="", help="stranger: the app's client id")
    parser.add_argument("--from-address", default="127.0.0.2", help="stranger: the address to send from")
    parser.add_argument("--rate", type=float, default=0, help="flood: lines, stranger: datagrams per second")
    parser.add_argument("--after", type=float, default=2.0, help="vanish: seconds after the connect")
    parser.add_argument("--duration", type=float, default=0, help="seconds to run (0: until stdin closes or quit)")
    arguments = parser.parse_args()
    if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
        sys.exit("attack-game: run inside tools/in-isolated-net.sh (it answers broadcasts and may change nftables)")

    stop_event = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop_event.set())
    signal.signal(signal.SIGINT, lambda *_: stop_event.set())

    def read_commands():
        for line in sys.stdin:
            if line.strip() == "quit":
                break
        stop_event.set()

    if not sys.stdin.isatty():
        threading.Thread(target=read_commands, daemon=True).start()
    if arguments.duration > 0:
        threading.Timer(arguments.duration, stop_event.set).start()
    try:
        MODES[arguments.mode](arguments, stop_event)
    except Exception as error:  # noqa: BLE001 - reported as an event, then the tool ends
        emit("fatal", error=str(error))
        return 1
    finally:
        stop_event.set()
        remove_packet_filter()
        emit("stopped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
