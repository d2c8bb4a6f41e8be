#!/usr/bin/python3
"""Drives the running application through its windows as a user does: the
mouse and the keyboard go in through the X server (XTest), and the windows'
menus, buttons and fields are found through the accessibility bus.

    drive_windows.py <work folder> <the user's data folder>

Each step is checked by reading back the document saved after it: shapes put in
and replaced by clicks in the Smart Shapes browser, one dragged in from it, two
components selected with a rubber band and aligned from the Arrange menu, the
back one brought to front from the Arrange menu, a text underlined from the
Format menu, a tab stop of the text dragged along the horizontal ruler while the
text is edited in place, a smart field made with the Smart Field tool; two elements
dropped on the positions of a disc label sheet and read back from the printed PDF;
then the document saved as a template is found in the assistant's "My Templates";
photos of a folder clicked in from the photo pane, one as a new picture, the other
into it; EPS and PostScript cells of the photo pane and the folder browser, clicked and dragged, saying
why they are not placed, and a photo the pane showed first clicked in from the browser; the picture of an iDVD project dragged in from the video pane; a smart field inserted
from the Object menu lands centred on the element; rich text with bold and italic runs pasted into
a text edited in place keeps them; everything on an element chosen, copied and pasted from the Edit
menu; an export whose typed name says JPEG while the pop-up says TIFF written as a JPEG; the Audio CD
sheet without a drive or disc saying so; the properties window moved over the canvas drawn there;
the Fill & Shadow page found by its name as written, in the menu and the properties window; Change Background... greyed out in the menu, which has no picture to give it; the Fonts panel
opened again from the tool bar leaving the keys with the edited text; the Colors panel and the Text page
showing the colour and the spacings at a caret; Escape on the question about the changes at Quit keeping
the document; Basic colors swatches showing their colour when pressed and dragged onto a box (a text keeps its letters);
a document's pictures read again and stopped in the page strip, shown as light frames with the strip
saying how many were not read, then saved with its previews' wait stopped, still keeping a preview for
every element; a text typed over the centre hole's margin still drawn after the click that ends its edit;
and the application quits from its menu (the caller checks that it ends cleanly).

    drive_windows.py <work folder> <the user's data folder> term-under-export

sends the application TERM while the export panel is open over an edited document and answers the
question about the changes; the caller checks that it then ends cleanly.

    drive_windows.py <work folder> <the user's data folder> larger-screen-frames
    drive_windows.py <work folder> <the user's data folder> panels-reopened

leave the preferences as a session on a larger screen with the Colors and Fonts panels open left them,
then check the application started on them: its windows whole on the screen, the panels apart and clear
of the document window's bars; it quits from the menu.

    drive_windows.py <work folder> <the user's data folder> larger-screen

on a screen of 1600 x 1000 or 1920 x 1080: the collages' cells of one size, the last column cut at the view's
edge where the column rule adds one; File > New twice with the
Colors and Fonts panels shown, every window whole and clear of the panels; Window > Zoom beside the panels;
the assistant's buttons in their places for a template without an import page, the names of a
Rhythmbox library whole in its tracks (and its unreadable playlist saying why beside the playlists); it
quits from the menu.

    drive_windows.py <work folder> <the user's data folder> panels-of-a-new-session <record>
    drive_windows.py <work folder> <the user's data folder> frames-saved-on <W>x<H>
    drive_windows.py <work folder> <the user's data folder> panels-from-another-screen-size <record>

record where a new session with the Colors and Fonts panels open puts them, check that the preferences hold
frames saved on a screen of that size, and then, started on a screen of another size, check each panel where
the recorded new session put it, every window whole and clear of them (900 wide or more from 1600 up), also
after File > New twice, and Zoom beside them; each quits from the menu."""
import json
import math
import os
import plistlib
import re
import signal
import struct
import subprocess
import sys
import time
import zlib
from xml.etree import ElementTree

import needs

