#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The host's desktop notification as a user and the session bus meet it.

  notification_check.py PORT APP_ID LOG SHOT -- SERVER...

Runs on the test's display and session bus, with the host window listening on PORT, its
output going to LOG and no notification server yet; SERVER is the notification server's
command, which this starts, stops and starts again. A peer joins and sends lines; another
program (xmessage) takes the focus from the host. The bus is watched as a monitor: every call
to org.freedesktop.Notifications, its answer and the server's signals. SHOT is a screenshot
with the notification on screen.
"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time

from gi.repository import Gio, GLib

DEADLINE = 20  # seconds for anything awaited; generous, as other tests run beside this
QUIET = 2  # seconds in which a call that should not come would have come
NAME = "org.freedesktop.Notifications"
MSG_JOIN, MSG_CHAT = 1000, 2500


def fail(message):
    sys.exit(f"FAIL: {message}")


def wait_for(what, check, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        found = check()
        if found:
            return found
        time.sleep(0.05)
    fail(f"{what}: not within {deadline}s")


class Monitor:
    """Every message to, from and about the notification server, as the bus routes it."""

    def __init__(self):
        self.messages = []
        self.lock = threading.Lock()
        self.monitoring = False
        address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.bus.add_filter(self.seen)
        rules = [f"interface='{NAME}'", "type='method_return'", "type='error'"]
        self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                           GLib.Variant("(asu)", (rules, 0)), None, Gio.DBusCallFlags.NONE, -1,
                           None)
        self.monitoring = True

    def seen(self, _bus, message, incoming):
        # Until it is a monitor, the connection takes its own answers; then it only looks.
        if not self.monitoring:
            return message
        if incoming:
            body = message.get_body()
            with self.lock:
                self.messages.append({
                    "type": message.get_message_type().value_nick,
                    "member": message.get_member(),
                    "serial": message.get_serial(),
                    "reply_serial": message.get_reply_serial(),
                    "sender": message.get_sender(),
                    "destination": message.get_destination(),
                    "error": message.get_error_name(),
                    "args": body.unpack() if body is not None else (),
                })
        return None  # a monitor only looks

    def all(self):
        with self.lock:
            return list(self.messages)

    def program_calls(self, program):
        return [m for m in self.all() if m["type"] == "method-call" and m["sender"] == program]

    def answer(self, call):
        for m in self.all():
            if m["reply_serial"] == call["serial"] and m["destination"] == call["sender"]:
                return m
        return None

    def signals(self, member):
        return [m["args"] for m in self.all() if m["type"] == "signal" and m["member"] == member]

    def name_has_owner(self):
        return self.ask_bus("NameHasOwner", GLib.Variant("(s)", (NAME,)))[0]

    def ask_bus(self, method, args):
        # The monitor may not call: a second connection asks.
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", method, args, None,
                             Gio.DBusCallFlags.NONE, -1, None).unpack()


class Peer:
    """A participant that joins the host and sends lines, reading what the host relays."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=DEADLINE)
        self.received = b""
        self.sock.sendall(MSG_JOIN.to_bytes(2, "little") + "peer".encode("cp932"))
        time.sleep(0.5)  # each message apart from the next, so that the host cuts them there

    def say(self, text):
        line = "peer>>" + text
        self.sock.sendall(MSG_CHAT.to_bytes(2, "little") + line.encode("cp932"))
        time.sleep(0.5)
        return line

    def relayed(self, line, deadline):
        wanted = line.encode("cp932")
        self.sock.settimeout(0.1)
        end = time.monotonic() + deadline
        while wanted not in self.received and time.monotonic() < end:
            try:
                self.received += self.sock.recv(65536)
            except socket.timeout:
                pass
        return wanted in self.received


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def window(name):
    found = xdotool("search", "--sync", "--onlyvisible", "--name", f"^{name}$").split()
    return found[0] if found else None


def focused_name():
    return xdotool("getwindowfocus", "getwindowname")


def top_of(a, b):
    """Which of two windows is above the other."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                          text=True).stdout
    order = [int(line.split()[0], 16) for line in tree.splitlines()
             if line.strip().startswith("0x")]
    # xwininfo lists the children from the top down.
    ia, ib = order.index(int(a)), order.index(int(b))
    return a if ia < ib else b


