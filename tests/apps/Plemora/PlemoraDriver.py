#!/usr/bin/env python3
"""Shared helpers that drive the running configuration program from outside, as a user at its window.

Two ways in, both from Debian's packages and without packages of this project:
- the X test extension (through ctypes on libXtst) moves the pointer, clicks and types, exactly as
  a user's mouse and keys do, and the X server gives the window's pixels for screenshots;
- the accessibility bus (AT-SPI, through python3-gi's Atspi) finds the widgets by their roles and
  accessible names and tells where they are on the screen, so that a test never clicks at fixed
  coordinates and survives layout changes.

The program is started as a new user starts it: an empty home with the XDG folders inside it and no
settings. The accessibility bus needs a session bus (dbus-run-session) and the program's bridge
switched on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), which `Program` sets.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

START_TIMEOUT = 60.0  # the window after the program starts, on a loaded machine
STEP_TIMEOUT = 20.0
POLL = 0.05


class Failure(Exception):
    pass


def take_bus_events():
    """Hands the accessibility library the registry's and the program's events it has received.
    It keeps a cache of every program, window and widget and renews it only from those events, in
    the main loop's idle time; this script runs no main loop, so without this a program started after
    another had left, or a window shown late, would never be seen."""
    if _atspi is None:
        return
    from gi.repository import GLib
    context = GLib.MainContext.default()
    for _ in range(10000):
        if not context.iteration(False):
            break


def wait_for(what, probe, timeout=STEP_TIMEOUT, poll=POLL):
    """Calls probe until it answers something true, and answers that; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        take_bus_events()
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for %s" % what)
        time.sleep(poll)


# ---- Xlib and the X test extension through ctypes ---------------------------------------------------

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFFFFFFFFFF)
REVERT_TO_PARENT = 2
ANY_PROPERTY_TYPE = 0

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                   Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeycodeToKeysym.restype = ctypes.c_ulong
x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 4
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# A window that goes away between two requests is no reason to end the driver (Xlib's default
# handler exits the process).
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
x11.XSetErrorHandler(ctypes.cast(ERROR_HANDLER, ctypes.c_void_p))

KEY_NAMES = {"/": "slash", ".": "period", "-": "minus", "_": "underscore", " ": "space", ":": "colon"}