needs.gi_namespace("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WORK = sys.argv[1]
DATA = sys.argv[2]
DOCUMENT = os.path.join(WORK, "Drive.slvdoc")
# Where the walk saves the document: its first name, then as a template (the window saves there
# after), then under a name of its own.
PACKAGES = [DOCUMENT, os.path.join(DATA, "My Templates", "Drive Template.slvdoc"),
            os.path.join(WORK, "Colour.slvdoc")]
# How long a wait goes on before it fails. Every wait ends as soon as the window, title or file it is
# for shows, so this only bounds a failing run; a machine loaded with ten times as many busy processes as
# cores, and the other tests beside, answers some after more than a minute and a half.
PATIENCE = 240
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STARTED = time.monotonic()


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    # What the user would see, to tell why.
    dump(application())
    sys.exit(1)


def dump(node, depth=0):
    try:
        if node is None or (depth > 2 and not showing(node)):
            return
        x, y, w, h = extents(node)
        text = ""
        if node.get_role_name() == "text":
            text = " text=%r" % Atspi.Text.get_text(node, 0, -1)
        print("%s%s %r (%d,%d,%d,%d)%s" % ("  " * depth, node.get_role_name(), node.get_name(), x, y, w, h, text),
              file=sys.stderr)
        for i in range(node.get_child_count()):
            dump(node.get_child_at_index(i), depth + 1)
    except Exception:
        pass


def wait_for(probe, what, timeout=PATIENCE):
    """The probe's first true answer; fails saying what it waited for (what: a text, or a function that
    gives it then, to say what showed instead)."""
    start = time.monotonic()
    interval = 0.02
    while True:
        try:
            found = probe()
        except GLib.Error:
            # A node the probe had found went before it was read: the application rebuilt that part
            # of its tree meanwhile. No answer yet.
            found = None
        if found:
            return found
        waited = time.monotonic() - start
        if waited > timeout:
            fail("waited %.0f s for %s" % (waited, what() if callable(what) else what))
        # Each probe asks the application over the bus, which a busy one answers late: asked less often.
        time.sleep(interval)
        interval = min(2 * interval, 0.5)


# ---- the accessibility tree

_application = []


def application():
    """The application's node on the bus, once it is there (it stays the same node)."""
    if _application:
        return _application[0]
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Sleevewright":
            _application.append(app)
            return app
    return None


def has_state(node, state):
    try:
        return node.get_state_set().contains(state)
    except Exception:
        return False


def showing(node):
    return has_state(node, Atspi.StateType.SHOWING)


def children(node):
    try:
        count = node.get_child_count()
    except Exception:
        return []
    found = []
    for i in range(count):
        try:
            found.append(node.get_child_at_index(i))
        except Exception:
            pass
    return [child for child in found if child is not None]


def visible(node):
    return has_state(node, Atspi.StateType.VISIBLE)


def nodes_below(node):
    """The node and those below it, parents first; a hidden node's part of the tree is passed over (nothing
    below a hidden widget, closed window or closed menu shows either). Each node is a question or two over
    the bus to the busy application: a search of the whole tree, closed menus included, took seconds."""
    if node is not None:
        yield node
        yield from descendants(node, 1)


def descendants(node, depth):
    if depth > 60:
        return
    below = [child for child in children(node) if visible(child)]
    if _application and node is _application[0]:
        # The windows themselves first: a dialog is found without a search of the window under it.
        yield from below
        for window in below:
            yield from descendants(window, depth + 1)
        return
    for child in below:
        yield child
        yield from descendants(child, depth + 1)


def find_all(node, predicate):
    found = []
    for each in nodes_below(node):
        try:
            if predicate(each):
                found.append(each)
        except Exception:
            pass
    return found


def find_first(node, predicate):
    """The first node of find_all, the search ending there; None without one."""
    for each in nodes_below(node):
        try:
            if predicate(each):
                return each
        except Exception:
            pass
    return None


def find(role, name, root=None):
    """The first shown node of the role and name (None: any) below the root (the application's)."""
    def probe():
        top = root or application()
        return find_first(top, lambda n: n is not top and n.get_role_name() == role and (
            name is None or n.get_name() == name) and showing(n))
    return wait_for(probe, "%s %r" % (role, name))


def windows():
    """The application's shown windows (its top-level nodes)."""
    return [node for node in children(application()) if showing(node)]


def extents(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


# ---- the user's hands


def settle(rounds=1):
    """Returns once the application has answered a question over the bus (as many times as told): it has
    then had its turn at the input sent before, which the X server passed on first, and at what that
    input made it send itself through the X server meanwhile. What the input changes is waited for apart."""
    for _ in range(rounds):
        application().get_child_count()


def click_at(x, y, kind="b1c"):
    Atspi.generate_mouse_event(int(x), int(y), kind)
    settle()


def click(node):
    click_at(*centre(node))


SHIFT = 1 << 0
CONTROL = 1 << 2


def with_modifiers(mask, action):
    Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        action()
    finally:
        Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    settle()


def drag(x0, y0, x1, y1):
    """A press, ten moves and a release, each taken by the application before the next. A drag and drop
    goes between windows as messages through the X server (where the pointer is, whether the window
    there takes the drop, the drop, that it is done): the hand rests until they have gone both ways,
    at the drop point and after the release."""
    Atspi.generate_mouse_event(int(x0), int(y0), "b1p")
    settle()
    for step in range(1, 11):
        Atspi.generate_mouse_event(int(x0 + (x1 - x0) * step / 10), int(y0 + (y1 - y0) * step / 10), "abs")
        settle()
    settle(3)
    Atspi.generate_mouse_event(int(x1), int(y1), "b1r")
    settle(3)


def type_text(text):
    Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)
    settle()


def press_key(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    settle()


RETURN = 0xFF0D
ESCAPE = 0xFF1B
LEFT = 0xFF51
TAB = 0xFF09
END = 0xFF57


def menu(*path, window=None):
    """Opens the menu bar's menu (of the document window unless told) and chooses along the path, as with
    the mouse."""
    bar = find("menu bar", None, window or document_window())
    item = find("menu item", path[0], bar)
    click(item)
    if len(path) > 1:
        # A click that came while the window took no input (a command still waiting for its pictures,
        # as a busy machine makes it longer) opened nothing: clicked again once it may have.
        def opened():
            if find_first(item, lambda n: n.get_role_name() == "menu item" and showing(n)):
                return True
            if time.monotonic() - opened.clicked > 5:
                click(item)
                opened.clicked = time.monotonic()
            return False
        opened.clicked = time.monotonic()
        wait_for(opened, "the menu %r to open" % path[0])
    for title in path[1:]:
        # Searched for below the item that opened its menu: the open menu is that item's child.
        item = find("menu item", title, item)
        if not item.get_state_set().contains(Atspi.StateType.ENABLED):
            press_key(ESCAPE)
            fail("the menu item %r is disabled" % " > ".join(path))
        click(item)
    closed(item, " > ".join(path))


def quit_from_menu():
    """File > Quit. Nothing is asked of the application after the click: it may be gone before an answer
    (the caller waits for its end)."""
    item = find("menu item", "File", find("menu bar", None, document_window()))
    click(item)
    Atspi.generate_mouse_event(*(int(v) for v in centre(find("menu item", "Quit", item))), "b1c")


def closed(item, what):
    """Waits until the pop-up menu or list that showed the item has closed: while open it holds the pointer,
    and a click meant for the window under it would only close it."""
    wait_for(lambda: not showing(item), "the pop-up to close after " + what)
    # Its closing reaches the X server before the application answers another question.
    settle()


def window_of(node):
    """The window (the application's top-level node) that holds the node."""
    while True:
        parent = node.get_parent()
        if parent is None or parent.get_role_name() == "application":
            return node
        node = parent


def taking_keys(window, what):
    """Waits until the window is the active one, which the keys go to."""
    wait_for(lambda: has_state(window, Atspi.StateType.ACTIVE), what + " to be active (to take the keys)")


def document_window():
    return find("frame", None)


def canvas():
    return find("filler", "Design Canvas")


# ---- the saved document


def components(path=DOCUMENT, index=0):
    """The front components of a design element (the first one), in z order (back first)."""
    with open(os.path.join(path, "doc.thread"), "rb") as stream:
        root = plistlib.load(stream)
    element = root["Quiverbox Pages"][index]
    records = []

    def walk(node):
        if isinstance(node, dict):
            if "Front Side" in node:
                records.extend(node["Front Side"].get("Components", []))
                return True
            return any(walk(value) for value in node.values())
        if isinstance(node, list):
            return any(walk(value) for value in node)
        return False

    walk(element)
    return records


def bounds(record):
    x, y, w, h = (float(v) for v in record["Bounds"].strip("{} ").replace("{", "").replace("}", "").split(","))
    return x, y, w, h


def shapes(records):
    return [r for r in records if r.get("Class ID") == "Filled Square Field"]


def of_class(records, class_id):
    return [r for r in records if r.get("Class ID") == class_id]


def archived_dictionaries(record):
    """Each dictionary of the text's attributed-string archive (names to objects), with the archive's objects."""
    archive = plistlib.loads(record["Text Storage 2"])
    objects = archive["$objects"]
    for item in objects:
        if isinstance(item, dict) and "NS.keys" in item:
            keys = [objects[key.data] for key in item["NS.keys"]]
            yield dict(zip(keys, (objects[value.data] for value in item["NS.objects"]))), objects


def underlined(record):
    """Whether the text's whole run carries an underline (its attributed string's archive)."""
    return any(run.get("NSUnderline") == 1 for run, objects in archived_dictionaries(record))


def font_sizes(record):
    """The point size of each run of the text (its attributed string's archive); None where a run has no font."""
    sizes = []
    for run, objects in archived_dictionaries(record):
        if not any(key in run for key in ("NSFont", "NSColor", "NSParagraphStyle", "NSUnderline")):
            continue
        font = run.get("NSFont")
        sizes.append(font.get("NSSize") if isinstance(font, dict) else None)
    return sizes


def step_text_size(cx, cy):
    """The text just added with the Text tool (selected) made bigger from Format > Font; then, edited in
    place (a double click), all of it chosen and made bigger again. Read back from the saved document."""
    before = font_sizes(of_class(components(), "Extended Text")[0])
    if not before or None in before:
        fail("the added text has runs without a font: %r" % before)
    menu("Format", "Font", "Bigger")
    save()
    bigger = font_sizes(of_class(components(), "Extended Text")[0])
    if bigger != [size + 1 for size in before]:
        fail("Format > Font > Bigger left the selected text at %r (was %r)" % (bigger, before))
    click_at(cx + 75, cy + 100, "b1d")
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    menu("Format", "Font", "Bigger")
    press_key(ESCAPE)
    save()
    edited = font_sizes(of_class(components(), "Extended Text")[0])
    if edited != [size + 2 for size in before]:
        fail("Format > Font > Bigger while editing left the text at %r (was %r)" % (edited, bigger))


def first_element():
    """The first design element's record as saved, default styles included."""
    with open(os.path.join(DOCUMENT, "doc.thread"), "rb") as stream:
        return plistlib.load(stream)["Quiverbox Pages"][0]


DEFAULT_STYLES = ("Default Settings", "Default Settings Text")


def without_default_styles(element):
    return {key: value for key, value in element.items() if key not in DEFAULT_STYLES}


def step_bigger_undoes_whole(cx, cy):
    """The text chosen with a rubber band, made bigger from Format > Font, then Ctrl+Z: the saved element
    is the one saved before but for its default styles, which keep the last choice (Bigger also restyles
    the default text, which new texts copy, and no undo takes that back)."""
    drag(cx + 50, cy + 80, cx + 180, cy + 160)
    save()
    before = first_element()
    menu("Format", "Font", "Bigger")
    save()
    bigger = first_element()
    if without_default_styles(bigger) == without_default_styles(before):
        fail("Format > Font > Bigger changed nothing in the saved element")
    if bigger["Default Settings Text"] == before["Default Settings Text"]:
        fail("Format > Font > Bigger left the element's default text as it was")
    with_modifiers(CONTROL, lambda: press_key(ord("z")))
    save()
    after = first_element()
    if without_default_styles(after) != without_default_styles(before):
        changed = sorted(key for key in set(before) | set(after)
                         if key not in DEFAULT_STYLES and before.get(key) != after.get(key))
        fail("undoing Bigger left the element changed in %r" % changed)
    if any(after[key] != bigger[key] for key in DEFAULT_STYLES):
        fail("undoing Bigger took back the element's default styles: new texts no longer take the last choice")


def run_fonts(record):
    """The font (PostScript name and size) of each run of the text that names one."""
    return [(objects[run["NSFont"]["NSName"].data], run["NSFont"].get("NSSize"))
            for run, objects in archived_dictionaries(record) if isinstance(run.get("NSFont"), dict)]


def text_with(word):
    """The saved text component that holds the word, in whichever design element it is, of the package
    saved last (the window saves where Save as Template left it)."""
    path = last_saved_package()
    with open(os.path.join(path, "doc.thread"), "rb") as stream:
        count = len(plistlib.load(stream)["Quiverbox Pages"])
    for index in range(count):
        for record in of_class(components(path, index), "Extended Text"):
            archive = plistlib.loads(record["Text Storage 2"])
            strings = [item.get("NS.string") if isinstance(item, dict) else item for item in archive["$objects"]]
            if any(isinstance(item, str) and word in item for item in strings):
                return record
    fail("no saved text of %s holds %r" % (path, word))


def type_new_text(cx, cy, x, y, text, end_edit=True):
    """A text typed with the Text tool at (x, y), the selection emptied first at a bare spot below right
    of the centre (cx, cy) (a creation tool's first click while something is selected only ends that
    selection); unless told otherwise, the edit ended and the Select tool taken back."""
    click_at(cx + 150, cy + 150)
    menu("Object", "Tools", "Text")
    click_at(x, y)
    type_text(text)
    if end_edit:
        press_key(ESCAPE)
        menu("Object", "Tools", "Select")


def step_font_panel_and_traits():
    """A text typed into a new element and chosen with a rubber band: Format > Font > Show Fonts shows
    its font and changes nothing (the saved fonts stay as they were); the panel closes from the same
    item. Then Format > Font > Bold makes it bold, and Ctrl+I, with the text edited in place and all of
    it chosen, italic; each read back from the saved document."""
    add_design_element("CD Cover")
    # The new element shows whole, centred in the canvas, whichever rulers are shown.
    cx, cy = centre(canvas())
    type_new_text(cx, cy, cx - 60, cy - 20, "Traits")
    drag(cx - 80, cy - 40, cx + 80, cy + 60)
    save()
    before = run_fonts(text_with("Traits"))
    if not before:
        fail("the typed text names no font")
    menu("Format", "Font", "Show Fonts")
    # The panel is a window of its own (the tool bar's button shares its name).
    panel = top_window("Fonts")
    # Family, typeface and size, left to right.
    lists = sorted((n for n in find_all(panel, lambda n: n.get_role_name() == "list" and showing(n))),
                   key=lambda n: extents(n)[0])
    families = lists and [n.get_name() for n in find_all(lists[0], lambda n: n.get_role_name() == "list item"
                                                         and n.get_state_set().contains(Atspi.StateType.SELECTED))]
    # Closed from the tool bar's Fonts button: with no window manager the panel opens over the menu bar.
    click(find("push button", "Fonts", document_window()))
    wait_for(lambda: not showing(panel), "the Fonts panel to close")
    save()
    after = run_fonts(text_with("Traits"))
    if after != before:
        fail("opening the Fonts panel changed the text's fonts from %r to %r" % (before, after))
    if not families:
        fail("the Fonts panel shows none of the text's font %r" % (before,))

    menu("Format", "Font", "Bold")
    save()
    bold = run_fonts(text_with("Traits"))
    if not bold or not all("Bold" in name for name, size in bold):
        fail("Format > Font > Bold left the text's fonts at %r (were %r)" % (bold, before))
    click_at(cx - 50, cy - 10, "b1d")
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    with_modifiers(CONTROL, lambda: press_key(ord("i")))
    press_key(ESCAPE)
    save()
    italic = run_fonts(text_with("Traits"))
    if not italic or not all("Bold" in name and ("Italic" in name or "Oblique" in name) for name, size in italic):
        fail("Ctrl+I on the edited text left its fonts at %r (were %r)" % (italic, bold))


# A word processor's rich text: a font named by its family, and not installed, with a bold and an italic run.
PASTED_RTF = rb"{\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}\f0 plain {\b bold} {\i italic}}"


def step_paste_rich_text():
    """That rich text put on the clipboard and pasted (Ctrl+V) into a text typed into the shown element
    and still edited in place: its runs keep their bold and italic, read back from the saved document."""
    cx, cy = centre(canvas())
    type_new_text(cx, cy, cx - 60, cy + 40, "Pasted ", end_edit=False)
    xclip = needs.command("xclip")
    subprocess.run([xclip, "-selection", "clipboard", "-t", "text/rtf"], input=PASTED_RTF, check=True)
    # xclip holds the clipboard from a process of its own, which a busy machine may not yet have run.
    wait_for(lambda: "text/rtf" in subprocess.run([xclip, "-o", "-selection", "clipboard", "-t", "TARGETS"],
                                                  capture_output=True, text=True).stdout.split(),
             "xclip to hold the clipboard with the rich text")
    with_modifiers(CONTROL, lambda: press_key(ord("v")))
    press_key(ESCAPE)
    menu("Object", "Tools", "Select")
    save()
    record = text_with("Pasted")
    string = "".join(text for text, colour in run_colours(record))
    if "bold" not in string or "italic" not in string:
        fail("the rich text pasted into \"Pasted \" did not arrive: the saved text is %r" % string)
    names = [name for name, size in run_fonts(record)]
    if not any("Bold" in name for name in names) or not any("Italic" in name or "Oblique" in name
                                                              for name in names):
        fail("the pasted rich text lost its bold or italic runs: fonts %r" % names)


def tab_stops(record):
    """The tab-stop locations of the text's first paragraph style (its attributed string's archive); the
    platform's default of twelve left stops every 28 points where the text carries none."""
    archive = plistlib.loads(record["Text Storage 2"])
    objects = archive["$objects"]
    for item in objects:
        if isinstance(item, dict) and "NSTabStops" in item:
            tabs = objects[item["NSTabStops"].data]
            return [objects[tab.data]["NSLocation"] for tab in tabs.get("NS.objects", [])]
    return [28.0 * (i + 1) for i in range(12)]


def xdotool(*arguments):
    subprocess.run([needs.command("xdotool")] + [str(a) for a in arguments], check=True)


def xdotool_drag(x0, y0, x1, y1):
    """A press, a move in ten steps and a release through the X server, each taken by the application
    before the next, as a hand drags."""
    xdotool("mousemove", int(x0), int(y0))
    settle()
    xdotool("mousedown", 1)
    settle()
    for step in range(1, 11):
        xdotool("mousemove", int(x0 + (x1 - x0) * step / 10), int(y0 + (y1 - y0) * step / 10))
        settle()
    xdotool("mouseup", 1)
    settle()


def ruler_markers(ruler, name):
    return sorted((n for n in find_all(ruler, lambda n: n.get_name() == name and n is not ruler) if extents(n)[2] > 0),
                  key=lambda n: extents(n)[0])


def show_rulers(shown):
    """View > Show Ruler or Hide Ruler, as the item's title says is needed (the rulers start as last left)."""
    click(find("menu item", "View", find("menu bar", None, document_window())))
    item = wait_for(lambda: find_first(
        application(), lambda n: n.get_role_name() == "menu item" and n.get_name() in (
            "Show Ruler", "Hide Ruler") and showing(n)), "the ruler item of the View menu")
    changes = (item.get_name() == "Show Ruler") == shown
    if changes:
        click(item)
    else:
        press_key(ESCAPE)
    closed(item, "View > " + item.get_name())
    return changes


def step_ruler_tab():
    """The text added with the Text tool edited in place (a double click) with the rulers shown: the
    horizontal ruler shows its paragraph's tab stops; the second one's marker dragged 40 pixels to the
    right with the mouse moves that tab stop, read back from the saved document."""
    before = tab_stops(of_class(components(), "Extended Text")[0])
    shown = show_rulers(True)
    ruler = find("panel", "Horizontal Ruler")
    # The element stays centred in the canvas, which the ruler may have made smaller.
    tx, ty = centre(canvas())
    click_at(tx + 150, ty + 150)
    click_at(tx + 75, ty + 100, "b1d")
    tabs = wait_for(lambda: len(ruler_markers(ruler, "Left Tab")) >= 2 and ruler_markers(ruler, "Left Tab"),
                    "the edited text's tab stops on the ruler")
    x, y, w, h = extents(tabs[1])
    # Pixels per point, as the ruler spaces the first two stops.
    scale = (x - extents(tabs[0])[0]) / (before[1] - before[0])
    moved = 40
    xdotool_drag(x + w // 2, y + h - 2, x + w // 2 + moved, y + h - 2)
    after_drag = [extents(n)[0] for n in ruler_markers(ruler, "Left Tab")]
    save()
    after = tab_stops(of_class(components(), "Extended Text")[0])
    if shown:
        show_rulers(False)
    wanted = sorted(before[:1] + [before[1] + moved / scale] + before[2:])
    if len(after) != len(wanted) or any(abs(a - b) > 1.0 for a, b in zip(sorted(after), wanted)):
        fail("the tab stop at %.1f dragged %d pixels to the right on the ruler left the text's stops at %r"
             " (were %r; markers now at %r)" % (before[1], moved, after, before, after_drag))


def step_ruler_click_then_tab():
    """The text edited in place again with the rulers shown, a click on the horizontal ruler away from its
    markers adds a left tab stop there; Tab then typed at the end of the text goes into the text (the keys
    stayed with it), read back from the saved document: a tab and the letter after it, and the new stop."""
    before = tab_stops(of_class(components(), "Extended Text")[0])
    shown = show_rulers(True)
    ruler = find("panel", "Horizontal Ruler")
    tx, ty = centre(canvas())
    click_at(tx + 150, ty + 150)
    click_at(tx + 75, ty + 100, "b1d")
    tabs = wait_for(lambda: len(ruler_markers(ruler, "Left Tab")) >= 2 and ruler_markers(ruler, "Left Tab"),
                    "the edited text's tab stops on the ruler")
    x0 = extents(tabs[0])[0]
    scale = (extents(tabs[1])[0] - x0) / (before[1] - before[0])
    rx, ry, rw, rh = extents(ruler)
    # Half way between the first two stops, on the ruler's upper part where no marker stands.
    click_at(x0 + extents(tabs[0])[2] // 2 + (before[1] - before[0]) / 2 * scale, ry + 4)
    press_key(END)
    press_key(TAB)
    type_text("Z")
    press_key(ESCAPE)
    save()
    record = of_class(components(), "Extended Text")[0]
    after = tab_stops(record)
    if shown:
        show_rulers(False)
    wanted = before[0] + (before[1] - before[0]) / 2
    if not any(abs(stop - wanted) < 2.0 for stop in after):
        fail("a click on the ruler at %.1f points added no tab stop there: %r (were %r)" % (wanted, after, before))
    string = "".join(text for text, colour in run_colours(record))
    if not string.endswith("\tZ"):
        fail("Tab and Z typed after the click on the ruler left the text as %r" % string)


def run_colours(record):
    """The text's characters run by run, each with the red, green and blue of its colour (None where a
    run has none), from its attributed string's archive."""
    archive = plistlib.loads(record["Text Storage 2"])
    objects = archive["$objects"]

    def at(uid):
        return objects[uid.data]

    def colour(attributes):
        keys = [objects[key.data] for key in attributes.get("NS.keys", [])]
        if "NSColor" not in keys:
            return None
        rgb = at(attributes["NS.objects"][keys.index("NSColor")]).get("NSRGB", b"")
        rgb = rgb.decode("ascii", "replace") if isinstance(rgb, bytes) else str(rgb)
        return tuple(round(float(v), 2) for v in rgb.strip("\0 ").split()[:3])

    root = at(archive["$top"]["root"])
    string = at(root["NSString"])["NS.string"]
    attributes = at(root["NSAttributes"])
    if "NS.keys" in attributes:
        return [(string, colour(attributes))]
    table = at(root["NSAttributeInfo"])
    table = table.get("NS.bytes", table.get("NS.data", b"")) if isinstance(table, dict) else table
    numbers, value, shift = [], 0, 0
    for byte in table:
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            numbers.append(value)
            value, shift = 0, 0
    runs, start = [], 0
    for length, slot in zip(numbers[0::2], numbers[1::2]):
        runs.append((string[start:start + length], colour(at(attributes["NS.objects"][slot]))))
        start += length
    return runs


def step_colour_while_editing(cx, cy):
    """A text typed with the Text tool, its last four characters chosen with Shift+Left while it is
    still edited in place, made red through the colour panel (View > Show Colors, its HTML field);
    read back from the document saved under a name of its own: those four characters red, the
    others not."""
    path = os.path.join(WORK, "Colour.slvdoc")
    menu("File", "Save As...")
    save_panel_answer(path)
    wait_for(lambda: os.path.exists(os.path.join(path, "doc.thread")), "the document saved as Colour")
    type_new_text(cx, cy, cx - 100, cy + 40, "Redwood", end_edit=False)
    for _ in range(4):
        with_modifiers(SHIFT, lambda: press_key(LEFT))
    menu("View", "Show Colors")
    field = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "text"
                                                and n.get_name() == "HTML:" and showing(n)),
                     "the colour panel's HTML field")
    click(field)
    taking_keys(window_of(field), "the colour panel")
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text("#ff0000")
    click_at(cx + 150, cy + 150)  # the edit ends
    taking_keys(document_window(), "the document window, clicked")
    # The panel closes again; by its key, as it stands over the menu bar without a window manager.
    with_modifiers(CONTROL | SHIFT, lambda: press_key(ord("c")))
    wait_for(lambda: not showing(field), "the colour panel to close")
    save()
    with open(os.path.join(path, "doc.thread"), "rb") as stream:
        elements = len(plistlib.load(stream)["Quiverbox Pages"])
    texts = [r for index in range(elements) for r in of_class(components(path, index), "Extended Text")
             if "".join(t for t, _ in run_colours(r)) == "Redwood"]
    if len(texts) != 1:
        fail("the typed text \"Redwood\" is not in the saved document once: %d" % len(texts))
    red = "".join(t for t, c in run_colours(texts[0]) if c == (1.0, 0.0, 0.0))
    if red != "wood":
        fail("the colour panel's red while editing coloured %r of \"Redwood\", not \"wood\": runs %r"
             % (red, run_colours(texts[0])))


def step_copy_paste(cx, cy):
    """Everything on the shown element chosen (Edit > Select All), copied and pasted from the Edit menu;
    read back from the saved document: that element holds each of its components twice, of the same
    kinds, the others are as they were."""
    path = os.path.join(WORK, "Colour.slvdoc")
    with open(os.path.join(path, "doc.thread"), "rb") as stream:
        elements = len(plistlib.load(stream)["Quiverbox Pages"])
    before = [sorted(r.get("Class ID") for r in components(path, index)) for index in range(elements)]
    click_at(cx + 150, cy + 150)
    menu("Edit", "Select All")
    menu("Edit", "Copy")
    menu("Edit", "Paste")
    save()
    after = [sorted(r.get("Class ID") for r in components(path, index)) for index in range(elements)]
    grown = [index for index in range(elements) if after[index] != before[index]]
    if len(grown) != 1 or not before[grown[0]] or after[grown[0]] != sorted(before[grown[0]] * 2):
        fail("Select All, Copy, Paste left the elements %r, not one of %r doubled" % (after, before))


def top_window(name):
    """The application's window of that title, once it shows."""
    return wait_for(lambda: next(iter(n for n in windows() if n.get_name() == name), None), "the %s window" % name)


def step_size_with_a_caret(cx, cy):
    """A text typed with the Text tool and still edited in place (nothing is selected on the canvas): the
    Text page of the properties window (View > Inspector > Text) shows the caret's size; 24 typed into
    its Size field and Return, the letters typed next are 24 points and those before keep their size.
    Read back from the saved document."""
    type_new_text(cx, cy, cx - 160, cy + 80, "abc", end_edit=False)
    menu("View", "Inspector", "Text")
    page = top_window("Text")
    label = find("label", "Size:", page)
    lx, ly, lw, lh = extents(label)
    fields = [n for n in find_all(page, lambda n: n.get_role_name() == "text" and showing(n))
              if extents(n)[0] > lx and abs(centre(n)[1] - (ly + lh // 2)) < lh]
    if not fields:
        fail("the Text page has no Size field beside its label")
    field = min(fields, key=lambda n: extents(n)[0])
    shown = Atspi.Text.get_text(field, 0, -1)
    if not shown.strip() or not field.get_state_set().contains(Atspi.StateType.ENABLED):
        fail("the Size field shows %r, %s, for the caret of a text typed with the Text tool"
             % (shown, "enabled" if field.get_state_set().contains(Atspi.StateType.ENABLED) else "disabled"))
    click(field)
    taking_keys(page, "the Text page")
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text("24")
    press_key(RETURN)
    # Return gives the keys back to the edited text, in the document window.
    taking_keys(document_window(), "the document window, after Return in the Size field")
    type_text("def")
    press_key(ESCAPE)
    menu("View", "Show Properties")
    wait_for(lambda: not showing(page), "the properties window to close")
    save()
    record = text_with("abcdef")
    sizes = font_sizes(record)
    if len(sizes) != 2 or sizes[1] != 24 or sizes[0] == 24:
        fail("24 set in the Size field with only a caret left the runs of \"abcdef\" at %r (the first "
             "shown as %r)" % (sizes, shown))


def step_fonts_panel_after_a_menu(cx, cy):
    """A text chosen with a rubber band and the Fonts panel opened from the tool bar; then the Edit menu
    opened and closed with Escape, and the italic face picked in the panel: the saved text is italic (the
    choice reached the canvas although the menu bar had taken the keys)."""
    type_new_text(cx, cy, cx + 40, cy - 130, "Menus")
    # From a bare spot below right of it, over its frame only.
    drag(cx + 150, cy - 20, cx + 120, cy - 100)
    click(find("push button", "Fonts", document_window()))
    panel = top_window("Fonts")
    # Without a window manager the panel opens over the menu bar: moved aside as a user would drag it.
    xdotool("search", "--onlyvisible", "--name", "^Fonts$", "windowmove", 380, 420)
    wait_for(lambda: extents(panel)[1] >= 400, "the Fonts panel moved aside")
    click(find("menu item", "Edit", find("menu bar", None, document_window())))
    select_all = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "menu item"
                                             and n.get_name() == "Select All" and showing(n)), "the Edit menu")
    press_key(ESCAPE)
    closed(select_all, "Escape in the Edit menu")
    faces = sorted((n for n in find_all(panel, lambda n: n.get_role_name() == "list" and showing(n))),
                   key=lambda n: extents(n)[0])[1]
    italic = wait_for(lambda: find_first(faces, lambda n: n.get_role_name() == "list item"
                                         and n.get_name() in ("Italic", "Oblique")), "an italic face")
    click(italic)
    click(find("push button", "Fonts", document_window()))
    wait_for(lambda: not showing(panel), "the Fonts panel to close")
    save()
    fonts = run_fonts(text_with("Menus"))
    if not fonts or not all("Italic" in name or "Oblique" in name for name, size in fonts):
        fail("the face %r picked in the Fonts panel after the Edit menu left the text at %r"
             % (italic.get_name(), fonts))


def basic_colour_swatch(panel, row, column):
    """The screen point of a swatch of the Colors panel's basic colours (rows of 28 x 24 pixels)."""
    label = find("label", "Basic colors", panel)
    lx, ly, lw, lh = extents(label)
    grids = sorted((n for n in find_all(panel, lambda n: showing(n) and extents(n)[1] >= ly + lh - 2
                                        and abs(extents(n)[0] - lx) < 12 and extents(n)[2] >= 8 * 28
                                        and extents(n)[3] >= 6 * 24 and extents(n)[3] < 6 * 24 + 8)),
                   key=lambda n: extents(n)[1])
    gx, gy = (extents(grids[0])[:2]) if grids else (lx, ly + lh + 4)
    return gx + 28 * column + 14, gy + 24 * row + 12


def step_same_colour_twice(cx, cy):
    """Two words typed with the Text tool, still edited in place: the last chosen with Shift+Left and a
    blue swatch of the Colors panel clicked; the first chosen with a double click and the same swatch
    clicked again (the panel's colour does not change): both words are blue in the saved document. The
    tool bar's Colors button, clicked with the panel open, leaves it open; Escape in the panel closes it."""
    x, y = cx - 160, cy - 130
    type_new_text(cx, cy, x, y, "Sleeve Jacket", end_edit=False)
    for _ in range(len("Jacket")):
        with_modifiers(SHIFT, lambda: press_key(LEFT))
    click(find("push button", "Colors", document_window()))
    panel = top_window("Colors")
    # Without a window manager the panel opens over the text: moved aside as a user would drag it.
    xdotool("search", "--onlyvisible", "--name", "^Colors$", "windowmove", 600, 380)
    wait_for(lambda: extents(panel)[0] >= 580, "the Colors panel moved aside")
    # Blue: the first of the third row.
    swatch = basic_colour_swatch(panel, 2, 0)
    click_at(*swatch)
    click_at(x + 12, y + 8, "b1d")
    click_at(*swatch)
    click(find("push button", "Colors", document_window()))
    if not showing(panel):
        fail("the tool bar's Colors button closed the open Colors panel")
    click(find("label", "Basic colors", panel))
    taking_keys(panel, "the Colors panel")
    press_key(ESCAPE)
    wait_for(lambda: not showing(panel), "Escape to close the Colors panel")
    click_at(cx + 150, cy + 150)  # the edit ends
    save()
    runs = run_colours(text_with("Jacket"))
    blue = [text for text, colour in runs if colour == (0.0, 0.0, 1.0)]
    if "".join(text for text, colour in runs) != "Sleeve Jacket" or "Sleeve" not in "".join(blue) \
            or "Jacket" not in "".join(blue):
        fail("the same swatch clicked for each word of \"Sleeve Jacket\" left its runs %r" % runs)


def step_keys_after_a_menu(cx, cy):
    """A text typed with the Text tool and still edited in place; the Format menu opened with the mouse and
    closed with Escape: the letters typed next go on into the text, with no second Escape."""
    type_new_text(cx, cy, cx - 150, cy - 40, "Escap", end_edit=False)
    click(find("menu item", "Format", find("menu bar", None, document_window())))
    item = wait_for(lambda: next(iter(find_all(application(), lambda n: n.get_role_name() == "menu item"
                                               and n.get_name() == "Font" and showing(n))), None), "the Format menu")
    press_key(ESCAPE)
    wait_for(lambda: not showing(item), "Escape to close the Format menu")
    type_text("ed")
    press_key(ESCAPE)
    menu("Object", "Tools", "Select")
    save()
    text_with("Escaped")


def step_fonts_panel_shows_the_caret(cx, cy):
    """A text typed with the Text tool, its caret at the end: the Fonts panel opened from the tool bar shows
    the caret's family, face and size, as it does for a selected text."""
    type_new_text(cx, cy, cx - 150, cy + 10, "Caret", end_edit=False)
    click(find("push button", "Fonts", document_window()))
    panel = top_window("Fonts")
    lists = sorted((n for n in find_all(panel, lambda n: n.get_role_name() == "list" and showing(n))),
                   key=lambda n: extents(n)[0])
    chosen = [[item.get_name() for item in find_all(shown, lambda n: n.get_role_name() == "list item")
               if item.get_state_set().contains(Atspi.StateType.SELECTED)] for shown in lists[:2]]
    sizes = [Atspi.Text.get_text(n, 0, -1) for n in find_all(panel, lambda n: n.get_role_name() == "text"
                                                             and showing(n))]
    click(find("push button", "Fonts", document_window()))
    wait_for(lambda: not showing(panel), "the Fonts panel to close")
    press_key(ESCAPE)
    menu("Object", "Tools", "Select")
    if not all(chosen) or not any(size.strip() for size in sizes):
        fail("the Fonts panel shows family %r, face %r, size %r for the caret of an edited text"
             % (chosen[0] if chosen else None, chosen[1] if len(chosen) > 1 else None, sizes))
    print("the Fonts panel for the caret: %s, %s, %s" % (chosen[0][0], chosen[1][0], sizes))


def step_colour_picked_keys_back(cx, cy):
    """A text typed with the Text tool, its last letters chosen with Shift+Left; a swatch of the Colors
    panel clicked: the letters typed next go into the text, not to the panel."""
    type_new_text(cx, cy, cx - 150, cy + 60, "Tint", end_edit=False)
    with_modifiers(SHIFT, lambda: press_key(LEFT))
    click(find("push button", "Colors", document_window()))
    panel = top_window("Colors")
    # Without a window manager the panel opens over the text: moved aside as a user would drag it.
    xdotool("search", "--onlyvisible", "--name", "^Colors$", "windowmove", 600, 380)
    wait_for(lambda: extents(panel)[0] >= 580, "the Colors panel moved aside")
    click_at(*basic_colour_swatch(panel, 2, 0))
    taking_keys(document_window(), "the document window, once the colour is picked,")
    press_key(END)
    type_text("ed")
    press_key(ESCAPE)
    # The panel closes by Escape once it has the keys again.
    click(find("label", "Basic colors", panel))
    taking_keys(panel, "the Colors panel, once clicked,")
    press_key(ESCAPE)
    wait_for(lambda: not showing(panel), "Escape to close the Colors panel")
    menu("Object", "Tools", "Select")
    save()
    text_with("Tinted")


def last_saved_package():
    """The package saved last (the window saves where Save as Template or Save As left it)."""
    return max((p for p in PACKAGES if os.path.exists(os.path.join(p, "doc.thread"))),
               key=lambda p: os.path.getmtime(os.path.join(p, "doc.thread")))


def step_export_into_a_missing_folder():
    """Export from the File menu into a folder that is not there ("nosuchdir/" typed): an alert names that
    folder and nothing else; the panel stays open and nothing is written."""
    menu("File", "Export...")
    dialog = find("dialog", "Export")
    field = find("text", "File name:", dialog)
    click(field)
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text("nosuchdir/")
    press_key(RETURN)
    said = wait_for(lambda: [n for n in find_all(application(), lambda n: n.get_role_name() == "label"
                                                 and showing(n) and "nosuchdir" in (n.get_name() or ""))],
                    "an alert naming the missing folder")
    text = said[0].get_name()
    if not re.fullmatch(r"The folder “/[^”]*/nosuchdir” does not exist\.", text):
        fail("exporting into a missing folder said %r" % text)
    click(find("push button", "OK"))
    wait_for(lambda: not showing(said[0]), "the alert to close")
    if not showing(dialog):
        fail("the export panel closed after the missing folder was said")
    click(find("push button", "Cancel", dialog))
    wait_for(lambda: not showing(dialog), "the export panel to close")
    print("exporting into a missing folder: %s" % text)


def print_sheet():
    """The print sheet opened from the File menu."""
    menu("File", "Print...")
    return wait_for(lambda: next(iter(find_all(application(), lambda n: n.get_role_name() == "dialog" and showing(n)
                                               and find_all(n, lambda m: m.get_name() == "Paper Format..."))), None),
                    "the print sheet")


def step_paper_popup_keeps_the_sheets_paper():
    """The print sheet's Paper Format... tab, "Avery 5931" found with the search field and its row clicked:
    the chooser's preview shows it, and the Paper Type pop-up keeps the sheet's paper (a row only previews;
    OK chooses); Cancel leaves it so."""
    sheet = print_sheet()
    paper = [sheet.get_child_at_index(i) for i in range(sheet.get_child_count())]
    paper = [n for n in paper if n.get_role_name() == "combo box"][2]
    before = paper.get_name()
    click(find("push button", "Paper Format...", sheet))
    search = wait_for(lambda: next(iter(find_all(sheet, lambda n: n.get_role_name() == "text" and showing(n))),
                                   None), "the chooser's search field")
    click(search)
    type_text("5931")
    click(find("table cell", "Avery 5931", sheet))
    wait_for(lambda: next(iter(find_all(sheet, lambda n: n.get_role_name() == "label" and showing(n)
                                        and n.get_name() == "Avery 5931")), None),
             "the chooser's preview to name the clicked row")
    if paper.get_name() != before:
        fail("a row clicked changed the Paper Type pop-up from %r to %r" % (before, paper.get_name()))
    click(find("push button", "Cancel", sheet))
    wait_for(lambda: not find_all(sheet, lambda n: n.get_role_name() == "table cell" and showing(n)),
             "Cancel to bring the preview tab back")
    if paper.get_name() != before:
        fail("Cancel left the Paper Type pop-up at %r, not the sheet's %r" % (paper.get_name(), before))
    click(find("push button", "Cancel", sheet))
    wait_for(lambda: not showing(sheet), "the print sheet to close")


def step_custom_paper_editor():
    """Design Element > Custom Paper... opens the paper chooser on its Custom tab; Create puts the custom
    paper editor in the chooser's place, with its Name field and its Print Outlines... button (the editor
    is made when first opened); the editor's Cancel brings the chooser back, and Escape closes it."""
    menu("Design Element", "Custom Paper...")
    chooser = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "dialog" and showing(n)
                                          and find_first(n, lambda m: m.get_name() == "Create" and showing(m))),
                       "the paper chooser on its Custom tab")
    click(find("push button", "Create", chooser))
    find("push button", "Print Outlines...", chooser)
    find("label", "Name:", chooser)
    click(find("push button", "Cancel", chooser))
    find("push button", "Create", chooser)
    wait_for(lambda: not find_first(chooser, lambda n: n.get_name() == "Print Outlines..." and showing(n)),
             "the editor's Cancel to put the chooser back")
    press_key(ESCAPE)
    wait_for(lambda: not showing(chooser), "the paper chooser to close")


def step_growing_window_stays_on_screen():
    """The properties window on its Design Element page, moved down to the screen's bottom edge, switched
    to the taller Text page: it moves up as it grows, whole on the screen."""
    menu("View", "Inspector", "Design Element")
    page = top_window("Design Element")
    x, y, w, h = extents(page)
    xdotool("search", "--onlyvisible", "--name", "^Design Element$", "windowmove", x, 768 - h - 4)
    wait_for(lambda: extents(page)[1] + extents(page)[3] >= 760, "the properties window moved down")
    menu("View", "Inspector", "Text")
    text = top_window("Text")
    wait_for(lambda: extents(text)[3] > h, "the Text page's height")
    x, y, w, h = extents(text)
    if y < 0 or (y + h > 768 and y > 0):
        fail("the properties window grown for its Text page stands at %r on a 768 pixels high screen"
             % ((x, y, w, h),))
    menu("View", "Show Properties")
    wait_for(lambda: not showing(text), "the properties window to close")


def step_properties_window_over_the_canvas():
    """The properties window moved over the document window's canvas, wholly inside the document window
    (where a panel reopened at start-up goes when no side of the window has room): the screen shows its
    page there, not a black rectangle, and it closes from the menu."""
    menu("View", "Inspector", "Design Element")
    page = top_window("Design Element")
    x, y, w, h = extents(page)
    vx, vy, vw, vh = extents(canvas())
    if w > vw or h > vh:
        fail("the properties window %r is larger than the canvas %r" % ((x, y, w, h), (vx, vy, vw, vh)))
    to = (vx + (vw - w) // 2, vy + (vh - h) // 2)
    xdotool("search", "--onlyvisible", "--name", "^Design Element$", "windowmove", *to)
    wait_for(lambda: extents(page)[:2] == to, lambda: "the properties window moved to %r over the canvas, "
             "not %r" % (to, extents(page)[:2]))
    dark = []

    def painted():
        rows = screen_grey(to[0], to[1], to[0] + w, to[1] + h)
        dark[:] = [sum(1 for row in rows for grey in row if grey < 30) * 100 // (w * h)]
        # Its page is light grey with a few dark lines and letters; left unpainted it is black.
        return dark[0] < 10

    wait_for(painted, lambda: "the properties window over the canvas drawn on the screen (%d %% of its "
             "pixels are black)" % dark[0])
    menu("View", "Show Properties")
    wait_for(lambda: not showing(page), "the properties window to close")


def step_ampersand_titles_read_as_written():
    """View > Inspector > Fill & Shadow, found by the name a user reads (an "&" taken for a mnemonic made it
    "Fill  Shadow", the blank underlined), opens the properties window on that page; its tool bar's button
    for the page bears the same name. The window closes from View > Show Properties."""
    menu("View", "Inspector", "Fill & Shadow")
    page = top_window("Fill & Shadow")
    find("check box", "Fill & Shadow", page)
    menu("View", "Show Properties")
    wait_for(lambda: not showing(page), "the properties window to close")


def step_change_background_from_the_menu(cx, cy):
    """Object > Background with the canvas the keys' window: Change Background... puts behind the element the
    picture of the image view that sends it, which a menu item has not, so it is greyed out (chosen, it did
    nothing); Insert Background..., which asks for a file, is offered."""
    click_at(cx + 150, cy + 150)
    top = find("menu item", "Object", find("menu bar", None, document_window()))
    click(top)
    background = find("menu item", "Background", top)
    click(background)
    change = find("menu item", "Change Background...", background)
    insert = find("menu item", "Insert Background...", background)
    offered = [has_state(item, Atspi.StateType.ENABLED) for item in (change, insert)]
    press_key(ESCAPE)
    press_key(ESCAPE)
    closed(change, "Escape twice")
    if offered != [False, True]:
        fail("Object > Background offers Change Background... %s and Insert Background... %s"
             % tuple("enabled" if on else "greyed out" for on in offered))


# ---- the keys with the edited text, the colours and spacings at its caret, the swatches, the question


def field_beside(window, label):
    """The text field to the right of the label, on its line."""
    lx, ly, lw, lh = extents(find("label", label, window))
    fields = [n for n in find_all(window, lambda n: n.get_role_name() == "text" and showing(n))
              if extents(n)[0] > lx and abs(centre(n)[1] - (ly + lh // 2)) < lh]
    if not fields:
        fail("no field beside %r" % label)
    return min(fields, key=lambda n: extents(n)[0])


def html_field(panel):
    """The Colors panel's HTML field, which shows the panel's colour."""
    return wait_for(lambda: find_first(panel, lambda n: n.get_role_name() == "text" and n.get_name() == "HTML:"
                                       and showing(n)), "the Colors panel's HTML field")


def html_colour(text):
    """The red, green and blue of an HTML colour ("#rrggbb"), as run_colours gives them."""
    return tuple(round(int(text[i:i + 2], 16) / 255, 2) for i in (1, 3, 5))


def archived_colour(data):
    """The red, green and blue of a keyed archive's colour."""
    for item in plistlib.loads(data)["$objects"]:
        if isinstance(item, dict) and "NSRGB" in item:
            rgb = item["NSRGB"]
            rgb = rgb.decode("ascii", "replace") if isinstance(rgb, bytes) else str(rgb)
            return tuple(round(float(v), 2) for v in rgb.strip("\0 ").split()[:3])
    return None


def step_fonts_panel_leaves_the_keys():
    """On a new element (the next two steps type on it too), a text typed with the Text tool and still
    edited in place; the tool bar's Fonts button opens the Fonts panel, closes it and opens it again: the
    document window keeps the keys, and the N typed next goes into the text in the text's font (the panel
    took it: its Family list jumped to a family of that letter and gave it to the letters typed after).
    Read back from the saved document."""
    add_design_element("CD Cover")
    cx, cy = centre(canvas())
    type_new_text(cx, cy, cx - 150, cy + 100, "Fokus", end_edit=False)
    button = find("push button", "Fonts", document_window())
    click(button)
    panel = top_window("Fonts")
    # Without a window manager the panel opens over the menu bar: moved aside as a user would drag it.
    xdotool("search", "--onlyvisible", "--name", "^Fonts$", "windowmove", 380, 420)
    wait_for(lambda: extents(panel)[1] >= 400, "the Fonts panel moved aside")
    click(button)
    wait_for(lambda: not showing(panel), "the Fonts panel to close")
    click(button)
    panel = top_window("Fonts")
    taking_keys(document_window(), "the document window, the Fonts panel shown")
    type_text("N")
    click(button)
    wait_for(lambda: not showing(panel), "the Fonts panel to close")
    press_key(ESCAPE)
    menu("Object", "Tools", "Select")
    save()
    fonts = run_fonts(text_with("FokusN"))
    if len(set(name for name, size in fonts)) != 1:
        fail("the N typed with the Fonts panel shown is in another font than \"Fokus\": %r" % fonts)


def step_colour_and_spacings_at_the_caret():
    """A text typed with the Text tool, chosen with a rubber band, given 6 points after its paragraph in the
    Text page of the properties window (View > Inspector > Text), then edited again (a double click) with
    its caret at the end: the page's After paragraph shows the 6 a change there replaces (it showed nothing,
    and the other spacings the text's 0 past its last letter), and the Colors panel, opened from the tool
    bar, the text's black (it showed its own white)."""
    cx, cy = centre(canvas())
    x, y = cx - 150, cy - 100
    type_new_text(cx, cy, x, y, "Spaced")
    drag(x - 10, y - 10, x + 60, y + 30)
    menu("View", "Inspector", "Text")
    page = top_window("Text")
    after = field_beside(page, "After paragraph:")
    click(after)
    taking_keys(page, "the Text page")
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text("6")
    press_key(RETURN)
    click_at(x + 12, y + 8, "b1d")
    press_key(END)
    wait_for(lambda: Atspi.Text.get_text(after, 0, -1).strip() == "6",
             lambda: "the Text page's After paragraph to show 6 for the caret at the text's end: it shows %r"
             % Atspi.Text.get_text(after, 0, -1))
    click(find("push button", "Colors", document_window()))
    panel = top_window("Colors")
    field = html_field(panel)
    shown = wait_for(lambda: Atspi.Text.get_text(field, 0, -1) == "#000000" and "#000000",
                     lambda: "the Colors panel to show the caret's black: it shows %r"
                     % Atspi.Text.get_text(field, 0, -1))
    taking_keys(document_window(), "the document window, the Colors panel shown")
    # Closed by its key, as it stands over the menu bar without a window manager.
    with_modifiers(CONTROL | SHIFT, lambda: press_key(ord("c")))
    wait_for(lambda: not showing(field), "the Colors panel to close")
    press_key(ESCAPE)
    menu("View", "Show Properties")
    wait_for(lambda: not showing(page), "the properties window to close")
    menu("Object", "Tools", "Select")
    print("at the caret: After paragraph 6, the Colors panel %s" % shown)


def step_swatches_pressed_and_dragged():
    """On a new element, a box drawn with the Data Field tool and a text typed with the Text tool; the
    Colors panel opened from the tool bar and moved aside. A swatch of its Basic colors pressed shows its
    colour in the panel (its HTML field) before the release (it showed it only after), and dragged onto the
    box, entering the canvas where no component lies, gives the box that colour as its fill (the drag was
    refused everywhere before); another dragged onto the text leaves its letters as they were, since a
    colour dropped on a text frame of the Text tool changes nothing. Read back from the saved document."""
    add_design_element("CD Cover")
    cx, cy = centre(canvas())
    click_at(cx + 150, cy + 150)
    menu("Object", "Tools", "Data Field")
    drag(cx - 150, cy - 150, cx - 90, cy - 100)
    menu("Object", "Tools", "Select")
    x, y = cx - 60, cy - 150
    type_new_text(cx, cy, x, y, "Swatched")
    click_at(cx + 150, cy + 150)
    save()
    letters_before = run_colours(text_with("Swatched"))[0][1]
    click(find("push button", "Colors", document_window()))
    panel = top_window("Colors")
    # Without a window manager the panel opens over the canvas: moved aside as a user would drag it.
    xdotool("search", "--onlyvisible", "--name", "^Colors$", "windowmove", 600, 380)
    wait_for(lambda: extents(panel)[0] >= 580, "the Colors panel moved aside")
    field = html_field(panel)
    chosen = []
    for (row, column), (tx, ty) in (((2, 0), (cx - 120, cy - 125)), ((0, 2), (x + 12, y + 8))):
        sx, sy = basic_colour_swatch(panel, row, column)
        before = Atspi.Text.get_text(field, 0, -1)
        Atspi.generate_mouse_event(int(sx), int(sy), "b1p")
        settle()
        shown = wait_for(lambda: Atspi.Text.get_text(field, 0, -1) != before and Atspi.Text.get_text(field, 0, -1),
                         lambda: "the pressed swatch's colour in the Colors panel: it shows %r, as before the "
                         "press" % Atspi.Text.get_text(field, 0, -1))
        chosen.append(shown)
        for step in range(1, 11):
            Atspi.generate_mouse_event(int(sx + (tx - sx) * step / 10), int(sy + (ty - sy) * step / 10), "abs")
            settle()
        settle(3)
        Atspi.generate_mouse_event(int(tx), int(ty), "b1r")
        settle(3)
    click(find("label", "Basic colors", panel))
    taking_keys(panel, "the Colors panel, once clicked,")
    press_key(ESCAPE)
    wait_for(lambda: not showing(panel), "Escape to close the Colors panel")
    save()
    path = last_saved_package()
    with open(os.path.join(path, "doc.thread"), "rb") as stream:
        elements = len(plistlib.load(stream)["Quiverbox Pages"])
    boxes = [archived_colour(r["Color"]) for index in range(elements) for r in components(path, index)
             if r.get("Class ID") != "Extended Text" and "Color" in r]
    letters = [colour for text, colour in run_colours(text_with("Swatched"))]
    if html_colour(chosen[0]) not in boxes:
        fail("the swatch %s dragged onto the box left the element's boxes %r" % (chosen[0], boxes))
    if letters != [letters_before]:
        fail("the swatch %s dragged onto the text made its letters %r" % (chosen[1], letters))
    print("swatches dragged: the box %s, the text %s" % tuple(chosen))


def step_escape_keeps_the_work():
    """A text typed with the Text tool, then File > Quit: the question about the changes shows Save, Don't
    Save and Cancel in the desktop's order (here, with no desktop, that order); Escape answers Cancel: the
    application goes on, the text still in the document (saved then, and read back). Escape answered Don't
    Save: the document closed, the text lost."""
    cx, cy = centre(canvas())
    type_new_text(cx, cy, cx - 150, cy, "Unsaved")
    menu("File", "Quit")
    cancel = find("push button", "Cancel")
    question = window_of(cancel)
    # With no window manager a new window gets the keys when clicked, as a user does.
    if not has_state(question, Atspi.StateType.ACTIVE):
        click(find("label", None, question))
    buttons = sorted((n for n in find_all(question, lambda n: n.get_role_name() == "push button" and showing(n))),
                     key=lambda n: extents(n)[0])
    order = [n.get_name() for n in buttons]
    if order != ["Save", "Don't Save", "Cancel"]:
        fail("the question about the changes shows its buttons as %r" % order)
    taking_keys(question, "the question about the changes")
    press_key(ESCAPE)
    wait_for(lambda: not showing(cancel), "Escape to end the question about the changes")
    document_window()
    save()
    text_with("Unsaved")


def saved_versions():
    """Which file each package's document is (a save puts a new one in place of the old)."""
    versions = {}
    for path in PACKAGES:
        try:
            stat = os.stat(os.path.join(path, "doc.thread"))
            versions[path] = (stat.st_ino, stat.st_mtime_ns)
        except OSError:
            pass
    return versions


def save():
    """Save from the File menu: the document saves in place, a new file in its package. (The menu, not the
    key: with no window manager on the virtual screen, a closed sheet leaves the keyboard with no window.)"""
    before = saved_versions()
    menu("File", "Save")
    wait_for(lambda: saved_versions() != before, "File > Save to write the document's package anew")


def save_panel_answer(path):
    """Types the whole path (or a name, in the folder it offers) into the save panel's name field and confirms."""
    dialog = find("dialog", None)
    field = find("text", "File name:", dialog)
    click(field)
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text(path)
    press_key(RETURN)
    wait_for(lambda: not showing(dialog), "the save panel to close after Return")


def choose_in_combo(combo, title):
    """Opens the pop-up and clicks the item, as with the mouse. A pop-up takes a release that comes soon
    after it opened for the end of the click that opened it: the item is clicked again, while its list
    shows, until the pop-up shows the choice."""
    click(combo)
    item = find("list item", title)
    listed = item.get_parent()

    def chosen():
        if combo.get_name() == title:
            return True
        if showing(listed):
            # The part of the item its list shows: an item may reach past a narrow pop-up.
            ix, iy, iw, ih = extents(item)
            lx, ly, lw, lh = extents(listed)
            x0, x1 = max(ix, lx), min(ix + iw, lx + lw)
            y0, y1 = max(iy, ly), min(iy + ih, ly + lh)
            if x0 < x1 and y0 < y1:
                click_at((x0 + x1) // 2, (y0 + y1) // 2)
        return False
    wait_for(chosen, lambda: "the pop-up to show %r (it shows %r)" % (title, combo.get_name()))
    # It held the pointer until it closed.
    settle()


def step_export_name_and_format():
    """Export from the File menu, TIFF chosen in its Format pop-up, then a name ending in .jpg typed: the
    name's extension chooses the format, and the file written is a JPEG, as its name says."""
    menu("File", "Export...")
    dialog = find("dialog", "Export")
    # The format pop-up, named by the format it shows.
    formats = wait_for(lambda: find_first(dialog, lambda n: n.get_role_name() == "combo box" and
                                                  n.get_name() in ("PDF", "TIFF", "JPEG") and showing(n)),
                       "the export's format pop-up")
    choose_in_combo(formats, "TIFF")
    target = os.path.join(WORK, "export.jpg")
    field = find("text", "File name:", dialog)
    click(field)
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text(target)
    press_key(RETURN)
    wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, "the exported file")
    with open(target, "rb") as stream:
        magic = stream.read(4)
    if magic[:2] != b"\xff\xd8":
        fail("export.jpg, typed with TIFF chosen, holds %r, not JPEG data" % magic)


def png(width, height, rgb):
    """A PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def open_panel_answer(path):
    """Types the whole path into the open panel's name field and clicks Open. Its completion list may take
    keys typed while it pops up (on a busy machine the panel then opened a folder of the path, its field
    emptied): the path is typed again until the field holds it, and Open is clicked rather than Return
    pressed, which the list would take for a choice of its own."""
    dialog = find("dialog", None)
    field = find("text", "File name:", dialog)
    for _ in range(3):
        click(field)
        with_modifiers(CONTROL, lambda: press_key(ord("a")))
        type_text(path)
        settle()
        if Atspi.Text.get_text(field, 0, -1) == path:
            break
    else:
        fail("the open panel's name field holds %r, not %r" % (Atspi.Text.get_text(field, 0, -1), path))
    # A click that closes the completion list is the list's: Open is clicked again while the panel shows.
    opened = find("push button", "Open", dialog)
    for _ in range(3):
        click(opened)
        deadline = time.monotonic() + 10
        while showing(dialog) and time.monotonic() < deadline:
            time.sleep(0.1)
        if not showing(dialog):
            return
    fail("the open panel stayed open after Open with %r" % path)


def insert_picture(name, refused, sheet=False):
    """Object > Insert Image... with a picture of the security review's (tests/fixtures/outside); when it is
    refused, what the alert that names it says, closed with OK. With `sheet`, the wait for it comes first:
    its sheet names the file it reads and is wide enough for its whole title."""
    menu("Object", "Insert Image...")
    open_panel_answer(os.path.join(SOURCE, "tests", "fixtures", "outside", name))
    labels = lambda: [n for n in find_all(application(), lambda n: n.get_role_name() == "label" and showing(n))]
    if sheet:
        waiting = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "dialog" and
                                              n.get_name() == "Drawing Pictures" and showing(n)),
                           "the sheet of the wait for %s" % name)
        read = [n.get_name() for n in find_all(waiting, lambda n: n.get_role_name() == "label" and showing(n))]
        if not any(("Reading the picture " + name) == text for text in read):
            fail("the wait for %s says %r, not the file it reads" % (name, read))
        if extents(waiting)[2] < 360:
            fail("the wait's sheet is %d wide: its title is cut" % extents(waiting)[2])
    if not refused:
        return None
    alert = lambda: [n for n in labels() if name in (n.get_name() or "") and "not inserted" in (n.get_name() or "")]
    wait_for(alert, "an alert naming %s" % name)
    said = " ".join(n.get_name() for n in labels())
    click(find("push button", "OK"))
    wait_for(lambda: not alert(), "the alert about %s to close" % name)
    return said


def step_pictures_from_outside():
    """Pictures as a user receives them, inserted from the Object menu: an SVG whose convolution aborts its
    reader and one whose turbulence never ends are refused, each in an alert that names it and says why in
    sentences that say what it may mean, and the program goes on (the first took the whole program with it, the second froze its window); an SVG
    that names a private picture of the user under an opaque square is inserted, and its PDF export holds no
    picture (it held that one, read relative to the working folder)."""
    for name, reason in (("convolve-order21.svg", "its reader failed on it"),
                         ("turbulence.svg", "takes more than 1 s of work to draw")):
        # Turbulence is read for a second: the wait shows its sheet meanwhile.
        said = insert_picture(name, refused=True, sheet=name == "turbulence.svg")
        for words in (reason, "was not inserted.", "It may be damaged or use features this program cannot draw safely."):
            if words not in said:
                fail("inserting %s said %r, not %r" % (name, said, words))
    cwd = os.readlink("/proc/%d/cwd" % application().get_process_id())
    canary = os.path.join(cwd, "canary")
    os.makedirs(canary, exist_ok=False)
    try:
        with open(os.path.join(canary, "secret.png"), "wb") as stream:
            stream.write(png(37, 23, (200, 30, 30)))
        insert_picture("canary.svg", refused=False)
        menu("File", "Export...")
        target = os.path.join(WORK, "canary.pdf")
        save_panel_answer(target)
        wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, "the exported PDF")
        settle()
    finally:
        os.remove(os.path.join(canary, "secret.png"))
        os.rmdir(canary)
    images = subprocess.run(["pdfimages", "-list", target], capture_output=True, text=True).stdout
    if re.search(r"^\s*\d+\s+\d+\s+\w+\s+37\s+23\s", images, re.M):
        fail("the PDF export of canary.svg holds the private picture beside it:\n%s" % images)
    print("pictures from outside: refused with their reasons, the canary's PDF without it")


def step_a_picture_left_out_is_named():
    """A document holding a picture its reader refuses, as a document received may (its package's picture
    replaced by turbulence.svg, read again): an export first names the picture it would leave out and why,
    and Cancel makes nothing and says nothing more. The export went ahead without the picture and said
    nothing: a picture the window had never drawn was not looked at before the output was made."""
    # A picture on the element shown, which the export writes.
    insert_picture("canary.svg", refused=False)
    package = os.path.join(WORK, "Refused.slvdoc")
    menu("File", "Save As...")
    save_panel_answer(package)
    wait_for(lambda: os.path.exists(os.path.join(package, "doc.thread")), "the document saved as Refused")
    pictures = [name for name in os.listdir(package) if name.endswith(".svg")]
    if not pictures:
        fail("the document saved as Refused holds no SVG picture: %r" % os.listdir(package))
    with open(os.path.join(SOURCE, "tests", "fixtures", "outside", "turbulence.svg"), "rb") as stream:
        turbulence = stream.read()
    for name in pictures:
        with open(os.path.join(package, name), "wb") as stream:
            stream.write(turbulence)
    # Read again from its package: an element added, then File > Revert to Saved.
    add_then_revert()
    menu("File", "Export...")
    target = os.path.join(WORK, "refused.pdf")
    save_panel_answer(target)
    alert = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() in ("alert", "dialog") and
                                        showing(n) and find_first(n, lambda m: "without" in (m.get_name() or ""))),
                     "the alert naming the picture the export would leave out")
    said = " ".join(node.get_name() or "" for node in find_all(alert, lambda node: True))
    if not any(name in said for name in pictures) or "work to draw" not in said:
        fail("the alert before the export says %r, not the picture it leaves out and why" % said)
    click(find("push button", "Cancel", alert))
    wait_for(lambda: not showing(alert), "the alert to close")
    settle(3)
    if os.path.exists(target):
        fail("the export cancelled for a picture it would leave out was written")
    if find_first(application(), lambda n: n.get_role_name() in ("alert", "dialog") and showing(n) and
                  "exported" in " ".join(m.get_name() or "" for m in find_all(n, lambda m: True))):
        fail("the cancelled export said more after the user's Cancel")


def slow_svg(seed):
    """An SVG of many small squares (about 15 MB), which takes its reader seconds even at a first look's
    size, well within the bound its size gives it; the seed makes its bytes its own."""
    state = seed * 2654435761 % 4294967296
    squares = []
    for _ in range(250000):
        state = (state * 1103515245 + 12345) % 2147483648
        squares.append('<rect x="%d" y="%d" width="9" height="9" fill="#%06x"/>'
                       % (state % 590, (state >> 10) % 590, state % 16777216))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="600" height="600">\n%s\n</svg>\n'
            % "\n".join(squares)).encode()


def strip_label(text):
    """The document window's page strip saying this of its pictures, or None."""
    return find_first(document_window(), lambda n: n.get_role_name() == "label" and showing(n) and
                      n.get_name() == text)


def step_stopped_pictures_keep_their_places_and_previews(cx, cy):
    """The document saved as Refused, its pictures replaced by slow ones and read again: Stop in the page
    strip while they are read leaves them shown where they are, as light frames, and the strip says how
    many were not read (it went blank, and pictures stopped past a spent budget were blank on the canvas).
    Saved under another name, the save's wait for them names the file, and Stop there still keeps a preview
    for every element, the stopped one drawing its picture's stand-in (the element whose picture was
    stopped had no preview: a template made of the file showed a page fewer)."""
    package = os.path.join(WORK, "Refused.slvdoc")
    pictures = sorted(name for name in os.listdir(package) if name.endswith(".svg"))
    if not pictures:
        fail("the document saved as Refused holds no SVG picture: %r" % os.listdir(package))
    for seed, name in enumerate(pictures):
        with open(os.path.join(package, name), "wb") as stream:
            stream.write(slow_svg(seed + 1))
    add_then_revert()
    reading = "Reading a picture…" if len(pictures) == 1 else "Reading %d pictures…" % len(pictures)
    wait_for(lambda: strip_label(reading), "the page strip saying %r" % reading)
    click(find("push button", "Stop Drawing Pictures", document_window()))
    stopped = "A picture not read" if len(pictures) == 1 else "%d pictures not read" % len(pictures)
    wait_for(lambda: strip_label(stopped), "the page strip saying %r after Stop" % stopped)

    # Where the shown element has its picture: its light frame, not the paper.
    with open(os.path.join(package, "doc.thread"), "rb") as stream:
        root = plistlib.load(stream)
    shown = int(root.get("Current Page Number", 0))
    page = root["Quiverbox Pages"][shown]
    width, height = float(page["Card Width"]), float(page["Card Height"])
    framed = [record for record in components(package, shown) if record.get("Data Ref") in pictures]
    if not framed:
        fail("the element shown holds none of the pictures read again")
    x, y, w, h = bounds(framed[-1])
    px, py = cx + x + w / 2 - width / 2, cy + y + h / 2 - height / 2
    grey = screen_grey(px - 2, py - 2, px + 3, py + 3)
    if not grey or max(max(row) for row in grey) > 245:
        fail("the stopped picture's place on the canvas shows %r, not its light frame" % grey)

    target = os.path.join(WORK, "Stopped.slvdoc")
    menu("File", "Save As...")
    save_panel_answer(target)
    sheet = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "dialog" and
                                        n.get_name() == "Drawing Pictures" and showing(n)),
                     "the wait of the save's previews")
    said = [n.get_name() for n in find_all(sheet, lambda n: n.get_role_name() == "label" and showing(n))]
    if "Drawing the pictures of Stopped.slvdoc" not in said:
        fail("the wait of the save's previews says %r, not the file it makes" % said)
    click(find("push button", "Stop", sheet))
    wait_for(lambda: os.path.exists(os.path.join(target, "doc.thread")), "the document saved as Stopped")
    settle()
    with open(os.path.join(target, "doc.thread"), "rb") as stream:
        saved = plistlib.load(stream)
    previews = [entry.get("Document Preview Path") for entry in saved.get("Document Preview", [])]
    elements = len(saved["Quiverbox Pages"])
    if previews != ["PreviewDElement%d.png" % (i + 1) for i in range(elements)]:
        fail("the document of %d elements saved with its previews' pictures stopped lists the previews %r"
             % (elements, previews))
    missing = [entry["Document Preview Path"] for entry in saved["Document Preview"]
               if not os.path.isfile(os.path.join(target, "Preview", entry["Document Preview Path"]))]
    if missing:
        fail("the document saved as Stopped lacks the previews %r" % missing)


def step_audio_cd_says_why_empty():
    """The music pane's Audio CD sheet on a machine without a CD drive (or without an audio CD in it) says so
    where the list would be, not an empty list."""
    menu("File", "Import Music...")
    sources = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "combo box" and
                                                  n.get_name() in ("Rhythmbox Library", "Music Files", "Audio CD",
                                                                   "Brasero or K3b Project") and showing(n)),
                       "the music pane's source pop-up")
    choose_in_combo(sources, "Audio CD")
    sheet = find("dialog", "Audio CD")
    said = wait_for(lambda: [n.get_name() for n in find_all(sheet, lambda n: n.get_role_name() == "label" and
                                                            showing(n) and re.match("No CD drive|No audio CD",
                                                                                    n.get_name() or ""))],
                    "the Audio CD sheet saying that no drive or no audio CD was found")
    print("the Audio CD sheet says: %s" % said[0])
    click(find("push button", "Cancel", sheet))
    wait_for(lambda: not showing(sheet), "the Audio CD sheet to close")


def step_preferences_from_edit():
    """Preferences are at the end of the Edit menu, where Linux programs keep them."""
    menu("Edit", "Preferences...")
    window = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() in ("dialog", "frame")
                                                 and n.get_name() == "Preferences" and showing(n)),
                      "the Preferences window")
    taking_keys(window, "the Preferences window")
    press_key(ESCAPE)
    wait_for(lambda: not showing(window), "the Preferences window to close")


