#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader finds of the running program, through the accessibility bus.

  accessibility_walk.py check TITLE...   walks each named window of the program: every control
                                         that takes focus, every label and every picture must
                                         have a name, and no button may be named by a bare
                                         number; prints the tree
  accessibility_walk.py name TITLE ROLE NAME    waits for a control of that role and name in a
                                               window of that title
  accessibility_walk.py press TITLE ROLE NAME   does the first action (press, click, choose) of
                                               the window's control of that role and name
  accessibility_walk.py focus TITLE ROLE NAME   waits for the window to have the keyboard and
                                               gives that control the focus
  accessibility_walk.py write TITLE ROLE NAME TEXT   puts TEXT into that control, as its whole
                                                    text
  accessibility_walk.py shows TITLE TEXT   waits for a control of the window to show TEXT (in
                                           its text, name or description)
  accessibility_walk.py labels TITLE CAPTION...   in the window, each caption is a label that
                                                 labels one control, which names it as labelled
                                                 by the caption (a screen reader says it once)
  accessibility_walk.py role TITLE ROLE  the window's role on the bus
  accessibility_walk.py chat PORT        joins the host on PORT as a raw peer, sends a line and
                                         waits for the host's log to announce it as inserted text;
                                         while the peer is there, its slot button must name it
