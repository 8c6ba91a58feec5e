#!/usr/bin/python3
"""Every drop-down list of the Linux programs as a screen reader reads it.

Reads the real windows over AT-SPI, where Orca reads them: each list's name,
its text and the selected one of its rows after a save is loaded through the
file dialog and after the player picks another row, and its expanded and
collapsed states while its rows are open and after they closed; and listens,
as a reader does, for the events that tell of the new row and of the rows
opening and closing (Debian 12's Qt passes no change of the expanded state
on: the focus going into the rows and back tells of it). Run by scripts/linux/screen-reader-test.sh, which starts the X
server and the session bus:

    screen_reader_lists.py BUILD_DIR WORK_DIR
"""

import os
import subprocess
import sys
import time

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
TEXT = "org.a11y.atspi.Text"
COMPONENT = "org.a11y.atspi.Component"
PROPERTIES = "org.freedesktop.DBus.Properties"
REGISTRY_ROOT = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
# AT-SPI's state numbers (AtspiStateType).
COLLAPSED, EXPANDABLE, EXPANDED, SELECTED, SHOWING = 5, 9, 10, 23, 25
SCREEN = 0  # coordinates on the screen (AtspiCoordType)

# Each list's name, in the window's order, as a reader hears it: written out
# here from the templates' texts, apart from the programs. After the load,
# the rows that the sample save's values select (levels: below 85 低, below
# 170 中, below 255 高, 255 满; words likewise over 65,535).
BOY_LISTS = [
    "规模：", "拥有别墅：", "体力最大值：", "月日：",
    "道具箱物品 第1格", "道具箱物品 第2格", "道具箱物品 第3格", "道具箱物品 第4格",
    "背包物品 第1格", "背包物品 第2格", "背包物品 第3格", "背包物品 第4格",
    "狗 好感", "狗 能力", "马 好感", "马 能力", "婴儿 好感", "婴儿 能力", "鸡 好感", "牛羊 好感", "精灵 好感", "精灵 能力",
    "珀布利(鸡场) 好感", "玛丽(图书馆) 好感", "卡莲(杂货店) 好感", "艾莉(护士) 好感", "琳(旅馆) 好感", "女神 好感",
    "珀布利(鸡场) 婚否", "玛丽(图书馆) 婚否", "卡莲(杂货店) 婚否", "艾莉(护士) 婚否", "琳(旅馆) 婚否", "女神 婚否",
]
GIRL_LISTS = ["体力上限：", "别墅：", "牧场房子：", "家具：", "道具箱第一格：", "狗好感：", "狗能力：", "精灵好感：", "精灵能力："]