def shown_frames():
    return [node for node in windows() if node.get_role_name() == "frame"]


def step_new_window_cascades():
    """A second document window (File > New) opens clear of the first one's title strip, not over it."""
    first = extents(document_window())
    menu("File", "New")
    frames = wait_for(lambda: len(shown_frames()) == 2 and shown_frames(), "the new document window")
    others = [extents(frame) for frame in frames if extents(frame) != first]
    if len(others) != 1:
        fail("the new document window opened exactly over the first: %r" % [extents(f) for f in frames])
    x, y = others[0][:2]
    if abs(x - first[0]) < 22 and abs(y - first[1]) < 22:
        fail("the new document window hides the first one's title strip: %r over %r" % (others[0], first))
    # Unchanged, it closes without asking; the first window is the document again.
    taking_keys(next(frame for frame in frames if extents(frame) != first), "the new document window")
    with_modifiers(CONTROL, lambda: press_key(ord("w")))
    wait_for(lambda: len(shown_frames()) == 1, "the new document window to close")


def screen_grey(x0, y0, x1, y1):
    """The grey (0 black to 255 white) of each pixel of the screen's rectangle, row by row, as the screen
    shows it (XWD, 24 or 32 bits a pixel): the virtual screen's frame buffer where the caller keeps it in
    a file (SW_FRAME_BUFFER), else the X server's picture of its root window. That picture is not always
    what the screen shows: where windows have a colour map of their own, as Qt's have, xwd reads a window
    lying wholly inside another of the same colour map from the lower one, whose hidden part the X server
    gives as black."""
    frame_buffer = os.environ.get("SW_FRAME_BUFFER")
    if frame_buffer:
        with open(frame_buffer, "rb") as stream:
            data = stream.read()
    else:
        data = subprocess.run([needs.command("xwd"), "-root", "-silent"], check=True,
                              capture_output=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header, width, height, order, bits, line = fields[0], fields[4], fields[5], fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if bits not in (24, 32):
        fail("the screen's picture has %d bits a pixel" % bits)
    # Bits a pixel give the bytes a pixel; a line may be longer than its pixels (xwd's picture put together
    # window by window keeps three bytes a pixel in lines of four).
    size = bits // 8
    start = header + 12 * colours
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    rows = []
    for y in range(max(0, int(y0)), min(height, int(y1))):
        row = []
        for x in range(max(0, int(x0)), min(width, int(x1))):
            at = start + y * line + size * x
            pixel = int.from_bytes(data[at:at + size], "little" if order == 0 else "big")
            r, g, b = ((pixel & mask) >> shift for mask, shift in zip(masks, shifts))
            row.append((r * 299 + g * 587 + b * 114) // 1000)
        rows.append(row)
    return rows


def step_text_over_the_hole_stays_drawn():
    """In a new document window (a disc label, its centre hole at the canvas's centre), a text
    typed with the Text tool where its frame covers a corner of the hole's margin, which text wraps
    around: "abc", Bigger fourteen times from its shortcut with only a caret, "def", Align Right, then a
    click away on the bare canvas. The frame keeps the size it was made with; what fits in it, on the
    lines left of the hole's margin, is drawn while typed and still once the edit ends (it was not: the
    edit laid the text out as if the hole were not there). The frame lies over the hole's left half,
    with room beside the margin: a line is offered there only with more than 40 points, which a frame
    whose left edge is nearer the hole, over its middle, does not leave at the zoom a window opens with."""
    first = extents(document_window())
    menu("File", "New")
    window = wait_for(lambda: next(iter(f for f in shown_frames() if extents(f) != first), None),
                      "the new document window")
    taking_keys(window, "the new document window")
    view = find("filler", "Design Canvas", window)
    hx, hy = centre(view)
    x, y = hx - 160, hy - 40
    menu("Object", "Tools", "Text", window=window)
    click_at(x, y)
    type_text("abc")
    # Bigger's shortcut, Ctrl+> (Shift and the full stop), as the keyboard sends it.
    xdotool("key", "--delay", "150", *["ctrl+shift+period"] * 14)
    type_text("def")
    menu("Format", "Text", "Align Right", window=window)
    click_at(hx + 150, hy + 150)
    # The pointer out of the rectangle read: the screen's pixels show it.
    Atspi.generate_mouse_event(hx + 300, hy + 150, "abs")
    settle()
    inked = []

    def drawn():
        # The frame's width and more below it, at the zooms a window opens with: each row's dark pixels.
        rows = [sum(1 for grey in row if grey < 60) for row in screen_grey(x, y, x + 260, y + 360)]
        inked[:] = [(i, count) for i, count in enumerate(rows) if count]
        return sum(count for i, count in inked) >= 50 and inked[-1][0] - inked[0][0] >= 18

    def seen():
        dark = sum(count for i, count in inked)
        high = inked[-1][0] - inked[0][0] if inked else 0
        return ("the text typed over the hole's margin drawn after the click away, 18 pixels high or more "
                "(it shows %d dark pixels, %d pixels high%s)"
                % (dark, high, ": Bigger did not reach it" if dark >= 50 else ""))
    wait_for(drawn, seen)
    # Changed, the window asks before it closes: not saved.
    with_modifiers(CONTROL, lambda: press_key(ord("w")))
    click(find("push button", "Don't Save"))
    wait_for(lambda: len(shown_frames()) == 1, "the new document window to close")


def add_design_element(title):
    """Design Element > Add Design Element > the kind (the menu and its first item share a name)."""
    menu("Design Element", "Design Element", "Add Design Element", title)


def strip_cells(name):
    """The page strip's cells of that name (menu items share the elements' names)."""
    return [n for n in find_all(document_window(), lambda n: n.get_name() == name and showing(n)
                                and n.get_role_name() != "menu item")]


def step_page_strip():
    """Two elements added from the Design Element menu, then each element reached from the page
    strip, by its cell or an arrow: a shape clicked in from the Smart Shapes browser lands in it."""
    add_design_element("CD Cover")
    add_design_element("CD Tray Insert")
    save()
    gx, gy, gw, gh = extents(find("filler", "Smart Shapes Grid"))
    for name, index in (("CD Cover", 1), ("Previous Design Element", 0), ("CD Tray Insert", 2),
                        ("Previous Design Element", 1)):
        before = len(shapes(components(DOCUMENT, index)))
        # A cell or an arrow of the strip, by its name (menu items share the elements' names).
        click(wait_for(lambda: next(iter(strip_cells(name)), None), name))
        click_at(gx + 37, gy + 45)
        save()
        after = len(shapes(components(DOCUMENT, index)))
        if after != before + 1:
            fail("after %r on the page strip the shape did not go into element %d (%d -> %d)"
                 % (name, index, before, after))


# ---- the print sheet

MM = 72 / 25.4
PAGE_SIZES = {"A4": (210 * MM, 297 * MM), "Letter": (612.0, 792.0)}


def label_sheet(paper_id):
    """The page size and the disc positions (centre x, y and radius; points) of a label sheet in the
    paper catalogue the application reads."""
    catalogue = ElementTree.parse(os.path.join(SOURCE, "resources", "PaperFormats.xml"))
    for paper in catalogue.iter("PaperFormat"):
        if paper.findtext("ID") != paper_id:
            continue
        discs = []
        for label in paper.iter("Label"):
            if label.findtext("Diameter") is None:
                continue
            x, y, d = (float(label.findtext(key)) for key in ("X", "Y", "Diameter"))
            discs.append(((x + d / 2) * MM, (y + d / 2) * MM, d / 2 * MM))
        return PAGE_SIZES.get(paper.findtext("PageSize")), discs
    return None, []


def printed_words(path):
    """Each word of the PDF's first page with its box's centre (points)."""
    html = subprocess.run([needs.command("pdftotext"), "-f", "1", "-l", "1", "-bbox", path, "-"],
                          capture_output=True, text=True, check=True).stdout
    return [(word, (float(x0) + float(x1)) / 2, (float(y0) + float(y1)) / 2)
            for x0, y0, x1, y1, word in re.findall(
                r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', html)]


def print_to_pdf(sheet, path):
    """Print from the print sheet through the print panel, to a PDF file."""
    click(find("push button", "Print", sheet))
    panel = find("dialog", "Print")
    printer = find("combo box", None, panel)
    if printer.get_name() != "Print to File (PDF)":
        choose_in_combo(printer, "Print to File (PDF)")
    field = find("text", "Output file:", panel)
    click(field)
    with_modifiers(CONTROL, lambda: press_key(ord("a")))
    type_text(path)
    click(find("push button", "Print", panel))
    wait_for(lambda: pdf_whole(path), "the printed PDF written to its end")


def pdf_whole(path):
    """Whether the file is a PDF written to its end-of-file mark."""
    try:
        with open(path, "rb") as stream:
            stream.seek(max(0, os.path.getsize(path) - 64))
            return stream.read().rstrip().endswith(b"%%EOF")
    except OSError:
        return False


def step_print_sheet_drop(cx, cy):
    """The second element (the page strip left it current) gets a text of its own; then, the disc
    current, the print sheet opens on a sheet of disc labels. The second element is dragged from the
    element matrix onto the first position and the first element onto the second, each dropped on the
    disc's middle where the user aims (a real drag through the window system); the sheet shows each
    position's preview, and printed through the print panel to a PDF, each position carries its
    element's text."""
    type_new_text(cx, cy, cx - 100, cy - 90, "Cover B")
    window = document_window()
    click(wait_for(lambda: find_first(window, lambda n: n.get_name() == "CD/DVD Label or Disc" and showing(n)
                                              and n.get_role_name() != "menu item"), "the disc's cell"))

    menu("File", "Print...")
    sheet = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() == "dialog" and showing(n)
                                                and find_first(n, lambda m: m.get_name() == "Paper Format...")),
                     "the print sheet")
    # Media, printer and paper, along the sheet's top.
    popups = [sheet.get_child_at_index(i) for i in range(sheet.get_child_count())]
    popups = [n for n in popups if n.get_role_name() == "combo box"]
    paper_id = popups[2].get_name()
    page, discs = label_sheet(paper_id)
    if page is None or len(discs) < 2:
        fail("the print sheet opened on %r, not a sheet of two disc labels" % paper_id)
    view = find("filler", "Printed Sheet", sheet)
    matrix = find("filler", "Design Elements", sheet)
    vx, vy, vw, vh = extents(view)
    mx, my, mw, mh = extents(matrix)

    def cell(element):
        # Two cells a row, 100 x 75 with 3 around and between.
        return mx + 3 + 103 * (element % 2) + 50, my + 3 + 78 * (element // 2) + 37

    def on_screen(position):
        # The disc's centre and radius on the screen.
        x, y, radius = discs[position]
        return vx + x / page[0] * vw, vy + y / page[1] * vh, radius / page[0] * vw

    for element, position in ((1, 0), (0, 1)):
        drag(*cell(element), *on_screen(position)[:2])

    # The sheet shows each position's preview: its element's ink inside the disc, between the hole
    # and the rim (the previews are drawn on bitmaps the sheet keeps; a blank one shows white there).
    def ink(position):
        sx, sy, sr = on_screen(position)
        # The rectangle as screen_grey reads it: clipped to the screen.
        x0, y0 = max(0, int(sx - sr)), max(0, int(sy - sr))
        rows = screen_grey(x0, y0, sx + sr, sy + sr)
        return sum(1 for j, row in enumerate(rows) for i, grey in enumerate(row)
                   if grey < 128 and 0.35 * sr < ((x0 + i - sx) ** 2 + (y0 + j - sy) ** 2) ** 0.5 < 0.9 * sr)

    for position in (0, 1):
        wait_for(lambda: ink(position) >= 5,
                 lambda: "the print sheet to show position %d's preview (%d dark pixels inside the disc)"
                 % (position + 1, ink(position)))

    path = os.path.join(WORK, "Sheet.pdf")
    print_to_pdf(sheet, path)
    words = printed_words(path)
    for word, position in (("Cover", 0), ("Side", 1)):
        x, y, radius = discs[position]
        placed = [(wx, wy) for text, wx, wy in words if text == word]
        if not any((wx - x) ** 2 + (wy - y) ** 2 < radius ** 2 for wx, wy in placed):
            fail("the printed sheet has no %r on position %d (centre %.0f, %.0f pt); its words: %r"
                 % (word, position + 1, x, y, words))


def step_revert_page_strip():
    """An element added after the last save, then File > Revert to Saved: the page strip shows the
    saved elements again, not the added one."""
    save()
    add_then_revert()


def add_then_revert():
    """A CD Cover element added, then File > Revert to Saved, answered Revert; done once the page strip
    shows as many CD Cover cells as before the element was added (fails saying how many it shows)."""
    before = len(strip_cells("CD Cover"))
    add_design_element("CD Cover")
    wait_for(lambda: len(strip_cells("CD Cover")) == before + 1, "the added element's cell")
    menu("File", "Revert to Saved")
    alert = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() in ("alert", "dialog")
                                        and showing(n) and find_first(n, lambda m: m.get_name() == "Revert")),
                     "the revert alert")
    click(find("push button", "Revert", alert))
    wait_for(lambda: len(strip_cells("CD Cover")) == before,
             lambda: "the page strip to show the saved document's %d \"CD Cover\" cells after Revert to Saved "
             "(it shows %d)" % (before, len(strip_cells("CD Cover"))))


def canvas_scroll_bars():
    """The value of each shown scroll bar of the document window, by where it stands."""
    return {extents(n): n.get_current_value() for n in find_all(
        document_window(), lambda n: n.get_role_name() == "scroll bar" and showing(n))}


def zoom_shown():
    """The canvas's size on the screen, which follows the zoom."""
    return extents(canvas())[2:]


def step_revert_keeps_zoom():
    """At 200 % and scrolled, an element added and then File > Revert to Saved: the window keeps its
    zoom and its place."""
    menu("View", "Zoom", "200%")
    cx, cy = centre(canvas())
    xdotool("mousemove", int(cx), int(cy))
    xdotool("click", "--repeat", 4, 5)
    save()
    zoom, bars = zoom_shown(), canvas_scroll_bars()
    if not any(bars.values()):
        fail("the canvas at 200 %% (%r) does not scroll: %r" % (zoom, bars))
    add_then_revert()
    after = canvas_scroll_bars()
    if zoom_shown() != zoom or after != bars:
        fail("after Revert to Saved the window shows %r with scroll bars %r, before %r with %r"
             % (zoom_shown(), after, zoom, bars))
    menu("View", "Actual Size")
# ---- pictures and fields put in by a click


def data_refs(records):
    return [r.get("Data Ref") for r in of_class(records, "Picture")]


def write_photo(path, width, height, rgba):
    """A PNG of one colour (0xRRGGBBAA), written with the standard library alone."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" + struct.pack(">I", rgba) * width  # no filter, then the row's pixels
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def picture_grid(pane, what):
    """A media pane's pictures: the innermost view below the pane, sized to its cells (the topmost);
    absent while the pane shows its empty state."""
    return wait_for(lambda: next(iter(sorted(
        find_all(pane, lambda n: n.get_role_name() == "filler" and showing(n) and extents(n)[3] > 50
                 and n.get_child_count() == 0), key=lambda n: extents(n)[1])), None), what)


def grid_cells(grid):
    """The centres of a picture grid's first three cells: in one row (shrunk to the width when it is short of
    them), else in rows of what fits."""
    gx, gy, gw, gh = extents(grid)
    columns = 3 if gh < 100 else max(1, gw // 77)
    scale = min(1.0, gw / (77 * columns + 2))
    return [(gx + int((40 + 77 * (index % columns)) * scale), gy + int((47 + 93 * (index // columns)) * scale))
            for index in range(3)]


def photo_folder_cells(folder):
    """The folder chosen in the photo pane's folder view: the centres of its first three cells (the
    pictures by name)."""
    click(find("check box", "Photos"))
    # The tab's left part: its right end may lie under the tab bar's scroll buttons.
    tx, ty, tw, th = extents(find("page tab", "Folder"))
    click_at(tx + 10, ty + th // 2)
    button = find("push button", "Choose Folder...")
    click(button)
    dialog = find("dialog", "Choose folder")
    click(find("text", "Directory:", dialog))
    type_text(folder)
    press_key(RETURN)
    return grid_cells(picture_grid(button.get_parent(), "the folder's pictures"))


def step_photo_folder_click(cx, cy, document):
    """Two photos of a folder chosen in the photo pane's folder view, on the disc: a click on one with
    nothing selected puts it in as a new picture; with that picture selected, a click on the other puts
    the other into it; a click on a third, deleted since the folder was listed, says which file is
    missing and changes nothing. Read back from the document saved in place (the package's path)."""
    folder = os.path.join(WORK, "Photos")
    os.makedirs(folder, exist_ok=True)
    write_photo(os.path.join(folder, "Harbour.png"), 400, 300, 0x3060C0FF)
    write_photo(os.path.join(folder, "Sunrise.png"), 300, 400, 0xE08020FF)
    write_photo(os.path.join(folder, "Zenith.png"), 300, 300, 0x208040FF)
    window = document_window()
    click(wait_for(lambda: find_first(window, lambda n: n.get_name() == "CD/DVD Label or Disc" and showing(n)
                                              and n.get_role_name() != "menu item"), "the disc's cell"))
    click_at(cx + 150, cy + 150)  # nothing there: the selection empties
    before = data_refs(components(document))
    cells = photo_folder_cells(folder)

    click_at(*cells[0])
    save()
    added = data_refs(components(document))
    new = [ref for ref in added if ref not in before]
    if len(added) != len(before) + 1 or len(new) != 1 or new[0] not in ("Harbour.png", "Sunrise.png"):
        fail("a click on a photo with nothing selected put in %r (before %r)" % (added, before))
    other = "Sunrise.png" if new[0] == "Harbour.png" else "Harbour.png"

    click_at(*cells[1])
    save()
    replaced = data_refs(components(document))
    if len(replaced) != len(added) or other not in replaced or new[0] in replaced:
        fail("a click on the other photo did not go into the selected picture: %r -> %r" % (added, replaced))

    os.remove(os.path.join(folder, "Zenith.png"))
    click_at(*cells[2])
    def names_zenith(node):
        return "Zenith.png" in (node.get_name() or "")
    alert = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() in ("alert", "dialog")
                                                and showing(n) and find_first(n, names_zenith)),
                     "the alert naming the missing Zenith.png")
    click(find("push button", "OK", alert))
    save()
    after = data_refs(components(document))
    if after != replaced:
        fail("a click on a deleted photo changed the pictures: %r -> %r" % (replaced, after))


