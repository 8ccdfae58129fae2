"""A desktop for the shop day: a D-Bus session, a virtual X server with openbox and
LumaroMain, driven through its accessibility tree with real XTest pointer and key events."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zlib
import struct


class StepFailure(Exception):
    pass


def _become_subreaper():
    """A program that restarts itself detaches its new instance; as a subreaper this test
    becomes its parent, so it can wait for it and read its exit status."""
    import ctypes
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


class Adopted:
    """A process this test did not start but is the parent of, with Popen's members."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            try:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
            except ChildProcessError:
                self.returncode = -1
                return self.returncode
            if pid == self.pid:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=None):
        end = None if timeout is None else time.time() + timeout
        while self.poll() is None:
            if end is not None and time.time() > end:
                raise subprocess.TimeoutExpired("LumaroMain", timeout)
            time.sleep(0.1)
        return self.returncode

    def terminate(self):
        if self.poll() is None:
            os.kill(self.pid, signal.SIGTERM)

    def kill(self):
        if self.poll() is None:
            os.kill(self.pid, signal.SIGKILL)


def _start_dbus():
    out = subprocess.run(
        ["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
        check=True, capture_output=True, text=True).stdout.split()
    return out[0], int(out[1])


class Desktop:
    """Owns every process it starts and stops them in reverse order."""

    def __init__(self, program, home, shots, width=1366, height=768, visible=None):
        self.program = program
        self.home = home
        self.shots = shots
        self.width = width
        self.height = height
        self.visible = visible
        self.procs = []
        self.dbus_pid = None
        self.app_proc = None
        self.shot_no = 0
        self.log = open(os.path.join(shots, "desktop.log"), "w")
        _become_subreaper()

    # --- processes -------------------------------------------------------------------
    def start_x(self):
        if self.visible:
            os.environ["DISPLAY"] = self.visible
        else:
            os.environ["DISPLAY"] = self._start_xvfb()
        # The accessibility bus lives in the runtime folder: one of our own.
        runtime = os.path.join(self.home, "..", "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.environ["XDG_RUNTIME_DIR"] = os.path.abspath(runtime)
        address, pid = _start_dbus()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        self.dbus_pid = pid
        self.xd = _connect_x()
        if not self.visible:
            wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=self.log,
                                  stderr=self.log)
            self.procs.append(wm)
        root = self.xd.screen().root
        check = self.xd.intern_atom("_NET_SUPPORTING_WM_CHECK")
        for _ in range(100):
            if root.get_full_property(check, 0):
                break
            time.sleep(0.1)
        self.root = root

    def _start_xvfb(self):
        """A free display number of our own: the first whose server comes up."""
        for number in range(140 + os.getpid() % 400, 1000):
            if os.path.exists("/tmp/.X%d-lock" % number) or \
                    os.path.exists("/tmp/.X11-unix/X%d" % number):
                continue
            xvfb = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0",
                 "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp"],
                stdout=self.log, stderr=self.log)
            for _ in range(100):
                if xvfb.poll() is not None or os.path.exists("/tmp/.X11-unix/X%d" % number):
                    break
                time.sleep(0.05)
            if xvfb.poll() is None:
                self.procs.append(xvfb)
                return ":%d" % number
        raise StepFailure("no virtual X server would start")

    def start_program(self):
        env = dict(os.environ)
        env["LUMARO_HOME"] = self.home
        # The daily backup, the registry stand-in and the secret key stay in the test's folder.
        user = os.path.join(self.home, "..", "user")
        os.makedirs(user, exist_ok=True)
        env["HOME"] = os.path.abspath(user)
        env["XDG_CONFIG_HOME"] = os.path.join(env["HOME"], ".config")
        env["XDG_DATA_HOME"] = os.path.join(env["HOME"], ".local", "share")
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        env.pop("QT_SCALE_FACTOR", None)
        self.app_proc = subprocess.Popen([self.program], env=env, stdout=self.log,
                                         stderr=self.log)
        return self.app_proc

    def adopt_restart(self, timeout=40):
        """The program ended to start itself again: its new instance, once it runs."""
        old = self.app_proc
        try:
            old.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailure("the program did not end to restart in %ds" % timeout)
        if old.returncode != 0:
            raise StepFailure("the program ended with %s instead of restarting" % old.returncode)
        program = os.path.realpath(self.program)
        end = time.time() + timeout
        while time.time() < end:
            for entry in os.listdir("/proc"):
                if not entry.isdigit() or int(entry) == old.pid:
                    continue
                try:
                    with open("/proc/%s/stat" % entry) as stat:
                        ppid = int(stat.read().rsplit(")", 1)[1].split()[1])
                    exe = os.path.realpath("/proc/%s/exe" % entry)
                except OSError:
                    continue
                if ppid == os.getpid() and exe == program:
                    self.app_proc = Adopted(int(entry))
                    return self.app_proc
            time.sleep(0.2)
        raise StepFailure("no new instance of the program started in %ds" % timeout)

    def stop(self):
        if self.app_proc and self.app_proc.poll() is None:
            self.app_proc.terminate()
            try:
                self.app_proc.wait(10)
            except subprocess.TimeoutExpired:
                self.app_proc.kill()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        if self.dbus_pid:
            try:
                os.kill(self.dbus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    # --- the accessibility tree ------------------------------------------------------
    def application(self, timeout=20):
        import pyatspi
        end = time.time() + timeout
        while time.time() < end:
            desk = pyatspi.Registry.getDesktop(0)
            for i in range(desk.childCount):
                app = desk.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == self.app_proc.pid:
                        return app
                except Exception:
                    pass
            if self.app_proc.poll() is not None:
                raise StepFailure("LumaroMain ended with %s" % self.app_proc.returncode)
            time.sleep(0.2)
        raise StepFailure("LumaroMain never showed up in the accessibility tree")

    def windows(self):
        app = self.application()
        found = []
        for i in range(app.childCount):
            win = app.getChildAtIndex(i)
            if win is not None and _showing(win):
                found.append(win)
        return found

    def x_window_rect(self, title):
        """Where the X server has the managed window of that title, or None."""
        atom = self.xd.intern_atom
        clients = self.root.get_full_property(atom("_NET_CLIENT_LIST"), 0)
        for wid in (clients.value if clients else []):
            win = self.xd.create_resource_object("window", wid)
            try:
                name = win.get_full_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"))
                text = name.value.decode("utf-8") if name else ""
                if text != title:
                    continue
                geo = win.get_geometry()
                pos = win.translate_coords(self.root, 0, 0)
                return (-pos.x, -pos.y, geo.width, geo.height)
            except Exception:
                continue
        return None

    def settled(self, win, timeout=1.5):
        """Waits a little for the tree to put the window where the X server has it; a
        window that keeps telling another place is logged and clicked by the server's
        place (see offset)."""
        end = time.time() + timeout
        while True:
            shown = self.x_window_rect(win.name)
            here = self.rect(win)
            if shown is None or shown == here:
                return win
            if time.time() > end:
                self.log.write("window %r is at %s on the screen but tells readers %s\n" % (
                    win.name, shown, here))
                self.log.flush()
                return win
            time.sleep(0.05)

    def offset(self, acc):
        """How far the X server has the control's window from where the tree has it."""
        top = acc
        try:
            while top.parent is not None and top.parent.getRoleName() != "application":
                top = top.parent
            if not top.name:
                return 0, 0
            shown = self.x_window_rect(top.name)
            here = self.rect(top)
        except Exception:
            return 0, 0
        if shown is None:
            return 0, 0
        return shown[0] - here[0], shown[1] - here[1]

    def window(self, title, timeout=15, exact=False):
        """The shown top-level window whose title holds (or is) `title`."""
        end = time.time() + timeout
        while True:
            for win in self.windows():
                name = win.name or ""
                if name == title or (not exact and title in name):
                    return self.settled(win)
            if time.time() > end:
                raise StepFailure("no window titled %r (shown: %s)" % (
                    title, [w.name for w in self.windows()]))
            time.sleep(0.2)

    def gone(self, title, timeout=15):
        end = time.time() + timeout
        while any(title in (w.name or "") for w in self.windows()):
            if time.time() > end:
                raise StepFailure("window %r still shown" % title)
            time.sleep(0.2)

    def find_all(self, root, role=None, name=None, limit=None):
        found = []
        for acc in _walk(root):
            if role and acc.getRoleName() != role:
                continue
            if name is not None and _plain(acc.name) != _plain(name):
                continue
            found.append(acc)
            if limit and len(found) >= limit:
                break
        return found

    def find(self, root, role, name, timeout=10, index=0):
        """The shown control of `role` whose name reads `name` (blanks ignored)."""
        end = time.time() + timeout
        while True:
            hits = self.find_all(root, role, name)
            if len(hits) > index:
                return hits[index]
            if time.time() > end:
                shown = [a.name for a in self.find_all(root, role)]
                raise StepFailure("no %s %r (shown: %s)" % (role, name, shown))
            time.sleep(0.2)

    # --- grids ------------------------------------------------------------------------
    def columns(self, table):
        t = table.queryTable()
        return [t.getColumnDescription(c) for c in range(t.nColumns)]

    def column(self, table, header):
        """The first shown column of that header (grids keep hidden twins)."""
        names = [_plain(n) for n in self.columns(table)]
        t = table.queryTable()
        for col, name in enumerate(names):
            if name == _plain(header) and self.rect(t.getAccessibleAt(0, col))[2] > 0:
                return col
        raise StepFailure("no column %r shown in the grid (columns: %s)" % (header, names))

    def cell(self, table, row, col):
        """Row 0 is the first data row; col may be a header text."""
        if isinstance(col, str):
            col = self.column(table, col)
        return table.queryTable().getAccessibleAt(row, col)

    def cell_text(self, table, row, col):
        return self.cell(table, row, col).name or ""

    def rows(self, table, cols, limit=50):
        """The texts of the named columns, row by row, up to the first empty row."""
        idx = [self.column(table, c) for c in cols]
        t = table.queryTable()
        out = []
        for r in range(min(t.nRows, limit)):
            texts = [t.getAccessibleAt(r, c).name or "" for c in idx]
            if not any(texts):
                break
            out.append(texts)
        return out

    def selected(self, acc):
        import pyatspi
        return acc.getState().contains(pyatspi.STATE_SELECTED)

    def checked(self, acc):
        import pyatspi
        return acc.getState().contains(pyatspi.STATE_CHECKED)

    def names(self, root, role=None):
        return [(a.getRoleName(), a.name) for a in _walk(root)
                if role is None or a.getRoleName() == role]

    # --- real pointer and keys -------------------------------------------------------
    def rect(self, acc):
        import pyatspi
        ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return ext.x, ext.y, ext.width, ext.height

    def click(self, acc, double=False):
        x, y, w, h = self.rect(acc)
        if w <= 0 or h <= 0:
            raise StepFailure("%s %r has no rectangle on the screen" % (
                acc.getRoleName(), acc.name))
        dx, dy = self.offset(acc)
        self.click_at(x + dx + w // 2, y + dy + h // 2, double)

    def click_at(self, x, y, double=False):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.xd, X.MotionNotify, x=x, y=y)
        self.xd.sync()
        time.sleep(0.05)
        for _ in range(2 if double else 1):
            xtest.fake_input(self.xd, X.ButtonPress, 1)
            self.xd.sync()
            time.sleep(0.03)
            xtest.fake_input(self.xd, X.ButtonRelease, 1)
            self.xd.sync()
            time.sleep(0.05)
        time.sleep(0.15)

    def _keycode(self, keysym_name):
        from Xlib import XK
        sym = XK.string_to_keysym(keysym_name)
        if sym == 0 and len(keysym_name) == 1:
            sym = ord(keysym_name)
        code = self.xd.keysym_to_keycode(sym)
        if code == 0:
            raise StepFailure("no key for %r" % keysym_name)
        shifted = self.xd.keycode_to_keysym(code, 0) != sym
        return code, shifted

    def key(self, combo):
        """A key with its modifiers: "Return", "ctrl+a", "shift+Tab"."""
        from Xlib import X
        from Xlib.ext import xtest
        parts = combo.split("+")
        mods = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}
        held = [self._keycode(mods[p])[0] for p in parts[:-1]]
        code, shifted = self._keycode(parts[-1])
        if shifted:
            held.append(self._keycode("Shift_L")[0])
        for m in held:
            xtest.fake_input(self.xd, X.KeyPress, m)
        xtest.fake_input(self.xd, X.KeyPress, code)
        xtest.fake_input(self.xd, X.KeyRelease, code)
        for m in reversed(held):
            xtest.fake_input(self.xd, X.KeyRelease, m)
        self.xd.sync()
        time.sleep(0.03)

    _NAMED = {" ": "space", ".": "period", "-": "minus", "@": "at", "_": "underscore",
              ":": "colon", "/": "slash"}

    def type_text(self, text):
        """ASCII as keys; anything else pasted from the clipboard with Ctrl+V."""
        if all(ord(c) < 128 for c in text):
            for c in text:
                self.key(self._NAMED.get(c, c))
        else:
            self.set_clipboard(text)
            self.key("ctrl+v")
        time.sleep(0.1)

    def set_clipboard(self, text):
        proc = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"],
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=self.log)
        proc.communicate(text.encode("utf-8"))
        # Ready once the clipboard reads back what was put in.
        for _ in range(50):
            out = subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                 capture_output=True, timeout=5).stdout
            if out.decode("utf-8", "replace") == text:
                return
            time.sleep(0.05)
        raise StepFailure("the clipboard would not take %r" % text)

    def fill(self, acc, text):
        """Clicks a field, clears it and types the text; a field that did not take the
        keys (its window not yet in front) gets them once more."""
        for _ in range(3):
            self.click(acc)
            self.wait_focus(acc)
            self.key("ctrl+a")
            self.key("BackSpace")
            self.type_text(text)
            if self.text_of(acc) == text:
                return
            time.sleep(0.3)
        raise StepFailure("%s %r reads %r after typing %r (%s)" % (
            acc.getRoleName(), acc.name, self.text_of(acc), text,
            "it has the focus" if self.focused(acc) else "it never got the focus"))

    def focused(self, acc):
        import pyatspi
        try:
            return acc.getState().contains(pyatspi.STATE_FOCUSED)
        except Exception:
            return False

    def wait_focus(self, acc, timeout=2):
        end = time.time() + timeout
        while not self.focused(acc) and time.time() < end:
            time.sleep(0.05)
        return self.focused(acc)

    def text_of(self, acc):
        try:
            return acc.queryText().getText(0, -1)
        except Exception:
            return acc.name

    # --- screenshots -----------------------------------------------------------------
    def screenshot(self, label):
        from Xlib import X
        self.shot_no += 1
        safe = "".join(c if c.isalnum() else "-" for c in label)
        path = os.path.join(self.shots, "%02d-%s.png" % (self.shot_no, safe))
        geo = self.root.get_geometry()
        image = self.root.get_image(0, 0, geo.width, geo.height, X.ZPixmap, 0xFFFFFFFF)
        _write_png(path, geo.width, geo.height, image.data)
        return path


def _connect_x():
    from Xlib import display as xdisplay
    from Xlib import error as xerror
    for _ in range(50):
        try:
            return xdisplay.Display()
        except xerror.DisplayConnectionError:
            time.sleep(0.1)
    return xdisplay.Display()


def _plain(text):
    return "".join((text or "").split())


def _showing(acc):
    import pyatspi
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _walk(root):
    """The shown controls under root, depth first; table cells are left to the table."""
    stack = [root]
    while stack:
        acc = stack.pop()
        try:
            role = acc.getRoleName()
            count = acc.childCount
        except Exception:
            continue
        if acc is not root:
            if not _showing(acc):
                continue
            yield acc
        if role in ("table", "tree table", "list") and acc is not root:
            continue
        children = []
        for i in range(min(count, 500)):
            try:
                child = acc.getChildAtIndex(i)
            except Exception:
                child = None
            if child is not None:
                children.append(child)
        stack.extend(reversed(children))


def _write_png(path, width, height, bgrx):
    rgb = bytearray(width * height * 3)
    rgb[0::3] = bgrx[2::4]
    rgb[1::3] = bgrx[1::4]
    rgb[2::3] = bgrx[0::4]
    stride = width * 3
    raw = b"".join(b"\x00" + bytes(rgb[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))
