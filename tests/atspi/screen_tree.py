#!/usr/bin/python3
"""Reads a running client's accessible tree over AT-SPI, as a screen reader does,
prints it, and checks that the login screen's controls are there with their roles
and Chinese names.

    login_tree.py PID [SECONDS]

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

# (AT-SPI role names that fit, name) of each login control, in reading order.
EXPECTED = [
    ({"password text", "text", "entry"}, "输入密码"),
    ({"text", "entry"}, "验证码"),
    ({"push button", "button"}, "刷新验证码"),
    ({"push button", "button"}, "登入"),
]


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


def walk(node, depth=0, out=None, limit=12):
    if out is None:
        out = []
    if node is None or depth > limit:
        return out
    try:
        states = node.getState().getStates()
        showing = pyatspi.STATE_SHOWING in states
        out.append((depth, node.getRoleName(), node.name or "", showing))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1, out, limit)
    except Exception as error:  # a node that went away while we read it
        out.append((depth, "?", f"<{error}>", False))
    return out


def missing(nodes):
    lacking = []
    for roles, name in EXPECTED:
        if not any(role in roles and label == name and showing for _, role, label, showing in nodes):
            lacking.append(f"{'/'.join(sorted(roles))} \"{name}\"")
    return lacking


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    deadline = time.monotonic() + seconds
    app = None
    nodes = []
    lacking = [name for _, name in EXPECTED]
    # The client registers on the bus and fills its tree as it starts: ask again
    # until everything is there or the time is up.
    while time.monotonic() < deadline:
        app = app or find_app(pid)
        if app is not None:
            nodes = walk(app)
            lacking = missing(nodes)
            if not lacking:
                break
        time.sleep(0.2)
    if app is None:
        print(f"no application with pid {pid} on the accessibility bus", file=sys.stderr)
        return 2
    for depth, role, name, showing in nodes:
        print(f"{'  ' * depth}{role} \"{name}\"{'' if showing else ' (hidden)'}")
    if lacking:
        print("missing: " + ", ".join(lacking), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
