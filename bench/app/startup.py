#!/usr/bin/env python3
"""Start-up of a fresh headless process to the interactive gallery, against a bare SDL + GL ES start.

    bench/app/startup.py [--build build/release] [--rounds 5] [--window] [--compare OTHER_GAME]

Each round starts, in turn, bench's bare_gl_start (SDL video, a GL ES 3 context, one cleared frame presented)
and the game (`--headless`) on a data folder past the tutorial, so the game opens at the gallery. The game
runs with `--fixed-step 1`: each of the two designed cover fades (0.5 s of game time) then takes a single
frame, so what is timed is the work, not the fades' frames (a headless frame costs what the software
rasteriser takes). Times are from the spawn to the line "bare: first frame" and to "Main: cover faded out"
(the gallery takes taps), read off the output as it arrives; the game's phases are the times of its log
lines. Both are timed twice a round: with the GL driver's shader cache off (every shader compiled, as on the
very first start; headless runs keep no cache unless told where) and with a warm one in a folder of the
benchmark's own (a player's every later start: a window uses the driver's cache). With --window, a third
pair runs in a real 540x960 window on an X server of its own (Xvfb), at the clock's pace: there the two cover
fades take their designed time, which is taken off the game's time (twice "timeLoaderBetween" of the packaged
settings). Prints every round, the phases, the medians and the ratios of the medians. --compare times another
game executable (say a copy of the last build, kept beside it in app/ so it finds the same Resources) right
after the game in every round: a change is judged by the two ratios of one run, as the machine's load moves
the medians between runs.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# (label, the first log line of the phase's end)
PHASES = [
    ("process, data folder, settings", "[I] vantora: random seed"),
    ("host: SDL, window, GL context", "[I] Host: "),
    ("start-up scene, first frame, configuration", "Start-up: configuration loaded"),
    ("bundles opened", "Start-up: starting interface manager"),
    ("interface, locale, services, progress", "Start-up: loading the scene"),
    ("main scene and the gallery's first frame", "Main: cover faded out"),
]
READY = "Main: cover faded out"


def timed_run(argv, marker, env, timeout=60.0):
    """Milliseconds from the spawn to each line until `marker`, then the process is stopped."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    lines = []
    try:
        for raw in proc.stdout:
            t = (time.monotonic() - start) * 1000.0
            line = raw.decode(errors="replace").rstrip("\n")
            lines.append((t, line))
            if marker in line:
                break
            if t > timeout * 1000.0:
                break
    finally:
        proc.kill()
        proc.wait()
    if not any(marker in line for _, line in lines):
        tail = "\n".join(line for _, line in lines[-10:])
        sys.exit(f"startup: {argv[0]} never printed \"{marker}\"; its last lines:\n{tail}")
    return lines


