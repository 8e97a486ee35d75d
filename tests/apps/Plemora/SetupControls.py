#!/usr/bin/env python3
"""Every control of the guided set-up, driven through the real window, and kept.

Starts the built program as a new user starts it (an empty home, its log on, the project the start
makes from the seed database), saves that project under a name, then works through a table with a
row per control of the five set-up pages and of the dialogs they open: the control, what is done to it,
what must show in the window afterwards and what the project must hold after it has been opened
again. Each row's change must mark the project modified; it is saved at once. Then the program
ends on a SIGTERM (exit code 0), a new process opens the saved file, and every row is checked
again there; the reopened project must open without a correction message. Screenshots of every
page before the changes, after them and after the reopen are left in the output folder.

Usage: SetupControls.py --program PLEMORA --out FOLDER [--window-manager COMMAND] [--only TEXT]
Runs under an X server of its own (scripts/xvfb-test) inside a session bus (dbus-run-session).
"""
import argparse
import os
import shlex
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PlemoraDriver import (Display, Failure, Program, application, beside, cell_in_row, expand, names,  # noqa: E402
                           pick_path, scroll_into_view, wait_for, write_png, START_TIMEOUT, STEP_TIMEOUT)

CAPTION = "OSTREL Plemora Wizard"
# The program that makes the changes runs with its log on, as a user who wants a log starts it:
# the lifetime traces read objects that a change may have freed.
LOG_ON = ["-debug:0xFFFFFFF6", "-file:plemora"]
PAGES = ("Hardware", "System Settings", "I/O Settings", "Monitoring", "Buses")


