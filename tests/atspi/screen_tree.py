#!/usr/bin/python3
"""Reads a running client's accessible tree over AT-SPI, as a screen reader does,
prints it, and checks that one screen's controls are there with their roles and
Chinese names (and states, where a screen reader says them).

    screen_tree.py PID [SECONDS] [SCREEN]

SCREEN is login (the default), home (the frame's sidebar and fold handle) or
question_book (the question-book list: its rows as list entries).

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
        ({"push button", "button"}, "刷新验证码", set()),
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
    "question_book": [
        ({"page tab"}, "题本学习", {"selected"}),
        ({"list item"}, "银行面试题本", {"focusable"}),
        ({"list item"}, "时政热点题本", {"focusable"}),
        ({"push button", "button"}, "展开子题本", {"focusable"}),
        ({"text", "entry"}, "输入题本名称", {"focusable"}),
    ],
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


def missing(nodes, expected):
    lacking = []
    for roles, name, wanted in expected:
        if not any(
            role in roles and label == name and showing and wanted <= states
            for _, role, label, showing, states in nodes
        ):
            lacking.append(f"{'/'.join(sorted(roles))} \"{name}\" {sorted(wanted)}")
    return lacking


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    expected = SCREENS[sys.argv[3] if len(sys.argv) > 3 else "login"]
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