PROGRAMS = [
    {
        "program": "TavoSaveEditor", "caption": "TavoSaveEditor", "lists": BOY_LISTS, "open": "打  开",
        "save": ["boy", "bacheloretteAffection[0]=210", "bacheloretteAffection[1]=130",
                 "bacheloretteAffection[5]=255", "bacheloretteMarried[0]=255", "dogAffection=65535",
                 "chickenAffection=130"],
        "loaded": {"珀布利(鸡场) 好感": "高", "玛丽(图书馆) 好感": "中", "女神 好感": "满", "卡莲(杂货店) 好感": "低",
                   "狗 好感": "满", "鸡 好感": "中", "珀布利(鸡场) 婚否": "已婚", "玛丽(图书馆) 婚否": "未婚",
                   "体力最大值：": "保留原值"},
    },
    {
        "program": "mmTavoSaveEditor", "caption": "mmTavoSaveEditor", "lists": GIRL_LISTS, "open": "打开存档",
        "save": ["girl", "dogAbility=210", "spriteAffection=255", "dogAffection=30000"],
        "loaded": {"狗能力：": "高", "精灵好感：": "满", "狗好感：": "中", "精灵能力：": "低"},
    },
    {"program": "KCheatFile", "caption": "KelFileCheater", "lists": [], "open": None},
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("  FAILED: " + what)


def wait_for(condition, what, seconds=20):
    """Waits for the condition, taking in the events that arrive meanwhile."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise SystemExit(f"screen_reader_lists: {what} did not happen within {seconds} s")
        time.sleep(0.05)


class Reader:
    """The accessibility bus, as a screen reader reaches it."""

    # The events a reader asks for: an application sends only these.
    EVENTS = ["object:state-changed:", "object:text-changed:", "object:property-change:accessible-name"]

    def __init__(self):
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        session = dbus.SessionBus()
        bus = session.get_object("org.a11y.Bus", "/org/a11y/bus")
        self.bus = dbus.bus.BusConnection(bus.GetAddress(dbus_interface="org.a11y.Bus"))
        self.events = []
        self.bus.add_signal_receiver(self.heard, dbus_interface="org.a11y.atspi.Event.Object",
                                     member_keyword="member", path_keyword="path")
        self.register_events()

    # What the bus says of a call whose registry left or had not yet come.
    REGISTRY_GONE = {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.ServiceUnknown",
                     "org.freedesktop.DBus.Error.NameHasNoOwner"}

    def register_events(self):
        """Asks the registry for the events, all again if the registry left meanwhile.

        The registry starts with the first call to it. In one busy run it left
        without answering the first event asked for, before any program had
        started; a reader's library asks a new registry again, and so does
        this reader, until one registry has taken every event.
        """
        def taken():
            registry = self.bus.get_object(REGISTRY_ROOT[0], "/org/a11y/atspi/registry", introspect=False)
            try:
                owners = set()
                for event in self.EVENTS:
                    registry.RegisterEvent(event, dbus.Array([], signature="s"), "",
                                           dbus_interface="org.a11y.atspi.Registry")
                    owners.add(self.bus.get_name_owner(REGISTRY_ROOT[0]))
            except dbus.exceptions.DBusException as error:
                if error.get_dbus_name() not in self.REGISTRY_GONE:
                    raise
                print(f"  the registry did not take the events ({error.get_dbus_name()}): asked again")
                return False
            if len(owners) > 1:
                print("  the registry changed while the reader asked for its events: asked again")
            return len(owners) == 1
        wait_for(taken, "a registry taking every event the reader asks for")

    def heard(self, kind, detail1, detail2, value, *rest, member, path):
        self.events.append((str(member), str(path), str(kind), int(detail1), value))

    def told(self, node, member, kind, detail1=None, value=None):
        """Whether `node` sent this event since the events were last cleared."""
        return any(m == member and p == node.path() and k == kind and detail1 in (None, d1) and value in (None, v)
                   for m, p, k, d1, v in self.events)

    def node(self, ref):
        return Node(self, self.bus.get_object(ref[0], ref[1], introspect=False))

    def application(self, name):
        def found():
            for ref in self.node(REGISTRY_ROOT).call("GetChildren"):
                app = self.node(ref)
                if app.name() == name:
                    return app
            return None
        return wait_for(found, f"{name} on the accessibility bus")


class Node:
    def __init__(self, reader, proxy):
        self.reader, self.proxy = reader, proxy

    def call(self, method, *args, interface=ACCESSIBLE):
        return self.proxy.get_dbus_method(method, interface)(*args)

    def path(self):
        return str(self.proxy.object_path)

    def name(self):
        return str(self.proxy.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES))

    def role(self):
        return str(self.call("GetRoleName"))

    def children(self):
        return [self.reader.node(ref) for ref in self.call("GetChildren")]

    def states(self):
        low, high = self.call("GetState")
        bits = int(low) | int(high) << 32
        return {n for n in (COLLAPSED, EXPANDABLE, EXPANDED, SELECTED, SHOWING) if bits >> n & 1}

    def text(self):
        if TEXT not in self.call("GetInterfaces"):
            return None
        return str(self.call("GetText", 0, -1, interface=TEXT))

    def centre(self):
        x, y, width, height = self.call("GetExtents", dbus.UInt32(SCREEN), interface=COMPONENT)
        return int(x + width // 2), int(y + height // 2)

    def find(self, role, name=None):
        """Every descendant with this role (and name), in tree order; the rows
        of a list are not searched."""
        found = []
        for child in self.children():
            if child.role() == role and (name is None or child.name() == name):
                found.append(child)
            elif child.role() != "combo box":
                found.extend(child.find(role, name))
        return found


def hearing(combo):
    """What a reader hears of a list: its name, its text, the names of its
    selected rows, and its states."""
    rows = combo.children()[0].children() if combo.children() else []
    selected = [row.name() for row in rows if SELECTED in row.states()]
    return {"name": combo.name(), "text": combo.text(), "selected": selected, "states": combo.states()}


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.DEVNULL)


def window_of(caption):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{caption}$"],
                           check=True, capture_output=True, text=True, timeout=30)
    return found.stdout.split()[0]


def press(window, key):
    xdotool("windowfocus", "--sync", window, "key", key)


def click(node):
    x, y = node.centre()
    xdotool("mousemove", str(x), str(y), "click", "1")


def expect_row(combo, row, when):
    """The list says `row` (None: any one row) as its text and as its one
    selected row, and is closed. The close is waited for as well: the row is
    already the selected one while the list is open, and a busy window tells
    its close a moment after."""
    def closed(heard):
        return {COLLAPSED, EXPANDABLE} <= heard["states"] and EXPANDED not in heard["states"]

    def settled():
        heard = hearing(combo)
        shown = heard["text"] if row is None else row
        return heard if heard["text"] == shown and heard["selected"] == [shown] and closed(heard) else None
    try:
        heard = wait_for(settled, f"{combo.name()} saying its row {when}", seconds=5)
    except SystemExit as timeout:
        heard = hearing(combo)
        check(False, f"{timeout}: heard {heard}")
        check(closed(heard), f"{heard['name']} is not heard closed {when}: {heard['states']}")
        return None
    check(heard["text"] != "", f"{heard['name']} says no row {when}")
    return heard["text"]


def expect_told(reader, node, member, kind, detail1=None, value=None, what=""):
    try:
        wait_for(lambda: reader.told(node, member, kind, detail1, value), what, seconds=5)
    except SystemExit:
        check(False, f"{node.path()} did not tell of {what}: heard {reader.events}")


def load(program, reader, app, window, work, build):
    save = os.path.join(work, program["program"] + ".sav")
    with open(save, "wb") as f:
        f.write(b"\x01" * 16384)
    subprocess.run([os.path.join(build, "tavo", "tavo"), "set", program["save"][0], save, *program["save"][1:]],
                   check=True, stdout=subprocess.DEVNULL)
    click(wait_for(lambda: app.find("push button", program["open"]), "the open button")[0])
    dialog = window_of("(Open|打开)")
    xdotool("windowfocus", "--sync", dialog, "type", "--delay", "20", save)
    press(dialog, "Return")
    wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^(Open|打开)$"],
                                    stdout=subprocess.DEVNULL).returncode != 0, "the file dialog closing")


def show_page_of(app, combo):
    """Clicks the tabs in turn until the list's page shows."""
    for tab in [None] + app.find("page tab"):
        if tab is not None:
            click(tab)
        deadline = time.monotonic() + 1
        while time.monotonic() < deadline:
            if SHOWING in combo.states():
                return
            time.sleep(0.05)
    check(False, f"no tab shows {combo.name()}")


def run(program, build, work):
    print(f"{program['program']}:")
    # The reader asks for its events before the program starts, as a screen
    # reader already runs when a player starts one: the program reads the
    # events asked for as it connects, and one asked for while it connected
    # could go unnoticed, the program then never sending it.
    reader = Reader()
    process = subprocess.Popen([os.path.join(build, "programs", "linux", program["program"])],
                               env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        app = reader.application(program["program"])
        window = window_of(program["caption"])
        combos = wait_for(lambda: app.find("combo box") or not program["lists"] and [None], "the lists")
        combos = [c for c in combos if c is not None]
        check([c.name() for c in combos] == program["lists"],
              f"the lists are named {[c.name() for c in combos]}, not {program['lists']}")
        if combos:
            load(program, reader, app, window, work, build)
        for combo in combos:
            name = combo.name()
            row = expect_row(combo, program["loaded"].get(name), "after the load")
            if row is None:
                continue
            show_page_of(app, combo)
            combo.call("GrabFocus", interface=COMPONENT)
            rows = [r.name() for r in combo.children()[0].children()]
            picked = rows[rows.index(row) + 1] if rows.index(row) + 1 < len(rows) else rows[rows.index(row) - 1]
            reader.events.clear()
            press(window, "Down" if rows.index(picked) > rows.index(row) else "Up")
            expect_row(combo, picked, "after a pick")
            expect_told(reader, combo, "TextChanged", "insert", value=picked, what=f"the new row {picked}")
            reader.events.clear()
            press(window, "F4")
            try:
                wait_for(lambda: EXPANDED in combo.states() and COLLAPSED not in combo.states(), "expanded", 5)
            except SystemExit:
                check(False, f"{name} is not heard expanded while open: {combo.states()}")
            expect_told(reader, combo.children()[0], "StateChanged", "focused", 1, what="its rows opening")
            check(hearing(combo)["text"] == picked, f"{name} does not say {picked} while open")
            reader.events.clear()
            press(window, "Escape")
            expect_row(combo, picked, "after it closed")
            expect_told(reader, combo, "StateChanged", "focused", 1, what="its rows closing")
            print(f"  {name}: {row} → {picked}; expanded while open")
        press(window, "Escape")
        process.wait(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    build, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    for program in PROGRAMS:
        run(program, build, work)
    if failures:
        print(f"screen_reader_lists: {len(failures)} failed")
        return 1
    print("screen_reader_lists: every list is heard by its name, its row and whether it is open")
    return 0


if __name__ == "__main__":
    sys.exit(main())