class Display:
    def __init__(self):
        self.dpy = x11.XOpenDisplay(None)
        if not self.dpy:
            raise Failure("no X display (DISPLAY=%r)" % os.environ.get("DISPLAY"))
        ints = [ctypes.c_int() for _ in range(4)]
        if not xtst.XTestQueryExtension(self.dpy, *[ctypes.byref(i) for i in ints]):
            raise Failure("the X server has no test extension")
        self.root = x11.XDefaultRootWindow(self.dpy)
        self.net_wm_name = x11.XInternAtom(self.dpy, b"_NET_WM_NAME", 0)
        self.wm_name = x11.XInternAtom(self.dpy, b"WM_NAME", 0)

    def top_levels(self):
        """The viewable windows directly under the root (without a window manager: the top levels)."""
        root, parent = Window(), Window()
        children = ctypes.POINTER(Window)()
        count = ctypes.c_uint()
        if not x11.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            x11.XFree(children)
        return [w for w in windows if self.attributes(w) and self.attributes(w).map_state == IS_VIEWABLE]

    def attributes(self, window):
        attrs = XWindowAttributes()
        return attrs if x11.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs)) else None

    def title(self, window):
        for atom in (self.net_wm_name, self.wm_name):
            kind, fmt = Atom(), ctypes.c_int()
            items, after = ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.c_void_p()
            if x11.XGetWindowProperty(self.dpy, window, atom, 0, 4096, 0, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                                      ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                                      ctypes.byref(data)) != 0:
                continue
            if data.value:
                text = ctypes.string_at(data.value, items.value) if fmt.value == 8 else b""
                x11.XFree(data)
                if text:
                    return text.decode("utf-8", "replace")
        return ""

    def origin(self, window):
        x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
        x11.XTranslateCoordinates(self.dpy, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                  ctypes.byref(child))
        return x.value, y.value

    def grab(self, window=None, area=None):
        """The pixels of a window (or of the area (x, y, w, h) of the screen) as (width, height, RGB)."""
        if window is None:
            window = self.root
        attrs = self.attributes(window)
        if not attrs:
            raise Failure("the window to grab is gone")
        x, y, width, height = area if area else (0, 0, attrs.width, attrs.height)
        x, y = max(0, x), max(0, y)
        width, height = min(width, attrs.width - x), min(height, attrs.height - y)
        if width <= 0 or height <= 0:
            raise Failure("nothing to grab in %r" % (area,))
        image = x11.XGetImage(self.dpy, window, x, y, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise Failure("XGetImage gave nothing")
        try:
            img = image.contents
            if img.bits_per_pixel != 32 or img.red_mask != 0xFF0000 or img.blue_mask != 0xFF or img.byte_order != 0:
                raise Failure("unexpected pixel layout: %d bits, masks %x/%x/%x, order %d" % (
                    img.bits_per_pixel, img.red_mask, img.green_mask, img.blue_mask, img.byte_order))
            raw = ctypes.string_at(img.data, img.bytes_per_line * img.height)
            rgb = bytearray(img.width * img.height * 3)
            for row in range(img.height):
                line = raw[row * img.bytes_per_line: row * img.bytes_per_line + img.width * 4]
                out = row * img.width * 3
                rgb[out: out + img.width * 3: 3] = line[2::4]
                rgb[out + 1: out + img.width * 3: 3] = line[1::4]
                rgb[out + 2: out + img.width * 3: 3] = line[0::4]
            return img.width, img.height, bytes(rgb)
        finally:
            x11.XDestroyImage(image)

    def pointer_to(self, x, y):
        xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        x11.XFlush(self.dpy)

    def click_at(self, x, y, button=1, double=False):
        """A click of the mouse at the screen position (x, y)."""
        self.pointer_to(x, y)
        time.sleep(0.05)
        for _ in range(2 if double else 1):
            xtst.XTestFakeButtonEvent(self.dpy, button, 1, 0)
            xtst.XTestFakeButtonEvent(self.dpy, button, 0, 0)
            x11.XFlush(self.dpy)
            time.sleep(0.03)

    def click(self, window, x, y):
        ox, oy = self.origin(window)
        self.click_at(ox + x, oy + y)

    def focus(self, window):
        # What a window manager does for a new dialog: the program takes keys only in its active window.
        x11.XSetInputFocus(self.dpy, window, REVERT_TO_PARENT, 0)
        x11.XSync(self.dpy, 0)

    def _keycode(self, name):
        sym = x11.XStringToKeysym(name.encode())
        code = x11.XKeysymToKeycode(self.dpy, sym)
        if not code:
            raise Failure("no key for %r" % name)
        return code, x11.XKeycodeToKeysym(self.dpy, code, 0) != sym

    def key(self, name, modifiers=()):
        codes = [self._keycode(m)[0] for m in modifiers]
        code, shifted = self._keycode(name)
        if shifted:
            codes.append(self._keycode("Shift_L")[0])
        for c in codes:
            xtst.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        for c in reversed(codes):
            xtst.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        x11.XFlush(self.dpy)

    def type_text(self, text):
        for ch in text:
            self.key(KEY_NAMES.get(ch, ch))


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    lines = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(lines, 6)))
        f.write(chunk(b"IEND", b""))


# ---- the accessibility bus ----------------------------------------------------------------------------

_atspi = None


def atspi():
    """The Atspi module, loaded on first use (python3-gi with the Atspi typelib)."""
    global _atspi
    if _atspi is None:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        _atspi = Atspi
    return _atspi


