#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the program's main window over AT-SPI, as a screen reader does. `wait` waits until the
# window is on the accessibility bus; `read COUNT BLANK PAGES SHEETS FIRST SECOND` types COUNT into
# the focused page count, waits until the step sentences say its plan, and checks that the first
# sentence was announced as it changed, the page lists, their names and labels, and the names of
# the buttons. Exits non-zero with what it read when something is missing.
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

announced = []

WINDOW = "Moravel. Распечатка книжки на Laser Jet"


def window():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        app.clear_cache()
        for j in range(app.get_child_count()):
            frame = app.get_child_at_index(j)
            if frame is not None and frame.get_name() == WINDOW:
                return frame
    return None


def objects(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from objects(child)


def text_of(node):
    try:
        return node.get_text(0, node.get_character_count())
    except Exception:  # not a text object
        return None


def labels_of(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def describe(frame):
    return "\n".join(
        f"  {node.get_role_name()} {node.get_name()!r} {text_of(node)!r}" for node in objects(frame))


def wait_for(condition, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass  # the events heard meanwhile
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    return None


def read(count, blank, pages, sheets, first, second):
    step1 = (f"добавьте ещё {blank} пустых страниц (Ctrl+Enter-Новая страница) "
             f"Это у вас получается {pages} страниц на {sheets} листов")
    step3 = f"Вставти {sheets} хороших бумаг"
    # What a screen reader hears announced as names change: the objects, read as they are then.
    listener = Atspi.EventListener.new(lambda event: announced.append(event.source.get_name()))
    listener.register("object:property-change:accessible-name")
    subprocess.run(["xdotool", "type", "--delay", "50", count], check=True)

    def said():
        frame = window()
        if frame is None:
            return None
        names = [node.get_name() for node in objects(frame) if node.get_role_name() == "label"]
        if any(step1 in name for name in names) and any(step3 in name for name in names):
            return frame
        return None

    frame = wait_for(said)
    if frame is None:
        frame = window()
        print(f"screen reader: the step sentences never said the plan of {count} pages; read:\n"
              + (describe(frame) if frame else "  no window"), file=sys.stderr)
        return 1
    if frame.get_role_name() != "frame":
        print(f"screen reader: the window reads as {frame.get_role_name()}", file=sys.stderr)
        return 1
    found = {}
    for node in objects(frame):
        role = node.get_role_name()
        # A one-line edit may say it is an entry or a text.
        found.setdefault(("text" if role == "entry" else role, node.get_name()), node)
    failures = []
    if not wait_for(lambda: any(step1 in name for name in announced), 10):
        failures.append(f"the first step was never announced with the plan; heard {announced!r}")
    runs = {
        "Шаг 3. Номера первого прогона (лицевые стороны)": (first, "Шаг 3."),
        "Шаг 4. Номера второго прогона (обороты)": (second, "Шаг 4."),
        "Введите количество страниц в вашем документе":
            (count, "Введите количество страниц в вашем документе"),
    }
    for name, (value, label) in runs.items():
        node = found.get(("text", name))
        if node is None:
            failures.append(f"no text object named {name!r}")
            continue
        if text_of(node) != value:
            failures.append(f"{name!r} holds {text_of(node)!r}, expected {value!r}")
        if labels_of(node) != [label]:
            failures.append(f"{name!r} is labelled by {labels_of(node)!r}, expected {label!r}")
    for button in ["Перепечатать лист", "Калькулятор", "Копировать", "Выход"]:
        if ("push button", button) not in found:
            failures.append(f"no push button named {button!r}")
    if failures:
        print("screen reader: " + "\n  ".join(failures) + "\nread:\n" + describe(frame),
              file=sys.stderr)
        return 1
    return 0


def main():
    if sys.argv[1:2] == ["wait"]:
        return 0 if wait_for(window) else 1
    if sys.argv[1:2] == ["read"] and len(sys.argv) == 8:
        return read(*sys.argv[2:])
    print("usage: screen_reader.py wait | read COUNT BLANK PAGES SHEETS FIRST SECOND",
          file=sys.stderr)
    return 2


sys.exit(main())
