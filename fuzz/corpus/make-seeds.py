#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the seed corpus of each fuzz target beside this script: a few small inputs each,
shaped as the target reads its input. Run it again after changing a target's input format."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), "wb") as f:
        f.write(data)


def code(c, text=b""):
    return struct.pack("<h", c) + text


# The framer: the first byte picks the host's codes (odd) or the participant's; the rest are the
# streams' bytes, the lengths and time steps being read from the end.
chat = code(2500, b"A>>hello")
write("fuzz_framer", "host-join-chat", b"\x01" + code(1000, b"A") + chat + b"\x05\x03\x08\x02")
write("fuzz_framer", "host-split-code", b"\x01" + chat + chat[:1] + b"\x01\x09\x0b\x01")
write("fuzz_framer", "participant-notices",
      b"\x00" + code(1500, b"host") + code(7) + code(1000, b"B") + code(3000) + b"\x10\x0c")
write("fuzz_framer", "participant-kanji", b"\x00" + code(2500, "太郎>>日本語".encode("cp932")) + b"\x04")
write("fuzz_framer", "garbage", bytes(range(0, 64)))

# CP932: the first byte says how the rest is read as text, odd as UTF-8, even as UTF-16.
write("fuzz_cp932", "utf8-japanese", b"\x01" + "太郎>>こんにちは①ｱ".encode("utf-8"))
write("fuzz_cp932", "utf8-no-form", b"\x01" + "a\u00a5b\u301c\U0001F600\u007f".encode("utf-8"))
write("fuzz_cp932", "utf16-surrogates", b"\x00" + "x\U0001F600y".encode("utf-16-le") + b"\x00\xd8")
write("fuzz_cp932", "cp932-bytes", "日本語".encode("cp932") + b"\x82\x80\xa0")

# The sessions read events from the input's end and texts from its front, so any bytes make a
# run; these are a few whose events connect, join and chat.
write("fuzz_hostsession", "joins-and-lines", b"A>>hi\x00B\x00" + bytes([0, 1, 0, 2, 3, 0, 4, 9]) * 4)
write("fuzz_hostsession", "leaves-and-buttons", bytes([0, 0, 2, 6, 8, 1, 10, 7, 3]) * 6)
write("fuzz_hostsession", "short", b"\x00\x01\x02\x03")
# A newcomer in a freed slot while another connects during its join: its roster once lacked the
# last slot's participant.
write("fuzz_hostsession", "reused-slot-roster", bytes.fromhex(
    "bfc1c19669003200000141020300696d61706d61696c626f786e616d000000003200000149020300f6fd3d0bfffcfffb09"))
# A leave during a newcomer's join, after its name went to the newcomer: told at once, it once
# emptied the place that the newcomer's own name then took.
write("fuzz_hostsession", "leave-during-roster", bytes.fromhex(
    "422e0000e6e62f000128000303bfc5c1170000002a17003502066060600203008909"))
# A freed slot taken and joined while its leave notices still go out: the newcomer was once sent
# the leave of the one before it, which emptied its own name.
write("fuzz_hostsession", "slot-taken-while-its-leave-goes-out", bytes.fromhex(
    "413e3e68046e6330310073ff6e3200260238654e310063303100"))
# Everybody disconnected while a newcomer in a freed slot holds names of its join: it was once
# left holding them.
write("fuzz_hostsession", "disconnect-all-during-reused-roster", bytes.fromhex(
    "001f1f1fffffffff3e6a690a73543e73541f543e1f1f540154543e"))
write("fuzz_participantsession", "connect-and-chat", b"me\x005000\x00" + bytes([0, 1, 2, 3, 4, 5, 8]) * 4)
write("fuzz_participantsession", "disconnect", bytes([0, 1, 3, 2, 4, 9, 1, 6, 7]) * 5)
write("fuzz_participantsession", "short", b"\x00\x01\x02")