class Node:
    """One accessible object of the program: a window, a widget, a cell of a list."""

    def __init__(self, accessible):
        self.acc = accessible

    def __eq__(self, other):
        return isinstance(other, Node) and self.acc == other.acc

    def __hash__(self):
        return hash(self.acc)

    def __repr__(self):
        return "<%s %r>" % (self.role, self.name)

    def _safe(self, call, default):
        try:
            return call()
        except Exception:  # the object went away meanwhile
            return default

    @property
    def name(self):
        return self._safe(lambda: self.acc.get_name() or "", "")

    @property
    def role(self):
        return self._safe(lambda: self.acc.get_role_name() or "", "")

    @property
    def description(self):
        return self._safe(lambda: self.acc.get_description() or "", "")

    def children(self):
        count = self._safe(lambda: self.acc.get_child_count(), 0)
        found = []
        for i in range(count):
            child = self._safe(lambda: self.acc.get_child_at_index(i), None)
            if child is not None:
                found.append(Node(child))
        return found

    def parent(self):
        parent = self._safe(lambda: self.acc.get_parent(), None)
        return Node(parent) if parent is not None else None

    def has_state(self, state):
        Atspi = atspi()
        return self._safe(lambda: self.acc.get_state_set().contains(getattr(Atspi.StateType, state)), False)

    @property
    def showing(self):
        return self.has_state("SHOWING")

    @property
    def checked(self):
        return self.has_state("CHECKED")

    @property
    def enabled(self):
        return self.has_state("ENABLED")

    @property
    def selected(self):
        return self.has_state("SELECTED")

    def extents(self):
        """(x, y, width, height) on the screen."""
        Atspi = atspi()

        def get():
            r = self.acc.get_extents(Atspi.CoordType.SCREEN)
            return r.x, r.y, r.width, r.height
        return self._safe(get, (0, 0, 0, 0))

    def centre(self):
        x, y, w, h = self.extents()
        if w <= 0 or h <= 0:
            raise Failure("%r has no place on the screen" % self)
        return x + w // 2, y + h // 2

    def text(self):
        """The text of an editable or read-only text field, else the name."""
        def get():
            count = self.acc.get_character_count()
            return self.acc.get_text(0, count)
        value = self._safe(get, None)
        return value if value is not None else self.name

    def value(self):
        return self._safe(lambda: self.acc.get_current_value(), None)

    def walk(self, showing_only=True, max_nodes=20000):
        """Every node under this one, breadth first, leaving out what is not on the screen."""
        queue, seen = [self], 0
        while queue and seen < max_nodes:
            node = queue.pop(0)
            seen += 1
            yield node
            for child in node.children():
                if not showing_only or child.showing:
                    queue.append(child)

    def matches(self, role=None, name=None, contains=None, showing_only=True, predicate=None):
        """The nodes under this one that fit, breadth first, one at a time as the walk finds them."""
        for node in self.walk(showing_only):
            if node is self:
                continue
            if role is not None and node.role != role:
                continue
            node_name = node.name if (name is not None or contains is not None) else None
            if name is not None and node_name != name:
                continue
            if contains is not None and contains not in node_name:
                continue
            if predicate is not None and not predicate(node):
                continue
            yield node

    def find_all(self, role=None, name=None, contains=None, showing_only=True, predicate=None):
        return list(self.matches(role, name, contains, showing_only, predicate))

    def find(self, role=None, name=None, contains=None, showing_only=True, predicate=None, timeout=STEP_TIMEOUT):
        """The first node that find_all would list. Every question to the bus is a round trip to the
        program, so the walk stops at it rather than reading the rest of the window."""
        what = "%s %r" % (role or "node", name if name is not None else contains)

        def probe():
            return next(self.matches(role, name, contains, showing_only, predicate), None)
        return wait_for(what, probe, timeout, poll=0.2)


def application(name, timeout=START_TIMEOUT):
    """The program of that name on the accessibility bus, once it shows a window."""
    Atspi = atspi()

    seen = []

    def probe():
        desktop = Atspi.get_desktop(0)
        # The registry's add notices can come before the library listens for them, and a program's
        # windows can be cached empty from before its first window showed: ask both afresh.
        desktop.clear_cache()
        seen.clear()
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                if app is not None:
                    app.clear_cache()
                if app is None:
                    continue
                seen.append("%s (%d windows)" % (app.get_name(), app.get_child_count()))
                if app.get_name() == name and app.get_child_count() > 0:
                    return Node(app)
            except Exception:  # a program that left the bus meanwhile
                seen.append("one that left")
                continue
        return None
    try:
        return wait_for("the program %r on the accessibility bus" % name, probe, timeout, poll=0.25)
    except Failure as failure:
        raise Failure("%s; the bus lists %s" % (failure, ", ".join(seen) or "no program"))


# ---- the program run as a new user starts it -----------------------------------------------------------