def undo_offered():
    """What the Edit menu offers to undo: its Undo item's title and whether it is enabled."""
    edit = find("menu item", "Edit", find("menu bar", None, document_window()))
    click(edit)
    item = wait_for(lambda: find_first(edit, lambda n: n.get_role_name() == "menu item" and showing(n)
                                       and (n.get_name() or "").startswith("Undo")), "Edit's Undo item")
    offered = (item.get_name(), item.get_state_set().contains(Atspi.StateType.ENABLED))
    press_key(ESCAPE)
    closed(item, "Edit")
    return offered


def told_not_placed(name):
    """Waits for the alert that names the file, says that it was not placed and why (PostScript is not run),
    and answers it."""
    def naming(node):
        return name in (node.get_name() or "")

    alert = wait_for(lambda: find_first(application(), lambda n: n.get_role_name() in ("alert", "dialog")
                                                and showing(n) and find_first(n, naming)),
                     "the alert naming %s" % name)
    said = " ".join(node.get_name() or "" for node in find_all(alert, lambda node: True))
    if "placed" not in said or "PostScript files are not run" not in said:
        fail("the alert naming %s does not say that it was not placed and why: %r" % (name, said))
    click(find("push button", "OK", alert))


def step_postscript_cells_and_a_photo_in_two_grids(cx, cy, document):
    """A folder of an EPS file, a PostScript file and a photo, chosen in the photo pane's folder view, which
    the design pane's folder browser then shows too. In each grid an EPS or PostScript cell clicked, and
    one dragged onto the disc, says that the file was not placed and why, and changes nothing: no picture,
    no step to undo (such cells did nothing). A click on the photo in the browser, which the pane showed
    first, puts it in (a picture another grid showed first put nothing in). Read back from the document
    saved in place (the package's path)."""
    folder = os.path.join(WORK, "Mixed")
    os.makedirs(folder, exist_ok=True)
    postscript = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke\n"
    for name in ("Cover.eps", "Flyer.ps"):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(postscript)
    write_photo(os.path.join(folder, "Pier.png"), 300, 200, 0x40A0A0FF)
    click_at(cx + 150, cy + 150)  # nothing there: the selection empties
    save()
    before = data_refs(components(document))
    undo = undo_offered()

    # The pane lists them by name.
    cover, flyer, _ = photo_folder_cells(folder)
    click_at(*cover)
    told_not_placed("Cover.eps")
    drag(*flyer, cx - 100, cy + 100)
    told_not_placed("Flyer.ps")

    # The browser lists them as the folder does.
    click(find("check box", "Clipart"))
    click(find("check box", "Custom Folder"))
    grid = picture_grid(find("push button", "Browse...").get_parent(), "the folder browser's pictures")
    listed = [name for name in os.listdir(folder) if name in ("Cover.eps", "Flyer.ps", "Pier.png")]
    cells = dict(zip(listed, grid_cells(grid)))
    click_at(*cells["Flyer.ps"])
    told_not_placed("Flyer.ps")
    drag(*cells["Cover.eps"], cx - 100, cy + 100)
    told_not_placed("Cover.eps")
    if undo_offered() != undo:
        fail("EPS and PostScript cells clicked and dragged left a step to undo: %r, before %r"
             % (undo_offered(), undo))

    click_at(*cells["Pier.png"])
    save()
    after = data_refs(components(document))
    if sorted(after) != sorted(before + ["Pier.png"]):
        fail("the photo clicked in the folder browser after the photo pane, and the EPS and PostScript cells, "
             "put in %r (before %r)" % (after, before))


