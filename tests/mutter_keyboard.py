#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A keyboard for mutter's headless backend, which has none: keys go in through mutter's
remote desktop interface on the session bus, as a remote desktop's would.

  mutter_keyboard.py   prints "ready" once the keyboard is there; then reads key names (a
                       letter, space, Return), one a line, types each (pressed and released)
                       into the window that has the keyboard, and prints "ok" after each
"""
import sys
import time

from gi.repository import Gio, GLib

DEADLINE = 20  # seconds for mutter to offer the interface
SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"
KEYSYMS = {"space": 0x20, "Return": 0xFF0D, "Control_L": 0xFFE3}

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, args=None):
    return bus.call_sync(SERVICE, path, interface, method, args, None, 0, -1, None)


def new_session():
    end = time.monotonic() + DEADLINE
    while True:
        try:
            return call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession").unpack()[0]
        except GLib.Error:
            if time.monotonic() > end:
                raise
            time.sleep(0.2)


def tap(session, name):
    keysym = KEYSYMS.get(name) or ord(name)
    for pressed in (True, False):
        call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))
        time.sleep(0.04)


# The session lasts as long as this connection to the bus.
session = new_session()
call(session, SESSION, "Start")
# mutter makes the keyboard on the first key, and the key that makes it is lost: a Control
# tap makes it before anything is typed.
tap(session, "Control_L")
print("ready", flush=True)
for line in sys.stdin:
    tap(session, line.strip())
    print("ok", flush=True)
