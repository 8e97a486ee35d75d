#!/usr/bin/env python3
"""Drives the running configuration program from outside, as a user at its window does.

Runs under an X server without a window manager (xvfb-run). Through the X test extension it
clicks the tool bar ("New Device", "Save Device", "New Device", "Open Device") and types the file
name into the file dialogs; it waits for the saved file and for the reopened project's caption,
and leaves a PNG of the main window for a person to look at. Starting and ending the program is
the caller's.

Usage: PlemoraSession.py <project file to save> <screenshot.png>
"""
import ctypes
import ctypes.util
import os
import struct
import sys
import time
import zlib

CAPTION = "OSTREL Plemora Wizard"
START_TIMEOUT = 40.0  # the window after the main loop starts, on a loaded machine
STEP_TIMEOUT = 20.0
POLL = 0.05


class Failure(Exception):
    pass


# ---- Xlib through ctypes -------------------------------------------------------------------------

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

    def grab(self, window):
        """The window's pixels as (width, height, RGB bytes)."""
        attrs = self.attributes(window)
        if not attrs:
            raise Failure("the window to grab is gone")
        image = x11.XGetImage(self.dpy, window, 0, 0, attrs.width, attrs.height, ALL_PLANES, Z_PIXMAP)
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

    def click(self, window, x, y):
        ox, oy = self.origin(window)
        xtst.XTestFakeMotionEvent(self.dpy, -1, ox + x, oy + y, 0)
        xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        x11.XFlush(self.dpy)

    def pointer_to(self, x, y):
        xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        x11.XFlush(self.dpy)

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
        names = {"/": "slash", ".": "period", "-": "minus", "_": "underscore", " ": "space"}
        for ch in text:
            self.key(names.get(ch, ch))


# ---- what the driver waits for --------------------------------------------------------------------

def wait_for(what, probe, timeout):
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for %s" % what)
        time.sleep(POLL)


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


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    lines = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(lines, 6)))
        f.write(chunk(b"IEND", b""))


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