def first_time(lines, text):
    for t, line in lines:
        if text in line:
            return t
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keep-log", help="write the last round's timed game log here")
    parser.add_argument("--window", action="store_true", help="also time a start in a window under Xvfb")
    parser.add_argument("--compare", help="another game executable, timed in the same rounds")
    args = parser.parse_args()
    game = os.path.join(args.build, "app", "vantora")
    bare = os.path.join(args.build, "bench", "bare_gl_start")
    for exe in (game, bare) + ((args.compare,) if args.compare else ()):
        if not os.access(exe, os.X_OK):
            sys.exit(f"startup: no {exe} (build the preset first)")

    base = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    base.pop("MESA_SHADER_CACHE_DIR", None)
    base.pop("MESA_SHADER_CACHE_DISABLE", None)
    work = tempfile.mkdtemp(prefix="vantora-startup-")
    xvfb = None
    try:
        warm = dict(base, MESA_SHADER_CACHE_DIR=os.path.join(work, "shader-cache"))
        modes = {
            "cold driver cache": dict(base, MESA_SHADER_CACHE_DISABLE="true"),
            "warm driver cache": warm,
        }
        game_args = {mode: ["--headless", "--fixed-step", "1"] for mode in modes}
        bare_args = {mode: [] for mode in modes}
        fades = {mode: 0.0 for mode in modes}
        if args.window:
            display = next((f":{n}" for n in range(150, 200)
                            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock")),
                           None)
            if not shutil.which("Xvfb") or not display:
                sys.exit("startup: --window needs Xvfb (scripts/setup.sh installs it) and a free display")
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            mode = "window, warm driver cache"
            modes[mode] = dict(warm, DISPLAY=display, SDL_VIDEODRIVER="x11")
            game_args[mode] = ["--window-size", "540x960"]
            bare_args[mode] = ["--shown"]
            with open("content/Resources/GeneralSettingsJSON.json") as f:
                fades[mode] = 2000.0 * float(json.load(f)["timeLoaderBetween"])
        data = os.path.join(work, "data")
        # The tutorial run makes the player and warms the driver's cache for the second mode.
        prepare = subprocess.run([game, "--headless", "--script", "content/scripts/tutorial.json", "--data-dir", data],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=modes["warm driver cache"])
        if prepare.returncode != 0:
            sys.exit("startup: the tutorial run failed:\n" + prepare.stdout.decode(errors="replace")[-2000:])

        results = {mode: {"bare": [], "game": [], "phases": [], "compare": []} for mode in modes}
        for r in range(args.rounds):
            for mode, env in modes.items():
                b = first_time(timed_run([bare] + bare_args[mode], "bare: first frame", env), "bare: first frame")
                res = results[mode]
                other = ""
                # The two games take turns at going first, so neither always finds the other's files cached.
                if args.compare and r % 2 == 1:
                    res["compare"].append(first_time(timed_run([args.compare, "--data-dir", data] + game_args[mode],
                                                                READY, env), READY) - fades[mode])
                lines = timed_run([game, "--data-dir", data] + game_args[mode], READY, env)
                g = first_time(lines, READY) - fades[mode]
                res["bare"].append(b)
                res["game"].append(g)
                res["phases"].append([first_time(lines, text) for _, text in PHASES])
                if args.compare and r % 2 == 0:
                    res["compare"].append(first_time(timed_run([args.compare, "--data-dir", data] + game_args[mode],
                                                                READY, env), READY) - fades[mode])
                if args.compare:
                    c = res["compare"][-1]
                    other = f"   compared {c:7.1f} ms   ratio {c / b:5.2f}"
                print(f"round {r + 1}, {mode}: bare {b:7.1f} ms   game {g:7.1f} ms   ratio {g / b:5.2f}{other}", flush=True)
                if args.keep_log:
                    with open(f"{args.keep_log}.{mode.split()[0]}", "w") as f:
                        for t, line in lines:
                            f.write(f"{t:8.1f} {line}\n")

        for mode, res in results.items():
            print(f"\n{mode}: phases of the game's start (median of the rounds, ms)")
            rows = res["phases"]
            previous = [0.0] * len(rows)
            for i, (label, _) in enumerate(PHASES):
                spans = [row[i] - previous[k] for k, row in enumerate(rows) if row[i] is not None]
                ats = [row[i] for row in rows if row[i] is not None]
                previous = [row[i] if row[i] is not None else previous[k] for k, row in enumerate(rows)]
                if spans:
                    print(f"  {label:45s} {statistics.median(spans):7.1f}   (ends at {statistics.median(ats):7.1f})")
            bares, games = res["bare"], res["game"]
            mb, mg = statistics.median(bares), statistics.median(games)
            ratios = [g / b for g, b in zip(games, bares)]
            print(f"  bare SDL + GL start: median {mb:.1f} ms (min {min(bares):.1f}, max {max(bares):.1f})")
            print(f"  to the interactive gallery: median {mg:.1f} ms (min {min(games):.1f}, max {max(games):.1f})")
            print(f"  ratio of the medians {mg / mb:.2f}, median of the rounds' ratios {statistics.median(ratios):.2f}")
            if res["compare"]:
                mc = statistics.median(res["compare"])
                print(f"  {args.compare}: median {mc:.1f} ms (min {min(res['compare']):.1f}, max {max(res['compare']):.1f}),"
                      f" ratio of the medians {mc / mb:.2f}")
            if fades[mode]:
                print(f"  (the game's times are without the fades' {fades[mode]:.0f} ms; the phases are as logged, the last two"
                      " holding one fade each)")
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
