#!/usr/bin/python3
"""Reads a running client's accessible tree over AT-SPI, as a screen reader does,
prints it, and checks that one screen's controls are there with their roles and
Chinese names (and states, where a screen reader says them).

    screen_tree.py PID [SECONDS] [SCREEN]
    screen_tree.py PID SECONDS text_events SENTINEL
    screen_tree.py PID SECONDS events SENTINEL
    screen_tree.py PID SECONDS password_text

SCREEN is login (the default), home (the frame's sidebar and fold handle),
question_book (the question-book list: its rows as list entries), interview (the
interview page with its questions), update_dialog, full_screen (the document in full
screen), banks (the categorised bank's cards) or lecture_table (the lecture table:
only its shown columns, by their headers, through the table interface).

text_events listens instead: it prints "listening" once its listener is on, then
every text change, caret move, selection change and name, description or value
change the program sends, one a line as "event-type<TAB>role<TAB>name<TAB>text<TAB>
detail1", until a text change carries SENTINEL (the
caller types it into an ordinary field when it is done) or the time is up.

events listens the same way to the state changes, window and focus events a
screen reader follows (expanded, collapsed, focused; window create, activate,
deactivate; focus), printed as "event-type<TAB>role<TAB>name<TAB>detail1" (a window
event's name is the title it carries; the role is "?" for an object already gone), until an
object is renamed to SENTINEL (the caller's sign that it is done) or the time is up.
Only events from the program's own bus name reach it (event.host_application).

password_text reads the password field ("输入密码") through its text interface, as
a screen reader reviews a field: one "what<TAB>value" line each for the character
count, the caret, the whole text, the text at, before and after each offset by
character, word and line, the selections and the accessible value and name.

Exit status: 0 when every control was found; 1 when one was missing (the tree is
printed); 2 when the client did not appear on the accessibility bus in time;
3 when pyatspi cannot be imported (python3-pyatspi is not installed).
"""
import sys
import time

try:
    import pyatspi
except ImportError as error:  # the caller skips on this status only
    print(f"pyatspi: {error}", file=sys.stderr)
    sys.exit(3)

# (AT-SPI role names that fit, name, states it must have) of each control, in
# reading order, per screen.
SCREENS = {
    "login": [
        ({"password text", "text", "entry"}, "输入密码", set()),
        ({"text", "entry"}, "验证码", set()),
        ({"push button", "button"}, "验证码图片", set()),
        ({"push button", "button"}, "登入", set()),
    ],
    "home": [
        ({"page tab"}, "面试模拟", {"focusable", "selectable"}),
        ({"page tab"}, "讲义学习", {"focusable", "selectable"}),
        ({"page tab"}, "题本学习", {"focusable", "selectable"}),
        ({"page tab"}, "用户手册", {"focusable", "selectable"}),
        ({"push button", "button"}, "收起侧边栏", {"focusable", "expanded"}),
        ({"push button", "button"}, "个人菜单", set()),
    ],
    "interview": [
        ({"text", "entry"}, "登录码", {"focusable"}),
        ({"push button", "button"}, "断开", {"focusable"}),
        ({"progress bar"}, "答题倒计时", set()),
        ({"list"}, "试题列表", set()),
        ({"list item"}, "第1题：第一题", {"focusable", "selectable"}),
        ({"list item"}, "第2题：第二题", {"focusable", "selectable", "selected"}),
    ],
    "update_dialog": [
        ({"alert"}, "发现新版本 9.9.9", set()),
        ({"push button", "button"}, "退出", {"focusable"}),
    ],
    "full_screen": [
        ({"dialog"}, "全屏阅读", set()),
        ({"push button", "button"}, "退出全屏", {"focusable"}),
    ],
    "banks": [
        ({"page tab"}, "专业题库", {"selected"}),
        ({"push button", "button"}, "刷新题目", {"focusable"}),
    ],
    "question_book": [
        ({"page tab"}, "题本学习", {"selected"}),
        ({"list item"}, "银行面试题本", {"focusable"}),
        ({"list item"}, "时政热点题本", {"focusable"}),
        ({"push button", "button"}, "展开子题本", {"focusable"}),
        ({"text", "entry"}, "输入题本名称", {"focusable"}),
    ],
    "lecture_table": [
        ({"table", "tree table"}, "讲义列表", {"focusable"}),
    ],
}

