#!/usr/bin/env python3
"""Drives the running configuration program from outside, as a user at its window does.

Runs under an X server of its own without a window manager (scripts/xvfb-test). Through the X
test extension it clicks the tool bar ("New Device", "Save Device", "New Device", "Open Device")
and types the file name into the file dialogs; it waits for the saved file and for the reopened
project's caption, and leaves a PNG of the main window for a person to look at. Starting and
ending the program is the caller's.

Usage: PlemoraSession.py <project file to save> <screenshot.png>
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PlemoraDriver import Display, Failure, wait_for, write_png  # noqa: E402

CAPTION = "OSTREL Plemora Wizard"
START_TIMEOUT = 40.0  # the window after the main loop starts, on a loaded machine
STEP_TIMEOUT = 20.0
POLL = 0.05


# ---- what the driver waits for --------------------------------------------------------------------

def tool_bar_buttons(width, height, rgb):
    """Centres of the tool bar's enabled text buttons, left to right.

    The bar is the second band of dark text below the window's top (the first is the menu bar);
    in it, runs of dark columns with gaps narrower than a button's spacing make one caption.
    Disabled captions are grey and stay below the darkness threshold."""
    def dark(x, y):
        i = (y * width + x) * 3
        return rgb[i] < 110 and rgb[i + 1] < 110 and rgb[i + 2] < 110

    rows = [any(dark(x, y) for x in range(0, min(width, 700))) for y in range(min(height, 160))]
    bands, start = [], None
    for y, has in enumerate(rows + [False]):
        if has and start is None:
            start = y
        elif not has and start is not None:
            bands.append((start, y))
            start = None
    if len(bands) < 2:
        return []
    top, bottom = bands[1]
    columns = [any(dark(x, y) for y in range(top, bottom)) for x in range(min(width, 700))]
    runs, start, gap = [], None, 0
    for x, has in enumerate(columns + [False] * 12):
        if has:
            if start is None:
                start = x
            gap, last = 0, x
        elif start is not None:
            gap += 1
            if gap > 9:  # word spaces are narrower, the space between two buttons wider
                runs.append((start, last))
                start = None
    middle = (top + bottom) // 2
    return [((a + b) // 2, middle) for a, b in runs]


# ---- the session ------------------------------------------------------------------------------------

def run(saved, screenshot):
    display = Display()
    try:
        def main_window():
            for w in display.top_levels():
                if display.title(w).startswith(CAPTION):
                    return w
            return None

        window = wait_for("the main window", main_window, START_TIMEOUT)
        caption = lambda: display.title(window)

        def buttons():
            found = tool_bar_buttons(*display.grab(window))
            return found if len(found) >= 3 else None

        new_button, open_button, save_button = wait_for("the painted tool bar", buttons, STEP_TIMEOUT)[:3]

        def dialog(title):
            def probe():
                for w in display.top_levels():
                    if w != window and display.title(w) == title:
                        return w
                return None
            return probe

        def use_file_dialog(title, path):
            box = wait_for("the dialog %r" % title, dialog(title), STEP_TIMEOUT)
            display.focus(box)
            display.key("a", ("Control_L",))  # the preset name goes
            display.type_text(path)
            # Enter may first close the name completion's list: pressed again while the dialog stays.
            end = time.monotonic() + STEP_TIMEOUT
            while dialog(title)():
                if time.monotonic() > end:
                    raise Failure("the dialog %r did not take %s" % (title, path))
                display.key("Return")
                wait_until = time.monotonic() + 2.0
                while dialog(title)() and time.monotonic() < wait_until:
                    time.sleep(POLL)

        # New, then save under a typed name.
        display.click(window, *new_button)
        # A new project is named by its title until it has a file.
        unsaved = lambda: (caption().startswith(CAPTION + " - ") and "/" not in caption()) or None
        wait_for("the new project's caption", unsaved, STEP_TIMEOUT)
        display.click(window, *save_button)
        use_file_dialog("Save As", saved)
        wait_for("the saved file", lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0, STEP_TIMEOUT)
        wait_for("the saved project's caption", lambda: caption() == CAPTION + " - " + saved or None,
                 STEP_TIMEOUT)

        # Another new project, then the saved one opened again.
        display.click(window, *new_button)
        wait_for("the second new project", unsaved, STEP_TIMEOUT)
        display.click(window, *open_button)
        use_file_dialog("Open", saved)

        # The open may end with a warning box (the load corrected something) that the user
        # closes (Esc: its only button is no default one); an error box fails the session.
        answered = {}  # box -> when Esc was pressed last

        def reopened():
            if caption() == CAPTION + " - " + saved:
                return True
            for w in display.top_levels():
                title = display.title(w)
                if title.startswith("Error"):
                    raise Failure("the open showed %r" % title)
                # A box is named after its kind only once it is up; the progress window comes and goes.
                if w == window or not title.startswith("Warning"):
                    continue
                # Pressed again while the box stays: its first keys may come before it takes them.
                if time.monotonic() - answered.get(w, 0.0) < 1.0:
                    continue
                if w not in answered:
                    print("answered %r" % title)
                answered[w] = time.monotonic()
                display.focus(w)
                display.key("Escape")
            return None

        wait_for("the reopened project's caption", reopened, STEP_TIMEOUT)

        # The window as the user sees it, with the pointer off it: taken once two grabs agree, so
        # that no repaint after the open (or the tool button's hover frame) is half done.
        display.pointer_to(0, 0)
        previous = [None]

        def settled():
            now = display.grab(window)
            same = now == previous[0]
            previous[0] = now
            return now if same else None

        shot = wait_for("a settled picture of the window", settled, STEP_TIMEOUT)
        write_png(screenshot, *shot)
        print("caption: %s" % caption())
        print("screenshot: %s (%dx%d)" % (screenshot, shot[0], shot[1]))
    except Failure:
        # What was on the screen, for the one who reads the failure.
        for n, w in enumerate(display.top_levels()):
            picture = "%s-failure-%d.png" % (os.path.splitext(screenshot)[0], n)
            sys.stderr.write("window 0x%x %r: %s\n" % (w, display.title(w), picture))
            try:
                write_png(picture, *display.grab(w))
            except Failure:
                pass
        raise


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    except Failure as failure:
        sys.stderr.write("FAILED: %s\n" % failure)
        return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
