#!/usr/bin/env python3
"""A new user's whole road through the running programs, driven as the user drives it.

Starts the device simulator as its own process (a console on loopback that announces itself to
the server and keeps what it receives), then the built configuration program in an empty home;
the program starts the server it carries. Through the real window (the X test extension for
mouse and keys, the accessibility bus to find the widgets): "New", the guided set-up's pages
with their defaults, "Save" under a name; the program is ended and the saved file opened in a
new process; "Load to Device" to the simulated console, "Load from Device" back into the
project, and "Load to Device" once more from the device that was read back. The console must
have taken and kept the configuration both times, and the configuration made from the read-back
device must be the one sent first, byte for byte. A screenshot of each step is left in the
output folder; every process started is ended.

Usage: DeviceRoad.py --program PLEMORA --simulator DEVICESIM --out FOLDER
Runs under an X server of its own (scripts/xvfb-test) inside a session bus (dbus-run-session).
"""
import argparse
import glob
import os
import queue
import shutil
import signal
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PlemoraDriver import Display, Failure, Program, wait_for, write_png, START_TIMEOUT, STEP_TIMEOUT  # noqa: E402
from SetupControls import CAPTION, PAGES, Ui, no_correction_box  # noqa: E402

SERIAL = "5EED01"
# Beside the loopback addresses other tests give their devices on the console port 3008.
DEVICE_ADDRESS = "127.0.1.14"
TRANSFER_TIMEOUT = 90.0  # a whole send or read on a loaded machine
LIST_TIMEOUT = 30.0  # the simulated console in the connection dialog's list