# Tables whose columns a screen reader meets, per screen: (name, column headers as
# the table interface gives them, in order).
TABLES = {
    "lecture_table": [("讲义列表", ["讲义名称", "专业"])],
}


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while we looked
            continue
    return None


def walk(node, depth=0, out=None, limit=30):
    if out is None:
        out = []
    if node is None or depth > limit:
        return out
    try:
        states = node.getState().getStates()
        showing = pyatspi.STATE_SHOWING in states
        names = {pyatspi.stateToString(state) for state in states}
        out.append((depth, node.getRoleName(), node.name or "", showing, names))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out, limit)
    except Exception as error:  # a node that went away while we read it
        out.append((depth, "?", f"<{error}>", False))
    return out


def private_use(text):
    return any(0xE000 <= ord(ch) <= 0xF8FF for ch in text)


# Words of the service's data that must reach the student in Chinese.
ENGLISH_KEYS = {"comprehensive", "fit_ability", "professional", "motivation", "operation"}


def missing(nodes, expected):
    lacking = []
    # On every screen: no name spelled with the icon font's private-use characters,
    # no category key in English.
    for _, role, label, showing, _ in nodes:
        if showing and private_use(label):
            lacking.append(f"a {role} named with icon-font characters {label!r}")
        if showing and label.strip().lower() in ENGLISH_KEYS:
            lacking.append(f"a {role} named in English {label!r}")
    for roles, name, wanted in expected:
        if not any(
            role in roles and label == name and showing and wanted <= states
            for _, role, label, showing, states in nodes
        ):
            lacking.append(f"{'/'.join(sorted(roles))} \"{name}\" {sorted(wanted)}")
    return lacking