def step_video_project_pictures(cx, cy, document):
    """The video pane, opened once the preferences name an iDVD project copied from a Mac: the picture
    the project holds shows in the pane's grid, and dragged onto the disc it is a new picture there.
    Read back from the document saved in place (the package's path)."""
    home = os.environ["HOME"]
    project = os.path.join(home, "Movies", "Drive.dvdproj")
    resources = os.path.join(project, "Contents", "Resources")
    os.makedirs(resources, exist_ok=True)
    write_photo(os.path.join(resources, "Backdrop.png"), 320, 240, 0x802060FF)
    with open(os.path.join(resources, "ProjectData"), "wb") as data:
        plistlib.dump({"Disk name": "Drive"}, data)
    preferences = os.path.join(home, "Library", "Preferences")
    os.makedirs(preferences, exist_ok=True)
    # The pane reads the last project when it is first shown.
    with open(os.path.join(preferences, "com.apple.iDVD.plist"), "wb") as last:
        plistlib.dump({"Last Project Path": project}, last)
    click_at(cx + 150, cy + 150)  # nothing there: the selection empties
    before = data_refs(components(document))
    click(find("check box", "Video"))
    grid = picture_grid(find("push button", "Choose Project...").get_parent(), "the video project's pictures")
    gx, gy, gw, gh = extents(grid)
    drag(gx + min(40, gw // 2), gy + min(47, gh // 2), cx - 100, cy + 100)
    save()
    after = data_refs(components(document))
    new = [ref for ref in after if ref not in before]
    if len(after) != len(before) + 1 or new != ["Backdrop.png"]:
        fail("the video project's picture dragged onto the disc put in %r (before %r)" % (after, before))


def step_smart_field_centred(cx, cy, element_centre, document):
    """Object > Insert Smart Field, confirmed: the field, fitted to its text, is centred on the element
    (element_centre: in the document's points)."""
    click_at(cx + 150, cy + 150)
    before = len(of_class(components(document), "Smart Field"))
    menu("Object", "Insert Smart Field")
    click(find("push button", "OK", find("dialog", "Smart Field")))
    save()
    fields = of_class(components(document), "Smart Field")
    if len(fields) != before + 1:
        fail("Insert Smart Field put in %d fields" % (len(fields) - before))
    x, y, w, h = bounds(fields[-1])
    ex, ey = element_centre
    if abs(x + w / 2 - ex) > 0.5 or abs(y + h / 2 - ey) > 0.5:
        fail("the inserted smart field is centred on (%.1f, %.1f), the element on (%.1f, %.1f)"
             % (x + w / 2, y + h / 2, ex, ey))


def term_under_export():
    """A session's TERM (logout, kill) while the export panel is open over an edited document: the panel
    ends, the usual question about the changes comes, and after Don't Save the application ends by itself
    (the caller checks its status: no crash)."""
    wait_for(application, "the application on the accessibility bus")
    document_window()
    # The side panel comes back as the first run left it: the edit goes through the menus.
    add_design_element("CD Cover")
    menu("File", "Export...")
    panel = find("dialog", "Export")
    os.kill(application().get_process_id(), signal.SIGTERM)
    click(find("push button", "Don't Save"))
    if showing(panel):
        fail("the export panel stayed open after TERM")
    print("TERM under the export panel: the changes asked about")


# Frames a session at 1920 x 1080 saved: the document window, and the Colors and Fonts panels by the
# screen's right edge (as "NSWindow Frame" keeps them, counted up from the bottom).
LARGER_SCREEN_FRAMES = {
    "NSWindow Frame Document": "0 50 1385 1000 0 0 1920 1080 ",
    "NSWindow Frame NSColorPanel": "1394 660 525 400 0 0 1920 1080 ",
    "NSWindow Frame NSFontPanel": "1394 359 445 270 0 0 1920 1080 ",
}


def larger_screen_frames():
    """Leaves the preferences as a session at 1920 x 1080 with the Colors and Fonts panels open left them,
    for the next start."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quoinmark Software", "Sleevewright", "Sleevewright.plist")
    with open(path, "rb") as stream:
        preferences = plistlib.load(stream)
    preferences.update(LARGER_SCREEN_FRAMES)
    preferences.update({"FTColorPanelVisible": True, "FTFontPanelVisible": True})
    with open(path, "wb") as stream:
        plistlib.dump(preferences, stream)


def step_panels_reopened_from_a_larger_screen():
    """Started with the frames of a session at 1920 x 1080: the document window and the Colors and Fonts
    panels it reopens come up whole on this smaller screen, the panels clear of each other and of the
    document window's menu and tool bars (its Colors and Fonts buttons among them); the Colors panel shown
    again after the window was widened under it is clear of those bars again; then it quits."""
    wait_for(application, "the application on the accessibility bus")
    document = document_window()
    colours = top_window("Colors")
    fonts = top_window("Fonts")
    bars = [find("menu bar", None, document), find("tool bar", None, document)]

    def overlap(one, other):
        x, y, w, h = extents(one)
        ox, oy, ow, oh = extents(other)
        return x < ox + ow and ox < x + w and y < oy + oh and oy < y + h

    def placed():
        for window in (document, colours, fonts):
            x, y, w, h = extents(window)
            if x < 0 or y < 0 or x + w > 1024 or y + h > 768:
                return False
        return not overlap(colours, fonts) and not any(overlap(panel, bar) for panel in (colours, fonts)
                                                        for bar in bars)

    wait_for(placed, lambda: "the reopened panels whole and apart, clear of the document window's bars: "
             "the document %r, Colors %r, Fonts %r, bars %r" % (
                 extents(document), extents(colours), extents(fonts), [extents(bar) for bar in bars]))

    # Both closed, the document window widened to the screen's width under where the Colors panel stood:
    # shown again, the panel stands clear of the window's bars (beside it, or over its canvas) again.
    menu("View", "Show Fonts")
    wait_for(lambda: not showing(fonts), "the Fonts panel to close")
    menu("View", "Show Colors")
    wait_for(lambda: not showing(colours), "the Colors panel to close")
    xdotool("search", "--onlyvisible", "--name", "^Untitled$", "windowsize", 1024, extents(document)[3])
    wait_for(lambda: extents(document)[2] >= 1000, "the document window widened")
    menu("View", "Show Colors")
    colours = top_window("Colors")
    wait_for(lambda: not any(overlap(colours, bar) for bar in bars),
             lambda: "the Colors panel shown again clear of the widened document window's bars: the "
             "document %r, Colors %r, bars %r" % (extents(document), extents(colours),
                                                  [extents(bar) for bar in bars]))
    quit_from_menu()
    print("the panels reopened from a larger screen's frames stand apart, and again once shown again")


def step_shapes_from_browser(cx, cy):
    """A click on a Smart Shapes cell puts that shape in at the element's centre (the document then saved
    as a package); with it selected, a click on another shape gives it that shape; a drag from the browser
    puts a new shape where it is dropped. Gives the first shape's record."""
    gx, gy, gw, gh = extents(find("filler", "Smart Shapes Grid"))
    cell = [(gx + 37 + 77 * column, gy + 45) for column in range(3)]

    click_at(*cell[0])
    menu("File", "Save As...")
    save_panel_answer(DOCUMENT)
    wait_for(lambda: os.path.exists(os.path.join(DOCUMENT, "doc.thread")), "the saved document")
    first = shapes(components())
    if len(first) != 1:
        fail("a click on a shape put %d shapes in: %r" % (len(first), [r.get("Class ID") for r in components()]))
    kind = first[0].get("Component Type")

    click_at(*cell[1])
    save()
    replaced = shapes(components())
    if len(replaced) != 1 or replaced[0].get("Component Type") == kind:
        fail("a click on another shape did not replace the selected one: %r" % replaced)

    # Up and left, clear of the first.
    click_at(cx + 150, cy + 150)  # nothing there: the selection empties
    drag(*cell[2], cx - 120, cy - 120)
    save()
    dragged = shapes(components())
    if len(dragged) != 2:
        fail("the dragged shape did not arrive: %r" % dragged)
    x0, y0, w0, h0 = bounds(dragged[0])
    x1, y1, w1, h1 = bounds(dragged[1])
    if not (x1 + w1 / 2 < x0 + w0 / 2 and y1 + h1 / 2 < y0 + h0 / 2):
        fail("the dragged shape is not where it was dropped: %r %r" % (bounds(dragged[0]), bounds(dragged[1])))
    return first[0]


def step_align_left_edges(cx, cy):
    """Two components selected with the mouse (a rubber band round both), aligned on their left edges from
    the Arrange menu. Gives their records, back first."""
    click_at(cx + 150, cy + 150)
    drag(cx - 190, cy - 190, cx + 70, cy + 70)
    menu("Arrange", "Align", "Left Edges")
    save()
    aligned = shapes(components())
    if abs(bounds(aligned[0])[0] - bounds(aligned[1])[0]) > 0.01:
        fail("the two selected shapes were not aligned: %r" % [bounds(r) for r in aligned])
    return aligned


def step_underline(cx, cy):
    """A text typed with the Text tool, chosen with a rubber band, underlined from the Format menu."""
    type_new_text(cx, cy, cx + 60, cy + 90, "Side A")
    drag(cx + 50, cy + 80, cx + 180, cy + 160)
    menu("Format", "Font", "Underline")
    save()
    texts = of_class(components(), "Extended Text")
    if len(texts) != 1 or not underlined(texts[0]):
        fail("the text was not underlined: %r" % [underlined(r) for r in texts])


def step_bring_to_front(cx, cy, first, aligned):
    """The back one of the two aligned shapes alone, chosen with a rubber band over its corner away from
    the other (a band takes what it touches), brought to front from the Arrange menu. The first shape went
    in at the element's centre, which is the canvas's centre: that maps the document's points to the screen."""
    fx, fy, fw, fh = bounds(first)
    to_screen = (cx - (fx + fw / 2), cy - (fy + fh / 2))
    bx, by, bw, bh = bounds(aligned[0])
    ox, oy, ow, oh = bounds(aligned[1])
    if bx + 0.75 * bw <= ox + ow and by + 0.75 * bh <= oy + oh:
        fail("the two shapes overlap where the band would go: %r" % [bounds(r) for r in aligned])
    click_at(cx + 150, cy + 150)
    drag(to_screen[0] + bx + bw + 12, to_screen[1] + by + bh + 12,
         to_screen[0] + bx + 0.75 * bw, to_screen[1] + by + 0.75 * bh)
    menu("Arrange", "Bring to Front")
    save()
    ordered = shapes(components())
    if bounds(ordered[-1]) != bounds(aligned[0]) or bounds(ordered[0]) != bounds(aligned[1]):
        fail("the chosen shape was not brought to front: %r" % [bounds(r) for r in ordered])


def step_smart_field_tool(cx, cy):
    """A click with the Smart Field tool makes a field there once its sheet is confirmed."""
    click_at(cx + 150, cy + 150)
    menu("Object", "Tools", "Smart Field")
    click_at(cx - 60, cy + 120)
    sheet = find("dialog", "Smart Field")
    click(find("push button", "OK", sheet))
    save()
    fields = of_class(components(), "Smart Field")
    if len(fields) != 1:
        fail("the Smart Field tool made %d fields" % len(fields))


def step_template_in_assistant():
    """Saved as a template (the panel offers the user's "My Templates"), then found there in the assistant.
    Gives the template's package, which the document is now."""
    menu("File", "Save as Template...")
    save_panel_answer("Drive Template")
    template = os.path.join(DATA, "My Templates", "Drive Template.slvdoc", "doc.thread")
    wait_for(lambda: os.path.exists(template), "the template in My Templates")
    if len(of_class(components(os.path.dirname(template)), "Smart Field")) != 1:
        fail("the template does not hold the document")
    menu("File", "New from Assistant...")
    assistant = find("dialog", "New Document")
    choose_in_combo(find("combo box", None, assistant), "My Templates")
    # The templates' list (the recents pop-up holds a list of its own, the template among its items).
    lists = [n for n in find_all(assistant, lambda n: n.get_role_name() == "list" and showing(n)) if extents(n)[3] > 0]
    design = max(lists, key=lambda n: extents(n)[3])
    listed = [n.get_name() for n in find_all(design, lambda n: n.get_role_name() == "list item")]
    if "Drive Template" not in listed:
        fail("the assistant's My Templates lists %r" % listed)
    click(find("push button", "Cancel", assistant))
    return os.path.dirname(template)


# ---- windows, the assistant's buttons and the columns on a larger screen (the larger-screen run)


def screen_size():
    shown = subprocess.run([needs.command("xdotool"), "getdisplaygeometry"], check=True, capture_output=True,
                           text=True).stdout.split()
    return int(shown[0]), int(shown[1])


def overlap(one, other):
    """Whether two extents (x, y, width, height) share a pixel."""
    x, y, w, h = one
    ox, oy, ow, oh = other
    return x < ox + ow and ox < x + w and y < oy + oh and oy < y + h


def whole_on_screen(box):
    width, height = screen_size()
    x, y, w, h = box
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def step_new_windows_clear_of_the_panels():
    """The Colors and Fonts panels shown beside the document window, File > New twice: every window whole on
    the screen and clear of the panels (at 1600 x 1000 the third, cascaded right and held up by the screen's
    bottom, lay under the Colors panel, over its own scroll bar and tool bar buttons)."""
    menu("View", "Show Colors")
    colours = top_window("Colors")
    menu("View", "Show Fonts")
    fonts = top_window("Fonts")
    first = document_window()
    wait_for(lambda: not any(overlap(extents(first), extents(panel)) for panel in (colours, fonts)),
             lambda: "the panels beside the document window: %r, Colors %r, Fonts %r" % (
                 extents(first), extents(colours), extents(fonts)))
    new_windows_whole_beside(colours, fonts)


def windows_placed(panels):
    """Whether every document window and the panels' extents lie whole on the screen, the windows clear of
    the panels and, on a screen 1600 wide or more, at least 900 wide (none squeezed beside the panels)."""
    frames = [extents(frame) for frame in shown_frames()]
    roomy = screen_size()[0] >= 1600
    return all(whole_on_screen(box) for box in frames + panels) and not any(
        overlap(frame, panel) for frame in frames for panel in panels) and not any(
        roomy and frame[2] < 900 for frame in frames)


def new_windows_whole_beside(colours, fonts):
    """File > New twice beside the Colors and Fonts panels: every window placed (windows_placed); both new
    windows closed again, unchanged."""
    for count in (2, 3):
        menu("File", "New")
        wait_for(lambda: len(shown_frames()) == count, "window %d (File > New)" % count)
    panels = [extents(colours), extents(fonts)]
    wait_for(lambda: windows_placed(panels), lambda: "three document windows whole on the screen, clear of the "
             "panels (900 wide or more from 1600 up): %r, panels %r" % (
                 [extents(frame) for frame in shown_frames()], panels))
    for count in (2, 1):
        newest = next(frame for frame in shown_frames() if frame.get_name() != "Untitled")
        click_at(extents(newest)[0] + extents(newest)[2] // 2, extents(newest)[1] + 3)
        taking_keys(newest, "the new document window")
        with_modifiers(CONTROL, lambda: press_key(ord("w")))
        wait_for(lambda: len(shown_frames()) == count, "the new document window to close")


def step_zoom_beside_the_panels():
    """Window > Zoom with the Colors and Fonts panels beside the document window: it fills the room beside
    them, the panels over none of it (it maximised the window under them before); Zoom again gives its
    frame back. The panels closed again."""
    document = document_window()
    colours = top_window("Colors")
    fonts = top_window("Fonts")
    before = extents(document)
    menu("Window", "Zoom")

    def zoomed():
        box = extents(document)
        return box != before and whole_on_screen(box) and box[3] >= before[3] and not any(
            overlap(box, extents(panel)) for panel in (colours, fonts))
    wait_for(zoomed, lambda: "the zoomed window beside the panels: %r, Colors %r, Fonts %r" % (
        extents(document), extents(colours), extents(fonts)))
    if extents(document)[3] != screen_size()[1]:
        fail("the zoomed window is not as tall as the screen: %r" % (extents(document),))
    menu("Window", "Zoom")
    wait_for(lambda: extents(document) == before,
             lambda: "Zoom again to give the frame back: %r, not %r" % (extents(document), before))
    menu("View", "Show Fonts")
    wait_for(lambda: not showing(fonts), "the Fonts panel to close")
    menu("View", "Show Colors")
    wait_for(lambda: not showing(colours), "the Colors panel to close")


# ---- frames saved on another screen size (the runs from a session on one screen to a start on another)


def shown_panels():
    """The document window and the Colors and Fonts panels a start reopened, once they keep still (the panels
    are placed again once the window is framed): their extents by title."""
    document = document_window()
    colours = top_window("Colors")
    fonts = top_window("Fonts")
    last = []

    def still():
        now = {"document": extents(document), "Colors": extents(colours), "Fonts": extents(fonts)}
        last.append(now)
        return len(last) >= 4 and all(seen == now for seen in last[-4:]) and now
    return wait_for(still, "the document window and the reopened panels to keep still")


def panels_of_a_new_session(record):
    """A new session on this screen with the Colors and Fonts panels open: where it puts them (written to
    the record for the start after a session on another screen size to be held to); it quits."""
    wait_for(application, "the application on the accessibility bus")
    placed = shown_panels()
    with open(record, "w") as stream:
        json.dump(placed, stream)
    quit_from_menu()
    print("a new session at %d x %d puts the panels at %r" % (screen_size() + (placed,)))


def frames_saved_on(size):
    """The preferences hold the document window's and the Colors and Fonts panels' frames as a session on a
    screen of that size (W x H) saved them: the next start begins from frames of another screen size."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quoinmark Software", "Sleevewright", "Sleevewright.plist")
    with open(path, "rb") as stream:
        preferences = plistlib.load(stream)
    for name in ("Document", "NSColorPanel", "NSFontPanel"):
        frame = preferences.get("NSWindow Frame " + name, "").split()
        if frame[6:8] != size.split("x"):
            fail("the %s frame was not saved on a %s screen: %r" % (name, size, frame))


def step_panels_from_another_screen_size(record):
    """Started on the preferences of a session on a screen of another size, with the Colors and Fonts panels
    open: each panel stands where a new session on this screen puts it (the record), the document window
    whole, clear of them and, from 1600 wide up, 900 wide or more (after a session at 1280 x 800 it opened
    749 wide at 1920 x 1080, the panels beside it and 640 pixels unused at the right); File > New twice, every
    window so; Window > Zoom fills the room beside the panels; it quits."""
    wait_for(application, "the application on the accessibility bus")
    with open(record) as stream:
        expected = json.load(stream)
    colours = top_window("Colors")
    fonts = top_window("Fonts")
    wait_for(lambda: [extents(colours), extents(fonts)] == [tuple(expected["Colors"]), tuple(expected["Fonts"])],
             lambda: "the panels where a new session at %d x %d puts them, Colors %r and Fonts %r: Colors %r, "
             "Fonts %r, the document window %r" % (screen_size() + (tuple(expected["Colors"]),
                                                                    tuple(expected["Fonts"]), extents(colours),
                                                                    extents(fonts), extents(document_window()))))
    panels = [extents(colours), extents(fonts)]
    wait_for(lambda: windows_placed(panels), lambda: "the document window whole, clear of the panels (900 wide or "
             "more from 1600 up): %r, panels %r" % (extents(document_window()), panels))
    new_windows_whole_beside(colours, fonts)
    step_zoom_beside_the_panels()
    quit_from_menu()
    print("at %d x %d after a session on another screen size: the panels where a new session puts them, the "
          "windows whole and clear of them" % screen_size())


def assistant_template(assistant, name):
    """Chooses the template in the assistant's list of templates (category All)."""
    lists = [n for n in find_all(assistant, lambda n: n.get_role_name() == "list" and showing(n))
             if extents(n)[3] > 0]
    click(find("list item", name, max(lists, key=lambda n: extents(n)[3])))


def shown_buttons(window):
    return {n.get_name(): extents(n) for n in find_all(window, lambda n: n.get_role_name() == "push button"
                                                                         and showing(n))}


def step_assistant_buttons_keep_their_places():
    """In the assistant (File > New from Assistant...), a template with an import page (Music > Album) shows
    Cancel, Finish and Next; one without (DVD > Movie) finishes from the Next button's place, and Cancel
    stays where it was: it moved into Finish's place before, so that a click there cancelled. Gives the
    assistant, left open."""
    menu("File", "New from Assistant...")
    assistant = find("dialog", "New Document")
    assistant_template(assistant, "Album")
    wait_for(lambda: "Next" in shown_buttons(assistant), "the assistant's Next button (Music > Album)")
    places = shown_buttons(assistant)
    assistant_template(assistant, "Movie")
    wait_for(lambda: "Next" not in shown_buttons(assistant), "the assistant's Next button to go (DVD > Movie)")
    now = shown_buttons(assistant)
    if now.get("Cancel") != places["Cancel"] or now.get("Finish") != places["Next"]:
        fail("the assistant's buttons moved for DVD > Movie: %r, with Music > Album %r" % (now, places))
    if any(box == places["Finish"] for box in now.values()):
        fail("a button stands where Finish was for DVD > Movie: %r" % now)
    return assistant


def ink_width(box):
    """How wide the dark pixels (a text's) reach across the rectangle of the screen (0: none)."""
    x, y, w, h = box
    columns = [c for row in screen_grey(x, y, x + w, y + h) for c, grey in enumerate(row) if grey < 128]
    return max(columns) - min(columns) + 1 if columns else 0


def step_assistant_library_names_whole(assistant):
    """Music > Album, Next: the library's tracks (a Rhythmbox library) show every name whole, the titles of
    the columns wider than their cells cut first (the names were cut beside an empty Composer column): each
    name's text is as wide as once the assistant is made as wide as the screen. Cancels."""
    assistant_template(assistant, "Album")
    click(find("push button", "Next", assistant))

    def name_cells():
        """The tracks' table and the cells of its Name column, asked afresh (the table is rebuilt as it is
        laid out)."""
        for table in find_all(assistant, lambda n: n.get_role_name() == "table" and showing(n)):
            header = find_first(table, lambda n: n.get_role_name() == "table column header"
                                and n.get_name() == "Name")
            if header is not None:
                hx, hy = extents(header)[:2]
                return table, [cell for cell in find_all(table, lambda n: n.get_role_name() == "table cell")
                               if extents(cell)[0] == hx and extents(cell)[1] > hy]
        return None, []

    def shown_names():
        table, cells = name_cells()
        return extents(table)[2], {cell.get_name(): ink_width(extents(cell)) for cell in cells}
    narrow, names = wait_for(lambda: len(name_cells()[1]) >= 4 and all(shown_names()[1].values())
                             and shown_names(), "the library's tracks drawn in the assistant")
    table = name_cells()[0]
    tx, ty, tw, th = extents(table)
    # Past the table's right edge: the dialog's background until the table, widened, is drawn there.
    beyond = (tx + tw + 12, ty + th // 2)
    x, y, w, h = extents(assistant)
    xdotool("search", "--onlyvisible", "--name", "^New Document$", "windowsize", screen_size()[0] - x, h)
    wait_for(lambda: screen_grey(beyond[0], beyond[1], beyond[0] + 1, beyond[1] + 1)[0][0] > 250,
             "the tracks' table drawn wider with the assistant")
    _, whole = wait_for(lambda: shown_names()[0] > narrow and shown_names(), "the wider tracks' table")
    cut = sorted(name for name, width in names.items() if abs(width - whole.get(name, width)) > 1)
    if cut:
        fail("names cut in the assistant's library: %r (their texts %r wide, %r once there is room)" % (
            cut, names, whole))
    click(find("push button", "Cancel", assistant))
    wait_for(lambda: not showing(assistant), "the assistant to close")


def step_assistant_unreadable_playlist():
    """File > New from Assistant..., Music > Album, Next: clicked, the Rhythmbox library's automatic playlist of
    a criterion Rhythmbox knows not (the walk's library holds one, "Moods") says why it cannot be read above
    its empty tracks, and the playlists stay to choose another (the note took the place of playlists and
    tracks, and keys typed to find a playlist went to the filter). Cancels."""
    menu("File", "New from Assistant...")
    assistant = find("dialog", "New Document")
    assistant_template(assistant, "Album")
    click(find("push button", "Next", assistant))
    row = wait_for(lambda: find_first(assistant, lambda n: n.get_name() == "Moods" and showing(n)),
                   "the unreadable playlist listed")
    click(row)
    wait_for(lambda: find_first(assistant, lambda n: n.get_role_name() == "label" and showing(n)
                                and n.get_name().startswith("\u201cMoods\u201d cannot be read")),
             "the reason above the empty tracks")
    if not showing(row):
        fail("the playlists went with the unreadable playlist's note")
    click(find("push button", "Cancel", assistant))
    wait_for(lambda: not showing(assistant), "the assistant to close")


def step_collages_cells_keep_their_size():
    """The side panel's Collages page: the grid as wide as its columns of 74-point cells 77 apart (2.5 points
    in), as many as the column rule gives for its view, the last cut at the view's edge where the rule adds
    one the view holds only in part (the cells were drawn smaller to fit the view)."""
    click(find("check box", "Collages"))
    page = find("check box", "Collages").get_parent()

    def grid_and_view():
        # The grid: the one view of the page's scroll area, as high as its rows of cells, less than the view.
        for grid in find_all(page, lambda n: n.get_role_name() == "filler" and showing(n)):
            view = grid.get_parent()
            if (view is not None and view.get_role_name() == "filler" and len(children(view)) == 1
                    and 90 < extents(grid)[3] < extents(view)[3]):
                return grid, view
        return None
    grid, view = wait_for(grid_and_view, "the collages' grid")
    gw = extents(grid)[2]
    vw = extents(view)[2]
    # The rule's count: a remainder above 38.5 points (growing) or 30.8 (otherwise) adds a column.
    counts = {max(1, vw // 77 + (vw % 77 > threshold)) for threshold in (38.5, 30.8)}
    if not any(gw == max(vw, math.ceil(n * 77 - 3 + 2.5)) for n in counts):
        fail("the collages' grid is not as wide as %s columns of 74-point cells in its view: grid %r, view %r"
             % (" or ".join(map(str, sorted(counts))), extents(grid), extents(view)))


def larger_screen():
    """On a screen of 1600 x 1000 or more, as the walk found the faults there."""
    wait_for(application, "the application on the accessibility bus")
    document_window()
    step_collages_cells_keep_their_size()
    step_new_windows_clear_of_the_panels()
    step_zoom_beside_the_panels()
    assistant = step_assistant_buttons_keep_their_places()
    step_assistant_library_names_whole(assistant)
    step_assistant_unreadable_playlist()
    quit_from_menu()
    print("at %d x %d: the collages' cells of one size, new windows and Zoom clear of the panels, the assistant's "
          "buttons in place, names whole" % screen_size())


def main():
    if len(sys.argv) > 3 and sys.argv[3] == "term-under-export":
        term_under_export()
        return
    if len(sys.argv) > 3 and sys.argv[3] == "larger-screen-frames":
        larger_screen_frames()
        return
    if len(sys.argv) > 3 and sys.argv[3] == "panels-reopened":
        step_panels_reopened_from_a_larger_screen()
        return
    if len(sys.argv) > 3 and sys.argv[3] == "larger-screen":
        larger_screen()
        return
    if len(sys.argv) > 4 and sys.argv[3] == "panels-of-a-new-session":
        panels_of_a_new_session(sys.argv[4])
        return
    if len(sys.argv) > 4 and sys.argv[3] == "frames-saved-on":
        frames_saved_on(sys.argv[4])
        return
    if len(sys.argv) > 4 and sys.argv[3] == "panels-from-another-screen-size":
        step_panels_from_another_screen_size(sys.argv[4])
        return
    wait_for(application, "the application on the accessibility bus")
    document_window()
    # The side panel's design browsers, their Smart Shapes page.
    click(find("check box", "Smart Shapes"))
    # At 100 % the element shows whole, centred in the canvas: a point is a pixel from its centre.
    cx, cy = centre(canvas())
    first = step_shapes_from_browser(cx, cy)
    aligned = step_align_left_edges(cx, cy)
    step_underline(cx, cy)
    step_text_size(cx, cy)
    step_bigger_undoes_whole(cx, cy)
    step_ruler_tab()
    step_ruler_click_then_tab()
    step_bring_to_front(cx, cy, first, aligned)
    step_smart_field_tool(cx, cy)
    step_page_strip()
    step_print_sheet_drop(cx, cy)
    step_revert_page_strip()
    # Saved as a template, the document is that template now.
    saved_as = step_template_in_assistant()
    step_revert_keeps_zoom()
    step_photo_folder_click(cx, cy, saved_as)
    step_postscript_cells_and_a_photo_in_two_grids(cx, cy, saved_as)
    step_video_project_pictures(cx, cy, saved_as)
    fx, fy, fw, fh = bounds(first)
    step_smart_field_centred(cx, cy, (fx + fw / 2, fy + fh / 2), saved_as)
    # Saves the document under a name of its own.
    step_colour_while_editing(cx, cy)
    step_font_panel_and_traits()
    step_paste_rich_text()
    step_copy_paste(cx, cy)
    step_size_with_a_caret(cx, cy)
    step_fonts_panel_after_a_menu(cx, cy)
    step_same_colour_twice(cx, cy)
    step_keys_after_a_menu(cx, cy)
    step_fonts_panel_shows_the_caret(cx, cy)
    step_colour_picked_keys_back(cx, cy)
    step_growing_window_stays_on_screen()
    step_properties_window_over_the_canvas()
    step_paper_popup_keeps_the_sheets_paper()
    step_custom_paper_editor()
    step_export_into_a_missing_folder()
    step_preferences_from_edit()
    step_audio_cd_says_why_empty()
    step_new_window_cascades()
    step_export_name_and_format()
    step_pictures_from_outside()
    step_ampersand_titles_read_as_written()
    step_change_background_from_the_menu(cx, cy)
    step_fonts_panel_leaves_the_keys()
    step_colour_and_spacings_at_the_caret()
    step_escape_keeps_the_work()
    step_swatches_pressed_and_dragged()
    # Saves the document as Refused, where it stays.
    step_a_picture_left_out_is_named()
    # Saves the document as Stopped, where it stays.
    step_stopped_pictures_keep_their_places_and_previews(cx, cy)
    # Last: the window it leaves behind was not chosen again (nothing to choose it on this screen).
    step_text_over_the_hole_stays_drawn()

    # Quit from the File menu; the caller checks that the application ends cleanly.
    quit_from_menu()
    print("driven through its windows in %.0f s: all results read back" % (time.monotonic() - STARTED))


def announced(step):
    """The step, saying its name as it starts (flushed at once: a run stopped by a time limit shows where)."""
    def announcing(*arguments):
        print("%s (at %.0f s)" % (step.__name__, time.monotonic() - STARTED), flush=True)
        return step(*arguments)
    return announcing


# Every step announces itself, also one added later.
for name in [name for name in globals() if name.startswith("step_")]:
    globals()[name] = announced(globals()[name])

if __name__ == "__main__":
    main()
