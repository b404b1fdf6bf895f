#!/usr/bin/env python3
"""The layers are libraries: compiles small probe files (named *.cc, so the format
check running beside this one never lists them) with the exact flags the
build gives a core source and a controller source (from compile_commands.json), and
checks that an include pointing up, or a widget header in a controller, is refused
by the compiler while an allowed include still compiles."""
import json
import os
import shlex
import subprocess
import sys
import tempfile

build_dir, source_dir = sys.argv[1], sys.argv[2]
commands = json.load(open(os.path.join(build_dir, "compile_commands.json")))


def command_for(source):
    path = os.path.join(source_dir, source)
    for entry in commands:
        if os.path.realpath(entry["file"]) == os.path.realpath(path):
            return entry
    sys.exit(f"no compile command for {source}")


def compile_probe(source, text):
    """Compiles `text` as if it were `source` (same folder, same flags)."""
    entry = command_for(source)
    args = entry.get("arguments") or shlex.split(entry["command"])
    folder = os.path.dirname(os.path.join(source_dir, source))
    with tempfile.NamedTemporaryFile("w", suffix=".cc", dir=folder, prefix=".layer_probe_", delete=False) as probe:
        probe.write(text)
    try:
        out = []
        skip = False
        for arg in args:
            if skip:
                skip = False
                continue
            if arg in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if arg in ("-MD", "-MMD", "-c") or os.path.realpath(arg) == os.path.realpath(entry["file"]):
                continue
            out.append(arg)
        out += ["-fsyntax-only", probe.name]
        run = subprocess.run(out, cwd=entry["directory"], capture_output=True, text=True)
        return run.returncode, run.stderr
    finally:
        os.unlink(probe.name)


CASES = [
    # (where the probe sits, what it includes, the compiler must refuse it)
    ("src/common/json.cpp", '#include "toolkit/console.h"\n#include "api/user_api.h"\n', False),
    ("src/common/json.cpp", '#include "theme/ui_theme.h"\n', True),
    ("src/common/json.cpp", '#include "gui/navigator.h"\n', True),
    ("src/common/json.cpp", "#include <QWidget>\n", True),
    ("src/common/json.cpp", "#include <QColor>\n", True),
    ("src/toolkit/console.cpp", '#include "app/login/logic.h"\n', True),
    ("src/app/login/logic.cpp", '#include "login_reply.h"\n#include "common/app_data.h"\n', False),
    ("src/app/login/logic.cpp", "#include <QWidget>\n", True),
    ("src/app/login/logic.cpp", '#include "gui/toast.h"\n', True),
    ("src/app/login/logic.cpp", '#include "theme/ui_theme.h"\n', True),
    ("src/app/login/logic.cpp", '#include "app/login/view.h"\n', True),
    ("src/app/login/logic.cpp", '#include "component/table/data_table.h"\n', True),
]

failures = 0
for where, text, refused in CASES:
    code, err = compile_probe(where, text + "int probe();\n")
    ok = (code != 0 and "No such file" in err) if refused else code == 0
    verdict = "ok" if ok else "WRONG"
    expect = "refused" if refused else "compiles"
    print(f"{verdict}: {text.strip()!r} in a file beside {where} {expect}")
    if not ok:
        failures += 1
        print(err[-2000:])
print(f"{len(CASES) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