class Program:
    """The built program in a fresh home: started, waited for, ended with a signal."""

    def __init__(self, executable, home=None, arguments=(), keep_home=False):
        self.executable = executable
        self.own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="plemora-home-", dir=os.environ.get("TMPDIR"))
        self.arguments = list(arguments)
        self.keep_home = keep_home
        self.process = None

    def environment(self):
        env = {key: os.environ[key] for key in ("PATH", "DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                                                "LANG", "TMPDIR") if key in os.environ}
        run = os.path.join(self.home, "run")
        os.makedirs(run, mode=0o700, exist_ok=True)
        # A temporary folder of the user's own: the home itself lies in the system's, and the program
        # installs nothing it runs below the temporary folder.
        tmp = os.path.join(self.home, "tmp")
        os.makedirs(tmp, mode=0o700, exist_ok=True)
        env.update(HOME=self.home, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_STATE_HOME=os.path.join(self.home, ".local/state"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   TMPDIR=tmp, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return env

    def start(self, *arguments):
        self.process = subprocess.Popen([self.executable] + self.arguments + list(arguments), env=self.environment(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        return self

    def running(self):
        return self.process is not None and self.process.poll() is None

    def end(self, sig=signal.SIGTERM, timeout=60.0):
        """Ends the program with the signal; answers its exit code (None when it had to be killed)."""
        if self.process is None:
            return None
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            code = None
        self.process.stderr.close()
        self.end_leftovers()
        return code

    def end_leftovers(self):
        """The server the program started runs with the same home: whatever still runs there ends."""
        own = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if ("HOME=%s" % self.home).encode() in f.read().split(b"\0"):
                        own.append(int(pid))
            except OSError:
                continue
        for pid in own:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        return own

    def logs(self, name="plemora"):
        folder = os.path.join(self.home, ".local/state/Quor")
        text = []
        if os.path.isdir(folder):
            for entry in sorted(os.listdir(folder)):
                if entry.startswith(name):
                    with open(os.path.join(folder, entry), "r", errors="replace") as f:
                        text.append(f.read())
        return "\n".join(text)

    def remove_home(self):
        if self.own_home and not self.keep_home:
            shutil.rmtree(self.home, ignore_errors=True)


# ---- lists and tables -----------------------------------------------------------------------------------

def wheel(display, view, down):
    display.pointer_to(*view.centre())
    button = 5 if down else 4
    xtst.XTestFakeButtonEvent(display.dpy, button, 1, 0)
    xtst.XTestFakeButtonEvent(display.dpy, button, 0, 0)
    x11.XFlush(display.dpy)
    time.sleep(0.15)


def scroll_into_view(display, view, predicate, what, steps=60):
    """Turns the mouse wheel over a list (down, then up) until a node that fits the predicate shows
    wholly inside it; answers that node."""
    def shown():
        vx, vy, vw, vh = view.extents()
        for node in view.find_all(predicate=predicate):
            x, y, w, h = node.extents()
            if y >= vy + 18 and y + h <= vy + vh - 2:  # not cut by the border or the header
                return node
        return None

    for down in (True, False):
        last = None
        for _ in range(steps):
            node = shown()
            if node:
                return node
            names = [n.name for n in view.find_all("table cell")][:12]
            if names == last:  # the list's end: it moves no further this way
                break
            last = names
            wheel(display, view, down)
    raise Failure("%s does not show in the list" % what)


def cell_in_row(view, row_cell, column):
    """The cell of the column (by its header's name) in the row of row_cell."""
    header = view.find("table column header", column)
    hx, _, hw, _ = header.extents()
    _, ry, _, rh = row_cell.extents()
    for cell in view.find_all("table cell"):
        x, y, w, h = cell.extents()
        if abs(y - ry) < 3 and abs(x - hx) < 3:
            return cell
    raise Failure("no cell of column %r beside %r" % (column, row_cell.name))


def expand(display, cell):
    """Opens a node of a tree as a user does: a click on the arrow left of its text."""
    x, y, w, h = cell.extents()
    display.click_at(x - 10, y + h // 2)
    time.sleep(0.3)


def names(node, name):
    """Whether a node of a source tree shows the name: as its text, or as the label after the
    signal's kind and port ("IN Port : Mic 1")."""
    text = node.name
    return text == name or text.endswith(" : " + name)


def pick_path(display, tree, path):
    """Opens the nodes of a tree along path (names from the top) and selects the last one."""
    node = tree.find("table cell", path[0])
    for name in path[1:]:
        def child():
            return next(iter(tree.find_all("table cell", predicate=lambda n, name=name: names(n, name))), None)
        found = child()
        for _ in range(4):  # a node left open by an earlier pick closes on the first click
            if found:
                break
            expand(display, node)
            try:
                found = wait_for("the node %r" % name, child, 2.0)
            except Failure:
                found = None
        if not found:
            raise Failure("the tree shows no node %r under %r" % (name, node.name))
        node = found
    display.click_at(*node.centre())
    time.sleep(0.3)
    return node


def beside(container, anchor, role, max_dx=400):
    """The node of the role right of the anchor (a label, a field) on the same line: what a user
    reads as the anchor's control."""
    ax, ay, aw, ah = anchor.extents()
    middle = ay + ah // 2
    best = None
    for node in container.find_all(role):
        x, y, w, h = node.extents()
        if node == anchor or x < ax + aw - 2 or x - (ax + aw) > max_dx or not (y <= middle <= y + h):
            continue
        if best is None or x < best.extents()[0]:
            best = node
    if best is None:
        raise Failure("no %s beside %r" % (role, anchor))
    return best