class Ui:
    """The program's main window as a user sees and uses it."""

    def __init__(self, display, program):
        self.d = display
        self.program = program
        self.app = application("Plemora", START_TIMEOUT)
        self.main = self.app.find("frame", contains=CAPTION, timeout=START_TIMEOUT)
        self.current_page = None
        self.current_signal = None

    # -- what the window shows ------------------------------------------------------------------

    def caption(self):
        return self.main.name

    def status(self):
        bar = self.main.find("status bar")
        return " ".join(n.name for n in bar.find_all("label") if n.name)

    def named(self, name, role=None, timeout=STEP_TIMEOUT):
        return self.main.find(role, name, timeout=timeout)

    def field_text(self, name):
        return self.named(name).text()

    def labelled(self, label, role):
        return beside(self.main, self.named(label, "label"), role)

    def dialogs(self):
        return [w for w in self.app.children() if w.role in ("dialog", "alert", "frame") and w.showing
                and not w.name.startswith(CAPTION)]

    # -- what a user does -----------------------------------------------------------------------

    def click(self, node):
        # No pause after it: the program takes the pointer's and the keys' events in the order they
        # were sent, and every step waits for what it must see.
        self.d.click_at(*node.centre())

    def page(self, name):
        if self.current_page == name:
            return
        tab = self.main.find("page tab", name)
        self.click(tab)
        tabs = tab.parent()
        # The page reads its values as the tab changes, before the bus hears of the new tab.
        wait_for("the page %r" % name, lambda: tabs.name == name)
        self.current_page = name
        self.current_signal = None

    def signals_view(self):
        return self.named("VST_CTRL_SIGNALS", "tree")

    def signal(self, original_label):
        """Selects a signal in the I/O Settings list by its original label."""
        if self.current_signal == original_label:
            return
        view = self.signals_view()
        cell = scroll_into_view(self.d, view, lambda n: n.role == "table cell" and n.name == original_label,
                                original_label)
        # The options are headed by the signal's label (which an assigned source may have changed).
        label = cell_in_row(view, cell, "Label").name
        self.click(cell)
        wait_for("the options of %r" % original_label,
                 lambda: any(p.name == label for p in self.main.find_all("panel")))
        self.current_signal = original_label

    def signal_cell(self, original_label, column):
        view = self.signals_view()
        cell = scroll_into_view(self.d, view, lambda n: n.role == "table cell" and n.name == original_label,
                                original_label)
        return cell_in_row(view, cell, column).name

    def tick(self, node, on=True):
        if node.checked != on:
            self.click(node)
            wait_for("%r %s" % (node.name, "ticked" if on else "cleared"), lambda: node.checked == on)

    def choose(self, combo, text, opened=False, roles=("list item", "menu item", "table cell")):
        """Opens a drop-down list and clicks its entry (of one of the roles: the I/O Settings list
        shows cells of the same text beside an open list)."""
        self.click(combo)
        item = wait_for("the entry %r" % text, lambda: next(
            (n for w in self.app.children() for n in w.find_all(name=text)
             if n.role in roles and n.showing), None))
        # An entry of a narrow list reports the width of the widest list, past the list's edge:
        # the click goes to the start of its text.
        x, y, w, h = item.extents()
        self.d.click_at(x + min(w // 2, 20), y + h // 2)
        wait_for("%r chosen" % text, lambda: self.choice(combo, opened) == text)

    def choice(self, combo, opened=False):
        """What a drop-down list shows as chosen. A list named by its label (or, with `opened`, by
        its group) tells it only while it is open, by the entry that has the focus."""
        label = self.main.find_all("label", combo.name)
        if not label and not opened:
            return combo.name
        self.click(combo)
        focused = wait_for("the open list of %r" % combo.name, lambda: next(
            (n for w in self.app.children() for n in w.find_all("list item")
             if n.has_state("FOCUSED")), None))
        chosen = focused.name
        self.d.key("Escape")
        time.sleep(0.3)
        return chosen

    def type_into(self, field, text):
        self.click(field)
        self.d.key("a", ("Control_L",))
        self.d.type_text(text)
        self.d.key("Return")

    def picker(self, title):
        """A window of the program whose title starts with the text (the platform may add the
        program's name)."""
        return wait_for("the window %r" % title, lambda: next(
            (w for w in self.app.children() if w.name.startswith(title) and w.showing), None))

    def open_picker(self, button, title):
        """Clicks the button and answers the window of the title. A click on the status bar first
        gives the window the pointer's and the keys' events: without a window manager the first
        click after a picker closed reaches no window."""
        self.click(self.main.find("status bar"))
        self.click(button)
        return self.picker(title)

    def pick(self, title, path):
        """In an open source picker: opens the path, selects its last node and assigns it. The
        picker builds its tree in steps and selects the field's value at the end: a click on a
        node during the build can go to a node that has moved or be replaced by that selection,
        and Assign does nothing before a source is selected. So Assign is clicked only once the
        wanted node shows selected and the button is enabled; the path is taken again when not."""
        window = self.picker(title)
        tree = window.find("tree")
        button = window.find("push button", "Assign")

        def ready():
            # While it builds, the logic picker's title reads "Updating".
            return window.name.startswith(title) and button.enabled and any(names(n, path[-1]) for n in tree.find_all("table cell")
                                          if n.has_state("SELECTED"))
        for attempt in range(3):
            pick_path(self.d, tree, path)
            try:
                wait_for("%r selected in %r" % (path[-1], title), ready, STEP_TIMEOUT / 2)
                break
            except Failure:
                if attempt == 2:
                    raise
        self.click(button)
        return window

    def assign(self, field, open_picker, title, path, want):
        """Opens the field's picker with open_picker(), picks the path and waits until the field
        shows what it must (want(text)); closes the picker. The field is found once, before:
        every look at it then is one question to the program, not a walk through the window. An
        Assign the program did not take (the tree was rebuilt under the click) is made again."""
        node = [self.named(field)]

        def shows():
            if want(node[0].text()):
                return True
            if not node[0].showing:  # the page made the field anew
                node[0] = self.named(field)
            return False
        open_picker()
        window = None
        for attempt in range(3):
            window = self.pick(title, path)
            try:
                wait_for("%s assigned" % field, shows, STEP_TIMEOUT / 2)
                break
            except Failure:
                if attempt == 2:
                    raise
        self.close(window)

    def line_of(self, anchor, role):
        """The nodes of the role on the anchor's line, right of it, from left to right."""
        ax, ay, aw, ah = anchor.extents()
        middle = ay + ah // 2
        found = [n for n in self.main.find_all(role) if n != anchor and n.extents()[0] >= ax + aw - 2
                 and n.extents()[1] <= middle <= n.extents()[1] + n.extents()[3]]
        return sorted(found, key=lambda n: n.extents()[0])

    def close(self, window):
        self.click(window.find("push button", "Close"))
        wait_for("%r closed" % window.name, lambda: not window.showing)

    def source_button(self, field):
        """The "..." or "Source..." button that serves a source field."""
        return beside(self.main, field, "push button", 60)

    def save(self):
        """Saves with the project's key, Ctrl+S (the button serves the first save, `save_as`).
        A click on the status bar first gives the window the keys: without a window manager a
        closed picker leaves them to no window."""
        self.click(self.main.find("status bar"))
        self.d.key("s", ("Control_L",))
        wait_for("the saved project", lambda: "Project modified" not in self.status())

    def save_as(self, path):
        self.click(self.main.find("push button", "Save Device"))
        box = self.picker("Save As")
        name = box.find("text", predicate=lambda n: n.has_state("EDITABLE") and n.has_state("FOCUSABLE"))
        self.type_into(name, path)
        wait_for("the saved file", lambda: os.path.isfile(path) and os.path.getsize(path) > 0)
        wait_for("the saved project's caption", lambda: self.caption() == CAPTION + " - " + path)

    def screenshot(self, path):
        x, y, w, h = self.main.extents()
        self.d.pointer_to(0, 0)
        previous = [None]

        def settled():
            now = self.d.grab(area=(x, y, w, h))
            same = now == previous[0]
            previous[0] = now
            return now if same else None
        # Two grabs a quarter of a second apart that agree: the page has painted what it shows.
        write_png(path, *wait_for("a settled picture", settled, poll=0.25))


# ---- the table ---------------------------------------------------------------------------------------
#
# A row: the page, the control (as a user names it), what is done, the reader of what the window
# shows, and what must show after the change: a value, or a test of the value seen. After the
# reopen the reader must see the same as after the change. `signal` is the I/O Settings signal
# whose options the row works.

class Row:
    def __init__(self, page, control, action, act, read, want, signal=None):
        self.page, self.control, self.action = page, control, action
        self.act, self.read, self.want, self.signal = act, read, want, signal

    def show(self, ui):
        ui.page(self.page)
        if self.signal:
            ui.signal(self.signal)

    def fits(self, seen):
        return self.want(seen) if callable(self.want) else seen == self.want

    def shown(self, ui, fits):
        """What the window shows of the control once it fits, or what it last showed when it
        does not within a step's time."""
        last = [None]

        def probe():
            last[0] = self.read(ui)
            return fits(last[0])
        try:
            wait_for("%s: %s" % (self.page, self.control), probe)
        except Failure:
            pass
        return last[0]


def checkbox(name):
    return lambda ui: ui.named(name, "check box").checked


def tick(name, on=True):
    return lambda ui: ui.tick(ui.named(name, "check box"), on)


def text_of(name):
    return lambda ui: ui.named(name).text()


def pick_into(field, title, path):
    """The field's "..." button, then the path in the picker, Assign and Close."""
    def act(ui):
        ui.assign(field, lambda: ui.click(ui.source_button(ui.named(field))), title, path,
                  lambda text: path[-1] in text)
    return act


def logic_into(field, path, button=None):
    """The field's "..." button (or the named one), then the path in the logic picker, Assign and
    Close."""
    def act(ui):
        ui.assign(field, lambda: ui.click(ui.named(button, "push button") if button
                                          else ui.source_button(ui.named(field))),
                  "Logic", path, lambda text: path[-1] in text)
    return act


def choose_labelled(label, text, opened=False):
    return lambda ui: ui.choose(ui.labelled(label, "combo box"), text, opened)


def combo_labelled(label, opened=False):
    return lambda ui: ui.choice(ui.labelled(label, "combo box"), opened)


# A bus row of the Buses page is found by its (unlabelled) stereo box; its other controls stand on
# the same line, from left to right.
def bus_control(row, role, index):
    return lambda ui: ui.line_of(ui.named("ckbStereo%d" % row, "check box"), role)[index]


def bus_tick(row, index, on=True):
    return lambda ui: ui.tick(bus_control(row, "check box", index)(ui), on)


def bus_checked(row, index):
    return lambda ui: bus_control(row, "check box", index)(ui).checked


def bus_choose(row, index, text):
    return lambda ui: ui.choose(bus_control(row, "combo box", index)(ui), text)


def bus_combo(row, index):
    return lambda ui: ui.choice(bus_control(row, "combo box", index)(ui))


def io_source(ui):
    """The output's source in the options panel and in the list's Source column."""
    return ui.labelled("Source", "text").text(), ui.signal_cell("Box-1.Out 1", "Source")


def opened_beside(window, field):
    """Whether the window stands right or left of the field, on its height."""
    wx, wy, ww, wh = window.extents()
    fx, fy, fw, fh = field.extents()
    return (wx >= fx + fw or wx + ww <= fx) and wy <= fy + fh and fy <= wy + wh


def io_pick_source(ui):
    # The first picker of the run: no place of its own is stored yet, it opens beside its field.
    field = ui.labelled("Source", "text")
    ui.click(ui.named("Source...", "push button"))
    window = ui.picker("Audio")
    if not opened_beside(window, field):
        raise Failure("the audio sources opened at %r, not beside the field at %r" % (window.extents(), field.extents()))
    window = ui.pick("Audio", ["Inputs", "Core", "Mic 1"])
    wait_for("the output's source", lambda: "Mic 1" in ui.labelled("Source", "text").text())
    ui.close(window)


DEVICE_RUNNING = ["System Functions", "Device Running"]


def picker_selection(field):
    """What the logic picker shows selected when it is opened for the field; it is closed again."""
    def read(ui):
        window = ui.open_picker(ui.source_button(ui.named(field)), "Logic")
        tree = window.find("tree")
        # The form builds its tree anew when it opens and then selects: the selection is read once
        # it has stayed the same for half a second.
        seen = []

        def settled():
            if not window.name.startswith("Logic"):  # "Updating": the build goes on
                seen.clear()
                return None
            seen.append([n.name for n in tree.find_all("table cell") if n.has_state("SELECTED")])
            return seen[-1] if len(seen) >= 3 and seen[-1] and seen[-1] == seen[-2] == seen[-3] else None
        try:
            return wait_for("a settled selection", settled, STEP_TIMEOUT / 2, poll=0.25)
        except Failure:
            return seen[-1] if seen else []
        finally:
            ui.close(window)
    return read


def pickers_on_their_values(ui):
    """The pickers of an assigned and of an unassigned field, opened after another field took
    another source."""
    return picker_selection("SPK1_COND1")(ui), picker_selection("HP2_COND2")(ui)


def label_hint(ui):
    """The visible count of the label field's characters and its limit."""
    return next((n.name for n in ui.main.find_all("label") if n.name.endswith("/16") and n.showing), "")


def long_then_empty_label(ui):
    """Types more than the field takes (it says so), then empties the label."""
    long = "A label of 22 letters"
    ui.type_into(ui.labelled("Enter label:", "text"), long)
    wait_for("the label cut at 16", lambda: ui.signal_cell("Core.Mic 2", "Label") == long[:16])
    wait_for("the full field said so", lambda: label_hint(ui) == "16/16")
    field = ui.labelled("Enter label:", "text")
    ui.click(field)
    ui.d.key("a", ("Control_L",))
    ui.d.key("BackSpace")
    ui.d.key("Return")


def attenuation(ui):
    """The talk attenuation pot, a dial that tells its value to accessibility."""
    return ui.named("Talk Attenuation:", "dial").value()


def turn_attenuation(ui):
    """Takes the pot into the keys' hands with a click, then End (0 dB) and Page Down twice (5 dB
    a step)."""
    ui.click(ui.named("Talk Attenuation:", "dial"))
    for key in ("End", "Page_Down", "Page_Down"):
        ui.d.key(key)
        time.sleep(0.1)
    wait_for("the attenuation at -10", lambda: attenuation(ui) == -10)


def category_cell(ui, column):
    """The cell of the column ("Category" or "Label", found by its title) in the row of input
    channel category 1."""
    view = ui.named("VSTCategories", "tree")
    first = next(c for c in view.find_all("table cell", "1")
                 if abs(c.extents()[0] - view.find("table column header", "Category").extents()[0]) < 3)
    return cell_in_row(view, first, column)


def category_field(ui):
    """The label field of the editor beside the category list (it starts inside the caption's wide
    box, on its line)."""
    caption = ui.named("Label:", "label")
    cx, cy, _, ch = caption.extents()
    return wait_for("the category's label field", lambda: next(
        (n for n in ui.main.find_all("text") if n.extents()[0] > cx
         and n.extents()[1] <= cy + ch // 2 <= n.extents()[1] + n.extents()[3]), None))


def name_category(text):
    """Selects category 1, types a label and takes it back with Escape, goes to category 2 (the
    typed label must not be written then), comes back and types the label with Enter."""
    def act(ui):
        ui.click(category_cell(ui, "Category"))
        field = category_field(ui)
        old = field.text()
        ui.click(field)
        ui.d.key("a", ("Control_L",))
        ui.d.type_text("News")
        wait_for("the typed label", lambda: field.text() == "News")
        ui.d.key("Escape")
        wait_for("the label taken back", lambda: field.text() == old)
        view = ui.named("VSTCategories", "tree")
        second = view.find("table cell", "2")
        ui.click(second)
        # The field is left as the row changes: what it holds would be written then.
        wait_for("category 2 selected", lambda: second.has_state("SELECTED"))
        if category_cell(ui, "Label").name != old:
            raise Failure("the label taken back with Escape was written: %r" % category_cell(ui, "Label").name)
        ui.click(category_cell(ui, "Category"))
        ui.type_into(category_field(ui), text)
        wait_for("the category's label in the list", lambda: category_cell(ui, "Label").name == text)
    return act

def tick_clear_tick(name):
    """Ticks the module's box, clears it (the module and its channels go, with the program's log
    on) and ticks it again."""
    def act(ui):
        for on in (True, False, True):
            ui.tick(ui.named(name, "check box"), on)
            if not ui.program.running():
                raise Failure("the program ended when %r was %s" % (name, "ticked" if on else "cleared"))
    return act


def bus_list_tick(row, list_number):
    """Ticks the bus row's "Add to Selector List" box, leaves the page and comes back."""
    name = "ckbSelSrcList%dBus%d" % (list_number, row)

    def act(ui):
        ui.tick(ui.named(name, "check box"))
        ui.page("Monitoring")
        ui.page("Buses")
    return act


MONITOR_LEVEL = "0dBint=-12dBFS=6dBu"


def choose_format(ui, text):
    ui.current_signal = None
    ui.signal("Core.Monitor")
    ui.choose(ui.labelled("Select M/S:", "combo box"), text, roles=("list item",))
    wait_for("Core.Monitor %s in the list" % text, lambda: ui.signal_cell("Core.Monitor", "Stereo") == text)


def split_pair_split(ui):
    """The stereo monitor output made mono, a pair again and mono again."""
    choose_format(ui, "Mono")
    wait_for("the right half", lambda: ui.signal_cell("Core.Monitor R", "Stereo") == "Mono")
    choose_format(ui, "Stereo")
    choose_format(ui, "Mono")


def monitor_halves(ui):
    """The monitor's format in its options and in the list, its right half's format and level."""
    ui.current_signal = None
    ui.signal("Core.Monitor")
    shown = combo_labelled("Select M/S:")(ui)
    ui.current_signal = None
    ui.signal("Core.Monitor R")
    level = combo_labelled("Level Adjust")(ui)
    seen = (shown, ui.signal_cell("Core.Monitor", "Stereo"), ui.signal_cell("Core.Monitor R", "Stereo"), level)
    ui.current_signal = None
    return seen


ROWS = [
    Row("Hardware", "Dante module", "tick, clear, tick", tick_clear_tick("Dante module"), checkbox("Dante module"),
        True),
    Row("Hardware", "AES67 module", "tick, clear, tick", tick_clear_tick("AES67 module"), checkbox("AES67 module"),
        True),
    Row("System Settings", "44.1 kHz", "click",
        lambda ui: ui.click(ui.named("44.1 kHz", "radio button")), lambda ui: ui.named("44.1 kHz").checked, True),
    # The list is named by its group; what it shows chosen is read from the open list.
    Row("System Settings", "Select Source:", "choose Word clock",
        choose_labelled("Select Source:", "Word clock", opened=True), combo_labelled("Select Source:", opened=True),
        "Word clock"),
    Row("System Settings", "Input Channel categories: 1 Label", "type News, Escape, next row; type Speech",
        name_category("Speech"),
        lambda ui: category_cell(ui, "Label").name, "Speech"),
    Row("I/O Settings", "Box-1.In 1: Selector List 1", "tick", tick("Selector List 1"),
        checkbox("Selector List 1"), True, signal="Box-1.In 1"),
    Row("I/O Settings", "Core.Mic 1: P48V", "tick", tick("P48V"), checkbox("P48V"), True, signal="Core.Mic 1"),
    Row("I/O Settings", "Core.Mic 1: Direct ACI", "tick", tick("Direct ACI"), checkbox("Direct ACI"), True,
        signal="Core.Mic 1"),
    Row("I/O Settings", "Core.Mic 1: Add to InputPool", "tick", tick("Add to InputPool"), checkbox("Add to InputPool"),
        True, signal="Core.Mic 1"),
    Row("I/O Settings", "Core.Mic 1: Level Adjust", "choose 20dBu", choose_labelled("Level Adjust", "20dBu=2dBFS=0dBint"),
        combo_labelled("Level Adjust"), "20dBu=2dBFS=0dBint", signal="Core.Mic 1"),
    Row("I/O Settings", "Box-1.In 2: Selector List 2", "tick", tick("Selector List 2"),
        checkbox("Selector List 2"), True, signal="Box-1.In 2"),
    # An emptied label shows the original one, never the channel's number.
    Row("I/O Settings", "Core.Mic 2: Enter label:", "type 22 characters, then empty it", long_then_empty_label,
        lambda ui: (ui.signal_cell("Core.Mic 2", "Label"), ui.labelled("Enter label:", "text").text(), label_hint(ui)),
        ("Mic 2", "", "0/16"), signal="Core.Mic 2"),
    Row("I/O Settings", "Box-1.Out 1: Source...", "pick Inputs > Core > Mic 1", io_pick_source, io_source,
        lambda seen: all("Mic 1" in s for s in seen), signal="Box-1.Out 1"),
    # An output's mute logics are offered once it has a source (the row above).
    Row("I/O Settings", "Box-1.Out 1: ML1", "tick", tick("ML1"), checkbox("ML1"), True, signal="Box-1.Out 1"),
    # The monitor output's format and label (the options are headed by the label): split, paired
    # again and split, its right half known by its own original label and keeping the pair's level.
    Row("I/O Settings", "Core.Monitor: Select M/S:", "choose Mono, Stereo, Mono", split_pair_split,
        monitor_halves, ("Mono", "Mono", "Mono", MONITOR_LEVEL), signal="Core.Monitor"),
    Row("I/O Settings", "Core.Monitor: Enter label:", "type Control Room",
        lambda ui: ui.type_into(ui.labelled("Enter label:", "text"), "Control Room"),
        lambda ui: (ui.labelled("Enter label:", "text").text(), ui.signal_cell("Core.Monitor", "Label")),
        ("Control Room", "Control Room"), signal="Core.Monitor"),
    Row("Monitoring", "MON1 SPK: Source of Incoming Talkback 1", "pick Inputs > Core > Mic 2",
        pick_into("SPK1_SOURCE1", "Audio", ["Inputs", "Core", "Mic 2"]), text_of("SPK1_SOURCE1"),
        lambda seen: "Mic 2" in seen),
    Row("Monitoring", "MON1 SPK: Condition of Incoming Talkback 1", "pick System Functions > Device Running",
        logic_into("SPK1_COND1", DEVICE_RUNNING), text_of("SPK1_COND1"), lambda seen: "Device Running" in seen),
    Row("Monitoring", "MON1 SPK: Condition of Incoming Talkback 2", "pick System Functions > Device Running",
        logic_into("SPK1_COND2", DEVICE_RUNNING), text_of("SPK1_COND2"), lambda seen: "Device Running" in seen),
    Row("Monitoring", "MON1 SPK: DIM MON1 of Incoming Talkback 1", "tick", tick("SPK1_TALK1_DIM1"),
        checkbox("SPK1_TALK1_DIM1"), True),
    Row("Monitoring", "MON1 is Mono", "tick", tick("MON1_MONO"), checkbox("MON1_MONO"), True),
    Row("Monitoring", "MON1 SPK: Cue Add", "tick", tick("SPK1_CUETO"), checkbox("SPK1_CUETO"), True),
    Row("Monitoring", "MON1 HP: Condition of Incoming Talkback 1", "pick System Functions > Device Running",
        logic_into("HP1_COND1", DEVICE_RUNNING), text_of("HP1_COND1"), lambda seen: "Device Running" in seen),
    Row("Monitoring", "MON1 HP: Condition of Incoming Talkback 2", "pick System Functions > Device Running",
        logic_into("HP1_COND2", DEVICE_RUNNING), text_of("HP1_COND2"), lambda seen: "Device Running" in seen),
    Row("Monitoring", "MON1 HP: Cue Split", "tick", tick("HP1_CUESPLIT"), checkbox("HP1_CUESPLIT"), True),
    Row("Monitoring", "MON1 SPK: DIM Condition", "pick System Functions > Device Running",
        logic_into("SPK1_DIM", DEVICE_RUNNING), text_of("SPK1_DIM"), lambda seen: "Device Running" in seen),
    # A picker opens on its field's own value, not on the source chosen for the field before.
    Row("Monitoring", "MON2 HP: Condition of Incoming Talkback 1", "pick System Functions > Pulse 1",
        logic_into("HP2_COND1", ["System Functions", "Pulse 1"]), pickers_on_their_values,
        (["Device Running"], ["(none)"])),
    Row("Monitoring", "MON2 SPK: Source of Incoming Talkback 1", "pick Inputs > Core > Mic 1",
        pick_into("SPK2_SOURCE1", "Audio", ["Inputs", "Core", "Mic 1"]), text_of("SPK2_SOURCE1"),
        lambda seen: "Mic 1" in seen),
    Row("Monitoring", "MON2 SPK: Condition of Incoming Talkback 1", "pick System Functions > Device Running",
        logic_into("SPK2_COND1", DEVICE_RUNNING), text_of("SPK2_COND1"), lambda seen: "Device Running" in seen),
    # Offered once its talkback has a condition (the row above).
    Row("Monitoring", "MON2 SPK: DIM MON2 of Incoming Talkback 1", "tick", tick("SPK2_TALK1_DIM2"),
        checkbox("SPK2_TALK1_DIM2"), True),
    Row("Monitoring", "MON3 is Mono", "tick", tick("MON3_MONO"), checkbox("MON3_MONO"), True),
    Row("Monitoring", "TB SPK: Source of Incoming Talkback 2", "pick Inputs > Core > Mic 2",
        pick_into("TBSPK_SOURCE2", "Audio", ["Inputs", "Core", "Mic 2"]), text_of("TBSPK_SOURCE2"),
        lambda seen: "Mic 2" in seen),
    Row("Buses", "Talk 1 Source", "pick Inputs > Core > Mic 1",
        pick_into("quorTB1SrcLink", "Audio", ["Inputs", "Core", "Mic 1"]), text_of("quorTB1SrcLink"),
        lambda seen: "Mic 1" in seen),
    Row("Buses", "Talk 2 Source", "pick Inputs > Core > Mic 2",
        pick_into("quorTB2SrcLink", "Audio", ["Inputs", "Core", "Mic 2"]), text_of("quorTB2SrcLink"),
        lambda seen: "Mic 2" in seen),
    Row("Buses", "Talk Attenuation:", "click, End, Page Down twice", turn_attenuation, attenuation, -10),
    Row("Buses", "first bus: Stereo", "clear", tick("ckbStereo0", False), checkbox("ckbStereo0"), False),
    Row("Buses", "first bus: Talk 1 Condition", "pick System Functions > Device Running",
        logic_into("quorTB1Logic0", DEVICE_RUNNING, "btnTB1Cond0"), text_of("quorTB1Logic0"),
        lambda seen: "Device Running" in seen),
    Row("Buses", "first bus: Talk 2 Condition", "pick System Functions > Device Running",
        logic_into("quorTB2Logic0", DEVICE_RUNNING, "btnTB2Cond0"), text_of("quorTB2Logic0"),
        lambda seen: "Device Running" in seen),
    Row("Buses", "first bus: Limiter On", "tick", bus_tick(0, 0), bus_checked(0, 0), True),
    Row("Buses", "first bus: Limiter threshold", "choose -3dB", bus_choose(0, 0, "-3dB"), bus_combo(0, 0), "-3dB"),
    Row("Buses", "first bus: Add to Selector List 1", "tick", tick("ckbSelSrcList1Bus0"),
        checkbox("ckbSelSrcList1Bus0"), True),
    # A stereo bus and a clean feed: their ticks are found again when the page is read anew.
    Row("Buses", "AUX2: Add to Selector List 1", "tick, leave the page, come back", bus_list_tick(3, 1),
        checkbox("ckbSelSrcList1Bus3"), True),
    Row("Buses", "AUX2: Add to Selector List 2", "tick, leave the page, come back", bus_list_tick(3, 2),
        checkbox("ckbSelSrcList2Bus3"), True),
    Row("Buses", "CF 1: Add to Selector List 1", "tick, leave the page, come back", bus_list_tick(6, 1),
        checkbox("ckbSelSrcList1Bus6"), True),
    Row("Buses", "CF 1: Add to Selector List 2", "tick, leave the page, come back", bus_list_tick(6, 2),
        checkbox("ckbSelSrcList2Bus6"), True),
    Row("Buses", "first clean feed: CF Source", "choose Box-1.In 3", bus_choose(6, 1, "Box-1.In 3"), bus_combo(6, 1), "Box-1.In 3"),
]


# ---- the run -----------------------------------------------------------------------------------------

def shots(ui, out, stage):
    for page in PAGES:
        ui.page(page)
        ui.screenshot(os.path.join(out, "%s-%s-%s.png" % (stage, PAGES.index(page) + 1, page.replace(" ", "").replace("/", ""))))


def no_correction_box(ui):
    for window in ui.dialogs():
        text = " ".join(n.name for n in window.walk() if n.role == "label")
        if "corrected" in text or window.name.startswith(("Warning", "Error")):
            raise Failure("the reopened project showed %r: %s" % (window.name, text[:300]))


def run(program_path, out, label, rows):
    display = Display()
    saved = None
    results = []
    first = Program(program_path, arguments=LOG_ON).start()
    try:
        ui = Ui(display, first)
        saved = os.path.join(first.home, "setup-%s.pmx" % label)
        ui.save_as(saved)
        shots(ui, out, "%s-before" % label)
        for row in rows:
            row.show(ui)
            row.act(ui)
            seen = row.shown(ui, row.fits)
            if not row.fits(seen):
                raise Failure("%s: %s shows %r after %s" % (row.page, row.control, seen, row.action))
            wait_for("%s: %s marks the project modified" % (row.page, row.control),
                     lambda: "Project modified" in ui.status())
            ui.save()
            results.append([row.page, row.control, row.action, seen])
        shots(ui, out, "%s-after" % label)
    except Exception:
        write_png(os.path.join(out, "%s-failure.png" % label), *display.grab())
        first.end()
        first.remove_home()
        raise
    code = first.end()
    if code != 0:
        raise Failure("the program ended with %r on SIGTERM" % code)

    # The reopen only reads what was kept: it runs without the log.
    second = Program(program_path, home=first.home).start(saved)
    try:
        ui = Ui(display, second)
        wait_for("the reopened project's caption", lambda: ui.caption() == CAPTION + " - " + saved, START_TIMEOUT)
        time.sleep(1.0)
        no_correction_box(ui)
        for row, result in zip(rows, results):
            row.show(ui)
            seen = row.shown(ui, lambda value, kept=result[3]: value == kept)
            if seen != result[3]:
                raise Failure("%s: %s shows %r after the reopen, not %r" % (row.page, row.control, seen, result[3]))
            result.append(seen)
        shots(ui, out, "%s-reopened" % label)
    except Exception:
        write_png(os.path.join(out, "%s-reopen-failure.png" % label), *display.grab())
        raise
    finally:
        code = second.end()
        first.remove_home()
    if code != 0:
        raise Failure("the reopened program ended with %r on SIGTERM" % code)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--window-manager", default="")
    parser.add_argument("--only", default="", help="only the rows whose control contains this text")
    args = parser.parse_args()
    rows = [row for row in ROWS if args.only in row.control]
    os.makedirs(args.out, exist_ok=True)
    manager = None
    label = "wm" if args.window_manager else "nowm"
    if args.window_manager:
        manager = subprocess.Popen(shlex.split(args.window_manager), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    try:
        results = run(os.path.abspath(args.program), os.path.abspath(args.out), label, rows)
    except Failure as failure:
        sys.stderr.write("FAILED: %s\n" % failure)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        if manager:
            manager.terminate()
            manager.wait()
    print("| page | control | action | in the window | after reopen |")
    for result in results:
        print("| " + " | ".join(str(cell) for cell in result) + " |")
    print("%d controls changed and kept" % len(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