class Check:
    def __init__(self, port, app_id, log, shot, server):
        self.app_id, self.log, self.shot, self.server_command = app_id, log, shot, server
        self.monitor = Monitor()
        self.server = None
        self.start_server()
        self.host = window("KAMIRO Server")
        if self.host is None:
            fail("no host window")
        self.other = subprocess.Popen(["xmessage", "-geometry", "400x200+100+100",
                                       "another program"], stderr=subprocess.DEVNULL)
        self.other_window = wait_for("the other program's window", lambda: window("xmessage"))
        self.peer = Peer(port)
        self.program = None  # the program's name on the bus, from its first call

    def start_server(self):
        self.server = subprocess.Popen(self.server_command, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        wait_for("the notification server on the bus", self.monitor.name_has_owner)

    def focus(self, wid, name):
        xdotool("windowfocus", "--sync", wid)
        wait_for(f"the focus in {name}", lambda: focused_name() == name)
        time.sleep(0.3)  # the program hears of the change

    def away(self):
        self.focus(self.other_window, "xmessage")

    def back(self):
        self.focus(self.host, "KAMIRO Server")

    def notify_calls(self):
        return [c for c in self.monitor.all()
                if c["type"] == "method-call" and c["member"] == "Notify"]

    def next_notify(self, count_before):
        call = wait_for(f"Notify call {count_before + 1}",
                        lambda: len(self.notify_calls()) > count_before
                        and self.notify_calls()[count_before])
        answer = wait_for("the answer to Notify", lambda: self.monitor.answer(call))
        self.program = call["sender"]
        return call, answer

    def expect_notify(self, count_before, replaces, body):
        call, answer = self.next_notify(count_before)
        app, replaces_id, icon, summary, text, actions, hints, timeout = call["args"]
        if (app, icon, summary) != ("KAMIRO", "kamiro", "KAMIRO: peer"):
            fail(f"Notify's name, icon and summary: {(app, icon, summary)}")
        if replaces_id != replaces:
            fail(f"Notify replaces {replaces_id}, not {replaces}")
        if text != body:
            fail(f"Notify's body {text!r}, not {body!r}")
        if hints.get("desktop-entry") != self.app_id or "default" not in actions[::2]:
            fail(f"Notify's hints {hints} and actions {actions}")
        if answer["type"] != "method-return":
            fail(f"Notify answered {answer}")
        (notification,) = answer["args"]
        print(f"PASS: Notify(replaces_id={replaces_id}, summary={summary!r}, body={text!r}, "
              f"icon={icon!r}, desktop-entry={hints['desktop-entry']!r}) -> {notification}")
        return notification

    def run(self):
        # While the host window is active, a line makes no call at all.
        self.back()
        self.peer.say("見ている間の行")
        time.sleep(QUIET)
        if any(m["type"] == "method-call" and m["destination"] == NAME
               for m in self.monitor.all()):
            fail(f"a call while the window was active: {self.monitor.all()}")
        print("PASS: no call to the notification server while the window is active")

        # In the background: one notification, then the same one replaced.
        self.away()
        self.peer.say("一つ目 <b>&</b>")
        first = self.expect_notify(0, 0, "一つ目 &lt;b&gt;&amp;&lt;/b&gt;")
        self.peer.say("二つ目")
        again = self.expect_notify(1, first, "2件の新しい発言\n二つ目")
        if again != first:
            fail(f"the replacement has the id {again}, not {first}")
        time.sleep(0.5)
        subprocess.run(["import", "-window", "root", self.shot], check=True)

        # A click on it: the server says which action, and the window is active and on top.
        bubble = wait_for("the notification on screen", lambda: window("Notification"))
        xdotool("mousemove", "--window", bubble, "60", "60", "click", "1")
        wait_for("ActionInvoked", lambda: (first, "default") in
                 self.monitor.signals("ActionInvoked"))
        wait_for("the host window active after the click",
                 lambda: focused_name() == "KAMIRO Server")
        if top_of(self.host, self.other_window) != self.host:
            fail("the host window is not above the other program's")
        print("PASS: the click invoked the default action; the host window is active and on top")

        # Away again: a new notification, counting from one; back at the window, it goes.
        self.away()
        self.peer.say("三つ目")
        third = self.expect_notify(2, 0, "三つ目")
        self.back()
        wait_for("CloseNotification", lambda: any(
            c["member"] == "CloseNotification" and c["args"] == (third,)
            for c in self.monitor.program_calls(self.program)))
        print(f"PASS: the window made active closes notification {third}")

        # No server: the call fails, and the program says nothing and goes on.
        self.server.terminate()
        self.server.wait()
        wait_for("the server gone", lambda: not self.monitor.name_has_owner())
        written = os.path.getsize(self.log)
        self.away()
        self.peer.say("四つ目")
        _, answer = self.next_notify(3)
        if answer["type"] != "error":
            fail(f"Notify without a server answered {answer}")
        if not self.peer.relayed(self.peer.say("四つ目の後"), DEADLINE):
            fail("the host relays no line after the call failed")
        _, answer = self.next_notify(4)  # the second line's update, which fails too
        time.sleep(0.5)
        if os.path.getsize(self.log) != written:
            with open(self.log, encoding="utf-8", errors="replace") as out:
                fail(f"the program wrote when the call failed: {out.read()[written:]}")
        print(f"PASS: without a server, Notify failed ({answer['error']}) and the program "
              "wrote nothing")

        # The server back: the next line notifies again, with all that came meanwhile.
        self.start_server()
        time.sleep(1.2)  # past the interval in which the notification is not updated
        self.peer.say("五つ目")
        fifth = self.expect_notify(5, 0, "3件の新しい発言\n五つ目")

        # A server that hangs: its call waits, the window goes on (the host relays), and no
        # second call goes out; once it answers, the wait ends in one replacement.
        os.kill(self.server.pid, signal.SIGSTOP)
        time.sleep(1.2)
        self.peer.say("六つ目")
        wait_for("Notify to the hung server", lambda: len(self.notify_calls()) > 6)
        line = self.peer.say("七つ目")
        if not self.peer.relayed(line, 3):
            fail("the host did not relay a line while the server hung")
        time.sleep(1.5)
        if len(self.notify_calls()) != 7:
            fail(f"{len(self.notify_calls()) - 7} more calls while one was out")
        print("PASS: while the server hung, the host relayed and sent no second call")
        os.kill(self.server.pid, signal.SIGCONT)
        self.expect_notify(6, fifth, "4件の新しい発言\n六つ目")
        self.expect_notify(7, fifth, "5件の新しい発言\n七つ目")
        print("PASS: once the server answered, one replacement with the last line")

    def close(self):
        self.other.terminate()
        if self.server is not None:
            os.kill(self.server.pid, signal.SIGCONT)
            self.server.terminate()


def main():
    port, app_id, log, shot = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    if sys.argv[5] != "--":
        sys.exit(__doc__)
    check = Check(port, app_id, log, shot, sys.argv[6:])
    try:
        check.run()
    finally:
        check.close()


if __name__ == "__main__":
    main()
