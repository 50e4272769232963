#!/usr/bin/env python3
"""Plants includes in a small tree, runs scripts/layers on it and checks that it names those, and only those, that
point up or across."""
import pathlib
import subprocess
import sys
import tempfile

HEADERS = ["Classes/menu/DVNMainMenuScene.h", "Classes/playscene/DVNPlayScene.h", "desktop/Window.h", "jni/JavaHost.h"]

# Where an include is written, how, and whether it is a fault.
INCLUDES = [
    ("Classes/core/GameStates.cpp", '"../playscene/DVNPlayScene.h"', True),
    ("Classes/core/Config.cpp", "<Classes/menu/DVNMainMenuScene.h>", True),
    ("desktop/GameLoop.cpp", '"jni/JavaHost.h"', True),
    ("jni/JavaHost.cpp", '"../desktop/Window.h"', True),
    ("engine/base/Log.cpp", '"engine/scene/Node.h"', True),
    ("engine/audio/Audio.cpp", '"tests/support/RefusedThreads.h"', True),
    ("Classes/Startup.cpp", '"menu/DVNMainMenuScene.h"', False),
    ("Classes/playscene/DVNPlayScene.cpp", '"DVNPlayScene.h"', False),
    ("Classes/playscene/DVNPlayScene.cpp", '"menu/DVNMainMenuScene.h"', False),  # not beside it: from the root
    ("desktop/GameLoop.cpp", "<Classes/Startup.h>", False),
    ("jni/JavaHost.cpp", "<vector>", False),
    ("Classes/core/Config.cpp", '"Classes/core/Settings.h"', False),  # made by the build
    ("Classes/core/Config.cpp", "<zlib.h>", False),
    ("engine/scene/Node.cpp", '"engine/base/Log.h"', False),
]


def main():
    layers = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "layers"
    expected = set()
    with tempfile.TemporaryDirectory() as root:
        for name in HEADERS:
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.touch()
        for source, include, faulty in INCLUDES:
            path = pathlib.Path(root, source)
            path.parent.mkdir(parents=True, exist_ok=True)
            with path.open("a") as file:
                file.write(f"#include {include}\n")
            if faulty:
                expected.add(f"{source}:{len(path.read_text().splitlines())}: #include {include}")
        run = subprocess.run([layers, root], capture_output=True, text=True, check=False)
    named = {line.split(" points ")[0] for line in run.stderr.splitlines() if " points " in line}
    if run.returncode != 1 or named != expected:
        print(run.stderr, "missed:", sorted(expected - named), "\nwrongly named:", sorted(named - expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