"""
import re
import socket
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 20  # seconds for anything awaited; generous, as other tests run beside this
BARE_NUMBER = re.compile(r"^\s*\d+\s*$")
# Roles whose controls show a text or a value and so must say what they are.
VALUE_ROLES = {"label", "text", "entry", "password text", "spin button", "combo box"}
# Roles of pictures: a screen reader says what a picture shows only by its name.
PICTURE_ROLES = {"image", "icon", "animation"}


def program_windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "KAMIRO":
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None:
                yield window


def windows_titled(title):
    for window in program_windows():
        if window.name == title and window.getState().contains(pyatspi.STATE_VISIBLE):
            yield window


def find_window(title):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        for window in windows_titled(title):
            return window
        time.sleep(0.2)
    sys.exit(f"FAIL: no window '{title}' on the accessibility bus within {DEADLINE}s")


def walk(node, faults, depth=0, out=None):
    state = node.getState()
    if not state.contains(pyatspi.STATE_VISIBLE):
        return
    role = node.getRoleName()
    name = node.name or ""
    description = node.description or ""
    focusable = state.contains(pyatspi.STATE_FOCUSABLE)
    line = "  " * depth + f"{role} «{name}»" + (f" ({description})" if description else "")
    if out is not None:
        out.append(line + (" [focusable]" if focusable else ""))
    if (focusable or role in VALUE_ROLES or role in PICTURE_ROLES) and not name.strip():
        faults.append(f"{role} without a name, under «{node.parent.name if node.parent else ''}»")
    if role in ("push button", "toggle button") and BARE_NUMBER.match(name):
        faults.append(f"{role} named by a bare number: {name}")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, faults, depth + 1, out)


def check(titles):
    failed = False
    for title in titles:
        faults, tree = [], []
        walk(find_window(title), faults, 0, tree)
        print(f"--- {title}: {len(tree)} visible nodes")
        print("\n".join(tree))
        for fault in faults:
            print(f"FAIL: {title}: {fault}", file=sys.stderr)
        failed = failed or bool(faults)
    sys.exit(1 if failed else 0)


def control(node, role, name):
    if node.getRoleName() == role and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = control(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


# In any window of that title: a message box may share its title with the window it is over,
# and several copies of the program may run.
def has_control(title, role, name):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        for window in windows_titled(title):
            found = control(window, role, name)
            if found is not None:
                return found
        time.sleep(0.2)
    sys.exit(f"FAIL: no {role} «{name}» in '{title}'")


def press(title, role, name):
    found = has_control(title, role, name)
    pyatspi.setTimeout(3000, 15000)
    try:
        found.queryAction().doAction(0)
    except GLib.GError:
        # An action that opens a modal box (the quit question) answers only once the box has
        # closed; the box is there, and the caller goes on to answer it.
        pass


def awaited(test):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end and not test():
        time.sleep(0.1)
    return test()


def focus(title, role, name):
    """Once the window has the keyboard, what is typed goes to the control."""
    found = has_control(title, role, name)
    if not awaited(lambda: find_window(title).getState().contains(pyatspi.STATE_ACTIVE)):
        sys.exit(f"FAIL: '{title}' did not get the keyboard")
    found.queryComponent().grabFocus()
    if not awaited(lambda: found.getState().contains(pyatspi.STATE_FOCUSED)):
        sys.exit(f"FAIL: {role} «{name}» in '{title}' took no focus")


def write(title, role, name, text):
    found = has_control(title, role, name)
    if not found.queryEditableText().setTextContents(text):
        sys.exit(f"FAIL: {role} «{name}» in '{title}' took no text")


def shown(node):
    """Everything the node and those under it show: names, descriptions and texts."""
    try:
        text = node.queryText().getText(0, -1)
    except NotImplementedError:
        text = ""
    found = [node.name or "", node.description or "", text]
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found += shown(child)
    return found


def shows(title, text):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        if any(text in what for what in shown(find_window(title))):
            return
        time.sleep(0.2)
    texts = [what for what in shown(find_window(title)) if what]
    sys.exit(f"FAIL: nothing in '{title}' shows «{text}», only: {' | '.join(texts)}")


def relation_targets(node, kind):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == kind:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def labels(title, captions):
    window = find_window(title)
    failed = False
    for caption in captions:
        label = control(window, "label", caption)
        targets = relation_targets(label, pyatspi.RELATION_LABEL_FOR) if label else []
        if len(targets) != 1:
            print(f"FAIL: {title}: «{caption}» labels {len(targets)} controls", file=sys.stderr)
            failed = True
            continue
        target = targets[0]
        back = relation_targets(target, pyatspi.RELATION_LABELLED_BY)
        if [b.name for b in back] != [caption]:
            print(f"FAIL: {title}: {target.getRoleName()} «{target.name}» is labelled by "
                  f"{[b.name for b in back]}, not «{caption}»", file=sys.stderr)
            failed = True
            continue
        print(f"{title}: «{caption}» labels {target.getRoleName()} «{target.name}»")
    sys.exit(1 if failed else 0)


def role(title, expected):
    found = find_window(title).getRoleName()
    if found != expected:
        sys.exit(f"FAIL: '{title}' is a {found}, not a {expected}")
    print(f"'{title}' is a {found}")


def chat(port):
    heard = []

    def inserted(event):
        source = event.source
        if source is not None and source.name == "チャットのログ":
            heard.append(str(event.any_data))

    pyatspi.Registry.registerEventListener(inserted, "object:text-changed:insert")
    peer = socket.create_connection(("127.0.0.1", port), timeout=DEADLINE)
    peer.sendall((1000).to_bytes(2, "little") + "peer".encode("cp932"))
    time.sleep(0.5)  # the join and the line as two messages, well apart
    line = "peer>>読み上げのテスト"
    peer.sendall((2500).to_bytes(2, "little") + line.encode("cp932"))
    context = GLib.MainContext.default()
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end and not any(line in text for text in heard):
        context.iteration(False)
        time.sleep(0.01)
    if not any(line in text for text in heard):
        sys.exit(f"FAIL: the host's log announced no inserted text «{line}»; heard {heard}")
    print(f"PASS: the log announced the line as inserted text: {heard}")
    has_control("KAMIRO Server", "push button", "1番の参加者（peer）を切断")
    print("PASS: the slot button names the peer that joined")
    peer.close()


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "check":
        check(args)
    elif command == "name":
        has_control(*args)
    elif command == "press":
        press(*args)
    elif command == "focus":
        focus(*args)
    elif command == "write":
        write(*args)
    elif command == "shows":
        shows(*args)
    elif command == "labels":
        labels(args[0], args[1:])
    elif command == "role":
        role(*args)
    elif command == "chat":
        chat(int(args[0]))
    else:
        sys.exit(__doc__)
