#!/usr/bin/env python3
"""The device clock toggled a week forwards and back between starts, through the game itself.

    scripts/clock-toggle.py [TOGGLES] [COILIX]     (default 10 toggles, build/src/app/coilix)

A new player's saves at level 8 (where the daily reward and the gift run), then starts at device clock offsets
0, +7 days, 0, +7 days, ... (`--clock-offset`), each a headless play script in the shipped menu: one start
shows what the menu puts up (its pop-ups show once), a second at the same time taps "DailyRewardButton" and,
where the panel offers it, "ClaimButton". Only the first week forwards is an absence (docs/time.md): the
claim at the first start, one more after the week and one three-day gift are due, however many toggles
follow. Prints every start, then the claims and gifts the log shows; exit 1 when either is beyond what is due.
"""
import os
import re
import subprocess
import sys
import tempfile

WEEK = 7 * 86400
CLAIMS_DUE = 2
GIFTS_DUE = 1


def main():
    toggles = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    coilix = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build/src/app/coilix")
    saves = tempfile.mkdtemp(prefix="coilix-clock-toggle-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", XDG_STATE_HOME=os.path.join(saves, "state"))

    def run(*args, script=None):
        done = subprocess.run([coilix, "--data-dir", saves, *args], input=script, text=True, capture_output=True, env=env)
        return done.returncode, done.stdout + done.stderr

    def start(offset, lines):
        script = "until-scene MainMenu\nwait 3\n" + "".join(line + "\n" for line in lines) + "controls\n"
        return run("--headless", "--clock-offset", str(offset), "--script", "-", script=script)

    def controls(text):
        found = re.findall(r'controls in "MainMenu": ([^\n]*)', text)
        return found[-1].split(", ") if found else []

    run("--headless", "--frames", "60")
    run("--prefs-set", "MyLevel=int:8")
    for offset in [0] + [o for _ in range(toggles) for o in (WEEK, 0)]:
        _, shown = start(offset, [])
        _, opened = start(offset, ["tap DailyRewardButton", "wait 1.5"])
        claimed = "ClaimButton" in controls(opened)
        if claimed:
            status, out = start(offset, ["tap DailyRewardButton", "wait 1.5", "tap ClaimButton", "wait 2"])
            if status != 0:
                sys.exit("clock-toggle: the claim failed:\n" + out)
        print(f"start at {offset // 86400:+d} days: shown {', '.join(controls(shown))}; {'claimed' if claimed else 'nothing to claim'}")
    with open(os.path.join(saves, "state/coilix/coilix.log")) as log:
        text = log.read()
    claims = text.count("DailyReward: day ")
    gifts = text.count("GiftSystem: the three-day gift is given")
    print(f"clock toggled a week forwards and back {toggles} times between starts: {claims} daily claims "
          f"({CLAIMS_DUE} due), {gifts} three-day gifts ({GIFTS_DUE} due); saves in {saves}")
    sys.exit(0 if claims <= CLAIMS_DUE and gifts <= GIFTS_DUE else 1)


if __name__ == "__main__":
    main()