class Simulator:
    """The device simulator's process; what it says on standard output, line by line."""

    def __init__(self, executable, store, faults=()):
        self.store = store
        os.makedirs(store, exist_ok=True)
        self.process = subprocess.Popen(
            [executable, "--address", DEVICE_ADDRESS, "--serial", "0x" + SERIAL, "--store", store,
             "--interval", "500"] + list(faults),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self._fresh = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            self.lines.append(line)
            self._fresh.put(line)

    def said_since(self, mark, text):
        return next((line for line in self.lines[mark:] if text in line), None)

    def wait_said(self, mark, text, timeout):
        """The first line after mark that holds text; fails on a refusal or when the process ends."""
        def probe():
            if self.process.poll() is not None:
                raise Failure("the device simulator ended (%r): %s" % (self.process.returncode, self.lines[-5:]))
            refused = self.said_since(mark, "refused")
            if refused:
                raise Failure("the simulated console refused: %s" % refused)
            return self.said_since(mark, text)
        return wait_for("the simulator to say %r" % text, probe, timeout)

    def kept(self):
        """The configuration the console keeps, as it stored it."""
        files = [f for f in os.listdir(self.store) if "Config" in f]
        if len(files) != 1:
            raise Failure("the console's store holds %r" % files)
        with open(os.path.join(self.store, files[0]), "rb") as f:
            return f.read()

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


class Road(Ui):
    """The main window with the transfer's dialogs."""

    def __init__(self, display, program, out):
        super().__init__(display, program)
        self.out = out

    def shot(self, name):
        self.screenshot(os.path.join(self.out, name + ".png"))
        print("screenshot: %s.png" % name)

    def window_shot(self, window, name):
        x, y, w, h = window.extents()
        write_png(os.path.join(self.out, name + ".png"), *self.d.grab(area=(x, y, w, h)))
        print("screenshot: %s.png" % name)

    def menu(self, menu, item):
        # The menu bar's titles are menus or menu items, as the platform's bridge reports them.
        self.click(self.main.find(name=menu, predicate=lambda n: n.role in ("menu", "menu item")))
        entry = wait_for("the menu item %r" % item, lambda: next(
            (n for w in self.app.children() for n in w.find_all("menu item", item)
             if n.showing and n.enabled), None))
        self.click(entry)

    def pick_console(self, title):
        """In the connection dialog: the simulated console by its serial number, then OK."""
        dialog = self.picker(title)
        self.window_shot(dialog, "%s-dialog" % title.replace(" ", "-"))
        cell = wait_for("the console %s in the device list" % SERIAL, lambda: next(
            iter(dialog.find_all("table cell", SERIAL)), None), LIST_TIMEOUT)
        self.click(cell)
        self.click(dialog.find("push button", "OK"))

    def answer(self, button, timeout):
        """A question of the transfer, when one comes: its button clicked. Answers whether one came."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for window in self.dialogs():
                found = window.find_all("push button", button)
                if found:
                    self.window_shot(window, "question-%d" % int(time.monotonic() * 1000))
                    # Some questions let their buttons be used only after a while.
                    wait_for("%r usable" % button, lambda: found[0].enabled, STEP_TIMEOUT)
                    self.click(found[0])
                    wait_for("the question answered", lambda: not window.showing)
                    return True
            time.sleep(0.2)
        return False

    def transfer_done(self):
        """Load to Device usable again: the transfer has ended; fails when it ended with a fault."""
        button = self.main.find_all("push button", "Load to Device")
        if not button or not button[0].enabled:
            return False
        # Once the transfer is over, any window still up is its message.
        for window in self.dialogs():
            text = " ".join(n.name for n in window.walk() if n.role == "label")
            self.window_shot(window, "message")
            raise Failure("the transfer ended with %r: %s" % (window.name, text))
        return True


def road(program_path, simulator_path, out, arguments=()):
    display = Display()
    # The new user's home lies in the output folder and stays there with its logs and the
    # console's store until the next run.
    home = os.path.join(out, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    first = Program(program_path, home=home, arguments=arguments)
    simulator = Simulator(simulator_path, os.path.join(first.home, "console-store"))
    saved = os.path.join(first.home, "road.pmx")
    second = None
    try:
        simulator.wait_said(0, "announcing to", STEP_TIMEOUT)
        first.start()
        ui = Road(display, first, out)
        ui.shot("01-started")

        # New: a project made from the seed database, named by its title until it has a file.
        ui.click(ui.main.find("push button", "New Device"))
        wait_for("the new project's caption",
                 lambda: ui.caption().startswith(CAPTION + " - ") and "/" not in ui.caption())
        time.sleep(1.0)
        ui.shot("02-new")

        # The guided set-up: every page seen, its defaults kept.
        for number, page in enumerate(PAGES, 3):
            ui.page(page)
            ui.shot("%02d-setup-%s" % (number, page.replace(" ", "").replace("/", "")))
        ui.save_as(saved)
        ui.shot("08-saved")
        code = first.end()
        if code != 0:
            raise Failure("the program ended with %r on SIGTERM" % code)

        # Opened again in a new process.
        second = Program(program_path, home=first.home, arguments=arguments).start(saved)
        ui = Road(display, second, out)
        wait_for("the reopened project's caption", lambda: ui.caption() == CAPTION + " - " + saved, START_TIMEOUT)
        time.sleep(1.0)
        no_correction_box(ui)
        ui.shot("09-reopened")

        # Load to Device, to the simulated console.
        sent = send(ui, simulator, "10")
        # Load from Device, back into the project's device.
        mark = len(simulator.lines)
        ui.menu("Transfer", "Load from Device")
        if not ui.answer("Yes", STEP_TIMEOUT):
            raise Failure("no question before the read")
        ui.pick_console("Select source device")
        simulator.wait_said(mark, "file: sending '#Config'", TRANSFER_TIMEOUT)
        wait_for("the end of the read", ui.transfer_done, TRANSFER_TIMEOUT)
        # The project now differs from its file.
        wait_for("the read-back project marked modified", lambda: "Project modified" in ui.status())
        time.sleep(1.0)
        ui.shot("13-read-back")
        # The read-back device sent again: the console must get the same bytes.
        again = send(ui, simulator, "14")
        if sections(again) != sections(sent) or without_times(again) != without_times(sent):
            for name, content in (("sent", sent), ("sent-again", again)):
                with open(os.path.join(out, "config-%s.bin" % name), "wb") as f:
                    f.write(content)
            raise Failure("the configuration of the read-back device differs from the one sent "
                          "(%d and %d bytes)" % (len(again), len(sent)))
        ui.save()
        ui.shot("17-read-back-saved")

        # Faults on the way: each ends with a message, the project untouched and the window usable.
        for step, faults, expected in FAULTS:
            simulator.end()
            simulator = Simulator(simulator_path, simulator.store, faults)
            simulator.wait_said(0, "announcing to", STEP_TIMEOUT)
            fault(ui, simulator, step, expected)
        # The console gone before the send while the server still lists it: the program says that
        # the device cannot be reached, never that a file was transferred.
        simulator.end()
        fault(ui, simulator, "22b", ("couldn't connect", "doesn't respond"))
        # The server ended under a send: the program says so, and a later send works.
        simulator.end()
        simulator = Simulator(simulator_path, simulator.store, ["--store-ms", "6000"])
        simulator.wait_said(0, "announcing to", STEP_TIMEOUT)
        mark = len(simulator.lines)
        killed = []

        def kill_server():
            if simulator.said_since(mark, "file: '#Config' complete") and not killed:
                killed.extend(kill_program(home, "Kestra"))
            return killed
        fault(ui, simulator, "23", ("no status received",), during=kill_server)
        if not killed:
            raise Failure("no server was running to be ended")
        simulator.end()
        simulator = Simulator(simulator_path, simulator.store)
        simulator.wait_said(0, "announcing to", STEP_TIMEOUT)
        send(ui, simulator, "24")
        code = second.end()
        second = None
        if code != 0:
            raise Failure("the reopened program ended with %r on SIGTERM" % code)
        return sent
    except Exception:
        try:
            write_png(os.path.join(out, "failure.png"), *display.grab())
        except Exception:
            pass
        sys.stderr.write("simulator said:\n  %s\n" % "\n  ".join(simulator.lines[-30:]))
        # The server's protocol log says which link it held and dropped; CI keeps nothing else.
        logs = sorted(glob.glob(os.path.join(home, ".local", "state", "Quor", "*.log")))
        for log in logs[-1:]:
            with open(log, errors="replace") as f:
                sys.stderr.write("%s ends:\n  %s\n" % (os.path.basename(log), "  ".join(f.readlines()[-30:])))
        raise
    finally:
        for program in (second, first):
            if program is not None and program.running():
                program.end()
        simulator.end()
        first.end_leftovers()


SECTION_KINDS = (b"QG6\0", b"QX6\0")  # the global data and the network device


def sections(config):
    """Where the section headers of a configuration stand."""
    found = []
    for kind in SECTION_KINDS:
        at = config.find(kind)
        while at >= 0:
            found.append(at)
            at = config.find(kind, at + 1)
    return sorted(found)


def without_times(config):
    """The configuration without what says when it was written: each section header's time
    stamp (bytes 8 to 11 of the header) and the stream's closing checksum, which covers them."""
    masked = bytearray(config[:-4])
    for at in sections(config):
        masked[at + 8:at + 12] = b"\0\0\0\0"
    return bytes(masked)


# A row: the screenshot's step, the simulator's faults, and a text the program's message must hold.
FAULTS = [
    ("20", ["--refuse"], ("refuses the configuration",)),
    # The link goes down after 20 data blocks: the server links again, and the program says plainly
    # that the transfer was interrupted, or did not reach its end when the break is noticed only
    # there (the blocks sent into the broken link are lost); never the device's view of the gap.
    ("21", ["--drop-after", "20"], ("Data transfer interrupted", "File transfer end not reached")),
    ("22", ["--never-stored"], ("no status received",)),
]


def kill_program(home, name):
    """Ends, with SIGKILL, the programs of that name that run with the home; answers their ids."""
    ended = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if os.path.basename(os.readlink("/proc/%s/exe" % pid)) != name:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("HOME=%s" % home).encode() not in f.read().split(b"\0"):
                    continue
            os.kill(int(pid), signal.SIGKILL)
            ended.append(int(pid))
        except OSError:
            continue
    return ended


def message_box(ui):
    """A message of the program: a window with an OK button and its text."""
    for window in ui.dialogs():
        buttons = window.find_all("push button", "OK")
        if buttons:
            text = " ".join(n.name for n in window.walk() if n.role == "label" and n.name)
            if text:
                return window, buttons[0], text
    return None


def fault(ui, simulator, step, expected, during=None):
    """Load to Device to a console with a fault: the program's message must name it, after it the
    project is as it was and Load to Device can be used again."""
    ui.click(ui.main.find("push button", "Load to Device"))
    ui.pick_console("Select destination device")
    ui.answer("Yes", 5.0)

    def probe():
        if during:
            during()
        return message_box(ui)
    window, ok, text = wait_for("the message of step %s" % step, probe, TRANSFER_TIMEOUT)
    ui.window_shot(window, "%s-fault" % step)
    print("step %s: %s" % (step, text))
    if not any(e.lower() in text.lower() for e in expected):
        raise Failure("step %s: the message %r names none of %r" % (step, text, expected))
    ui.click(ok)
    wait_for("the message closed", lambda: not window.showing)
    wait_for("Load to Device usable again after step %s" % step, ui.transfer_done, TRANSFER_TIMEOUT)
    if "Project modified" in ui.status():
        raise Failure("step %s changed the project" % step)
    ui.shot("%s-after-fault" % step)


def send(ui, simulator, step):
    """Load to Device to the console; answers the configuration the console keeps."""
    mark = len(simulator.lines)
    ui.click(ui.main.find("push button", "Load to Device"))
    ui.pick_console("Select destination device")
    # The console's project and device number differ from a new project's: the user sends anyway.
    ui.answer("Yes", 5.0)
    simulator.wait_said(mark, "file: receiving '#Config'", TRANSFER_TIMEOUT)
    # The screen while the file goes: the progress dialog over the window, and no second send to
    # be started meanwhile.
    write_png(os.path.join(ui.out, "%s-progress.png" % step), *ui.d.grab())
    button = ui.main.find_all("push button", "Load to Device")
    if button and button[0].enabled and not simulator.said_since(mark, "'#Config' complete"):
        raise Failure("Load to Device could be used again while the configuration was sent")
    simulator.wait_said(mark, "file: '#Config' complete, CRC right", TRANSFER_TIMEOUT)
    wait_for("the end of the send", ui.transfer_done, TRANSFER_TIMEOUT)
    ui.shot("%s-sent" % step)
    return simulator.kept()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--simulator", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--trace", action="store_true",
                        help="the program writes its trace into plemora-*.log in the home's log folder")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".png"):
            os.remove(os.path.join(out, old))
    try:
        sent = road(os.path.abspath(args.program), os.path.abspath(args.simulator), out,
                    ["-debug:0xFFFFFFF6", "-file:plemora"] if args.trace else [])
    except Failure as failure:
        sys.stderr.write("FAILED: %s\n" % failure)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print("the console kept a configuration of %d bytes twice, equal" % len(sent))
    return 0


if __name__ == "__main__":
    sys.exit(main())