def find_node(node, role_names, name, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if node.getRoleName() in role_names and (node.name or "") == name:
            return node
        for i in range(node.childCount):
            found = find_node(node.getChildAtIndex(i), role_names, name, depth + 1)
            if found is not None:
                return found
    except Exception:  # gone while we read it
        return None
    return None


def table_columns(app, name):
    """The column headers of the table named `name`, as its table interface says."""
    node = find_node(app, {"table", "tree table"}, name)
    if node is None:
        return None
    table = node.queryTable()
    return [table.getColumnDescription(i) for i in range(table.nColumns)]


def table_faults(app, screen):
    faults = []
    for name, headers in TABLES.get(screen, []):
        try:
            found = table_columns(app, name)
        except Exception as error:  # no table interface
            found = f"<{error}>"
        if found != headers:
            faults.append(f"table \"{name}\" has columns {found}, expected {headers}")
    return faults




def run_listener(on_event, kinds, seconds):
    """Listens for `kinds` until stopped or `seconds` have gone; "listening" once ready."""
    from gi.repository import GLib

    for kind in kinds:
        pyatspi.Registry.registerEventListener(on_event, kind)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    GLib.idle_add(lambda: print("listening", flush=True) or False)
    pyatspi.Registry.start()
    return 0

def from_process(event, pid):
    """Whether the event comes from the program under test (pid), not another."""
    try:
        return event.host_application is not None and event.host_application.get_process_id() == pid
    except Exception:
        return False

def describe(node):
    try:
        return node.getRoleName(), node.name or ""
    except Exception:  # gone while we asked
        return "?", ""


def listen_text(pid, seconds, sentinel):
    kinds = ["object:text-changed", "object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:text-caret-moved",
             "object:text-selection-changed", "object:property-change:accessible-value"]

    typed = []

    def on_event(event):
        if not from_process(event, pid):
            return
        role, name = describe(event.source)
        text = event.any_data if isinstance(event.any_data, str) else ""
        print(f"{event.type}\t{role}\t{name}\t{text}\t{event.detail1}", flush=True)
        typed.append(text)
        if sentinel and sentinel in "".join(typed):
            pyatspi.Registry.stop()

    return run_listener(on_event, kinds, seconds)

def listen_events(pid, seconds, sentinel):
    kinds = ["object:state-changed:expanded", "object:state-changed:collapsed",
             "object:state-changed:focused", "window:create", "window:activate",
             "window:deactivate", "focus:", "object:property-change:accessible-name"]

    def on_event(event):
        if not from_process(event, pid):
            return
        role, name = describe(event.source)
        if event.type == "object:property-change:accessible-name":
            if name == sentinel:
                pyatspi.Registry.stop()
            return
        # A window event carries the window's title: the one to print, as the
        # window may be gone by the time it is asked (a closed dialog).
        if event.type.startswith("window:") and isinstance(event.any_data, str):
            name = event.any_data
        print(f"{event.type}\t{role}\t{name}\t{event.detail1}", flush=True)

    return run_listener(on_event, kinds, seconds)

def read_password_text(pid, seconds):
    deadline = time.monotonic() + seconds
    field = None
    while field is None and time.monotonic() < deadline:
        app = find_app(pid)
        field = find_node(app, {"password text"}, "输入密码") if app is not None else None
        if field is None:
            time.sleep(0.2)
    if field is None:
        print("no password field on the accessibility bus", file=sys.stderr)
        return 2
    text = field.queryText()
    count = text.characterCount
    print(f"count\t{count}")
    print(f"caret\t{text.caretOffset}")
    print(f"text\t{text.getText(0, -1)}")
    for offset in range(count + 1):
        print(f"character\t{text.getCharacterAtOffset(offset)}")
        for name, boundary in (("char", pyatspi.TEXT_BOUNDARY_CHAR), ("word", pyatspi.TEXT_BOUNDARY_WORD_START),
                               ("line", pyatspi.TEXT_BOUNDARY_LINE_START)):
            for how, call in (("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset),
                              ("after", text.getTextAfterOffset)):
                print(f"{name} {how} {offset}\t{call(offset, boundary)[0]}")
    for i in range(text.getNSelections()):
        start, end = text.getSelection(i)
        print(f"selection\t{text.getText(start, end)}")
    try:
        value = field.queryValue().currentValue
        print(f"value\t{value}")
    except NotImplementedError:
        pass
    print(f"name\t{field.name}")
    print(f"description\t{field.description}")
    return 0


def main():
    pid = int(sys.argv[1])
    if len(sys.argv) > 3 and sys.argv[3] == "password_text":
        return read_password_text(pid, float(sys.argv[2]))
    if len(sys.argv) > 4 and sys.argv[3] == "text_events":
        return listen_text(pid, float(sys.argv[2]), sys.argv[4])
    if len(sys.argv) > 4 and sys.argv[3] == "events":
        return listen_events(pid, float(sys.argv[2]), sys.argv[4])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    screen = sys.argv[3] if len(sys.argv) > 3 else "login"
    expected = SCREENS[screen]
    deadline = time.monotonic() + seconds
    app = None
    nodes = []
    lacking = [name for _, name, _ in expected]
    # The client registers on the bus and fills its tree as it starts: ask again
    # until everything is there or the time is up.
    while time.monotonic() < deadline:
        app = app or find_app(pid)
        if app is not None:
            nodes = walk(app)
            lacking = missing(nodes, expected)
            if not lacking:
                lacking = table_faults(app, screen)
            if not lacking:
                break
        time.sleep(0.2)
    if app is None:
        print(f"no application with pid {pid} on the accessibility bus", file=sys.stderr)
        return 2
    for depth, role, name, showing, states in nodes:
        print(f"{'  ' * depth}{role} \"{name}\"{'' if showing else ' (hidden)'} {' '.join(sorted(states))}")
    if lacking:
        print("missing: " + ", ".join(lacking), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
