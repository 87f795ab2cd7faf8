#!/usr/bin/env python3
"""The game in a real browser: Debian's chromium, headless, WebGL2 on SwiftShader, plays the web build.

A fresh profile loads the page with a play script (the page's developer hook, window.coilixLaunch) that plays
level 1 to a win and opens level 2, taking pictures on the way; the page is reloaded and must find level 2
and the first-run values in its saves, and shows the menu. The same scripts run on the desktop build
(headless, offscreen) from a fresh data dir: the pictures of each state must match within a small tolerance,
and the saves hold the same keys and types (and the same values, but for times). A second tab waits while the
first holds the saves; a damaged snapshot is moved aside and reported; the remote-config template and the
collector's events go through the page's fetch to a server of this test's. Sizes and times are measured and
written to the report.

    browser_test.py --site build-web/site --coilix build/src/app/coilix --compare build/tests/compare_pictures --out DIR

chromium is found in $COILIX_CHROMIUM, on PATH (chromium, chromium-browser) or where Debian puts it. It runs
with a profile of its own in DIR, without background networking, and with --no-sandbox only when this runs as
root (chromium refuses to start as root otherwise). Without a web build in --site the test is skipped (exit 77),
but under CI=true, where it fails. Nothing leaves the loopback address.
"""

import argparse
import base64
import gzip
import http.server
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

SEED = "3"
# 540 x 960 CSS pixels at a pixel ratio of 2: the canvas has the 1080 x 1920 pixels of a headless desktop run.
VIEWPORT = (540, 960, 2)
SAVES_ITEM = "coilix:/home/web_user/.local/share/coilix/prefs.sqlite"
# Two rasterisers draw the same triangles a little differently along edges.
PIXEL_THRESHOLD = 48
MOST_DIFFERING = 0.005
SIZE_GOAL = 6 * 1024 * 1024
LOAD_GOAL_MS = 1500
# Frames the page's own frame times in a level are measured over.
LEVEL_FRAMES = 30
# ctest's SKIP_RETURN_CODE for this test.
SKIPPED = 77

FIRST_START = """# A new player's first start: level 1 won, level 2 opened.
until-scene MainGamePlay
expect MyLevel 1
wait 2
screenshot level-1.png
autoplay
wait 1.5
tap NextLevelButton
until-scene MainGamePlay
expect MyLevel 2
wait 2
screenshot level-2.png
"""

SECOND_START = """# The next start: the menu, with level 2 to play.
until-scene MainMenu
wait 2
screenshot menu.png
expect MyLevel 2
"""

class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


# --- the test's own server: the site, a remote-config template and a collector -------------------------------

class Site(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, root):
        self.root = root
        self.requests = []
        self.events = []
        super().__init__(("127.0.0.1", 0), Handler)

    @property
    def address(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=str(args[2].root), **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.requests.append(self.path)
        if self.path == "/test/remote_config.json":
            self.answer(200, json.dumps({"parameters": {}}).encode(), "application/json")
            return
        super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.server.requests.append(self.path)
        if self.path == "/test/events":
            self.server.events.append({"authorization": self.headers.get("Authorization", ""), "body": json.loads(body)})
            self.answer(200, b"{}", "application/json")
            return
        self.answer(404, b"", "text/plain")

    def answer(self, status, body, kind):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


# --- chromium through the DevTools protocol on a pipe ---------------------------------------------------------

def find_chromium():
    if os.environ.get("COILIX_CHROMIUM"):
        return os.environ["COILIX_CHROMIUM"]
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    # Where Debian's package puts it, for a PATH that leaves /usr/bin out.
    if os.access("/usr/bin/chromium", os.X_OK):
        return "/usr/bin/chromium"
    raise Failure("no chromium on PATH or in /usr/bin (install Debian's chromium, or name one in $COILIX_CHROMIUM)")


class Chromium:
    """One headless chromium on a fresh profile, spoken to over --remote-debugging-pipe (fds 3 and 4)."""

    def __init__(self, profile, log):
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--no-default-browser-check", "--disable-default-apps", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                 f"--user-data-dir={profile}", "--remote-debugging-pipe",
                 f"--window-size={VIEWPORT[0]},{VIEWPORT[1]}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser, from_us = os.pipe()
        to_us, from_browser = os.pipe()

        def give_pipes():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen([find_chromium(), *flags, "about:blank"], pass_fds=(3, 4), preexec_fn=give_pipes,
                                        stdout=subprocess.DEVNULL, stderr=log)
        os.close(to_browser)
        os.close(from_browser)
        self.writer = os.fdopen(from_us, "wb", buffering=0)
        self.reader = os.fdopen(to_us, "rb", buffering=0)
        self.pending = b""
        self.next_id = 0
        self.events = []

    def receive(self, deadline):
        while b"\0" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.reader], [], [], left)[0]:
                raise Failure("chromium did not answer in time")
            chunk = self.reader.read(1 << 16)
            if not chunk:
                raise Failure("chromium closed its pipe (see chromium.log)")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.writer.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self.receive(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise Failure(f"{method}: {answer['error'].get('message')}")
                return answer.get("result", {})
            self.events.append(answer)

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Page:
    """One tab of the page, with the console lines it printed."""

    def __init__(self, browser, target):
        self.browser = browser
        self.target = target
        self.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        width, height, ratio = VIEWPORT
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": ratio,
                                                         "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.launch_script = None

    @staticmethod
    def first(browser):
        target = next(t["targetId"] for t in browser.send("Target.getTargets")["targetInfos"] if t["type"] == "page")
        return Page(browser, target)

    @staticmethod
    def new(browser):
        return Page(browser, browser.send("Target.createTarget", {"url": "about:blank"})["targetId"])

    def call(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def launch(self, url, args=(), script=None, environment=None):
        """Loads the page with window.coilixLaunch set before any of its own scripts run."""
        if self.launch_script:
            self.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": self.launch_script})
        hook = {"args": list(args)}
        if script is not None:
            hook["script"] = script
        if environment:
            hook["environment"] = environment
        self.launch_script = self.call("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": f"window.coilixLaunch = {json.dumps(hook)};"})["identifier"]
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=120):
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True,
                                                "timeout": timeout * 1000}, timeout=timeout + 10)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise Failure(f"{expression[:80]}: {details.get('exception', {}).get('description', details.get('text'))}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression, timeout=10):
                    return
            except Failure:
                pass
            time.sleep(0.1)
        raise Failure(f"{what} within {seconds} s")

    def started(self):
        self.wait_for("typeof coilix === 'object' && coilix.started.then(() => true)", 60, "the game did not start")
        return self.evaluate("coilix.state()")

    def console(self):
        lines = []
        keep = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                keep.append(event)
            elif event.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
            elif event.get("method") == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]; lines.append("exception: " + details.get("text", "") + " " + str(details.get("exception", {}).get("description", ""))[:800])
        self.browser.events = keep
        return lines

    def save_file(self, path_in_page, to):
        to.write_bytes(base64.b64decode(self.evaluate(f"coilix.fileBase64({json.dumps(path_in_page)})")))

    def screenshot(self, to):
        to.write_bytes(base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"]))


# --- the desktop's run of the same scripts ---------------------------------------------------------------------

def run_desktop(coilix, work, script_name, script):
    (work / script_name).write_text(script)
    run = subprocess.run([coilix, "--headless", "--data-dir", str(work / "data"), "--seed", SEED, "--script", script_name],
                         cwd=work, capture_output=True, text=True, timeout=300,
                         env={**os.environ, "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"})
    check(run.returncode == 0, f"the desktop run of {script_name} failed ({run.returncode}): {run.stdout}{run.stderr}")
    return run.stdout


def desktop_prefs(coilix, work):
    run = subprocess.run([coilix, "--data-dir", str(work / "data"), "--prefs"], capture_output=True, text=True, timeout=60)
    check(run.returncode == 0, f"the desktop --prefs failed: {run.stderr}")
    return run.stdout


def prefs_table(text):
    table = {}
    for line in text.splitlines():
        key, kind, value = (line.split("\t", 2) + ["", ""])[:3]
        table[key] = (kind, value)
    return table


# --- the checks ------------------------------------------------------------------------------------------------

def compare_pictures(compare, page_picture, desktop_picture):
    run = subprocess.run([compare, str(page_picture), str(desktop_picture), str(PIXEL_THRESHOLD), str(MOST_DIFFERING)],
                         capture_output=True, text=True)
    line = (run.stdout + run.stderr).strip()
    check(run.returncode == 0, f"{page_picture.name} does not match the desktop's: {line}")
    return line


def compare_saves(page, desktop):
    """The same keys of the same types; the same numbers (levels, coins, hearts, flags, counts). Texts are times,
    random ids and records that hold times, which two runs a few seconds apart never share."""
    page_keys, desktop_keys = set(page), set(desktop)
    check(page_keys == desktop_keys, f"the page's saves and the desktop's hold different keys: only in the page "
                                     f"{sorted(page_keys - desktop_keys)}, only on the desktop {sorted(desktop_keys - page_keys)}")
    for key in sorted(page_keys):
        check(page[key][0] == desktop[key][0], f"{key} is {page[key][0]} in the page, {desktop[key][0]} on the desktop")
        if page[key][0] != "text":
            check(page[key][1] == desktop[key][1], f"{key} holds {page[key][1]} in the page, {desktop[key][1]} on the desktop")


def gzip_sizes(site):
    sizes = {}
    for path in sorted(site.iterdir()):
        if path.is_file():
            sizes[path.name] = {"bytes": path.stat().st_size, "gzip": len(gzip.compress(path.read_bytes(), 9))}
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, type=Path)
    parser.add_argument("--coilix", required=True)
    parser.add_argument("--compare", required=True)
    parser.add_argument("--out", required=True, type=Path)
    options = parser.parse_args()

    if not (options.site / "coilix.wasm").is_file():
        print(f"browser test: no web build in {options.site} (scripts/build-web.sh makes it; scripts/build.sh does too,"
              f" unless COILIX_WEB=0)", file=sys.stderr)
        # Skipped where a developer left the page out of the build; CI builds it, and there its absence fails.
        return 1 if os.environ.get("CI") == "true" else SKIPPED
    out = options.out
    shutil.rmtree(out, ignore_errors=True)
    (out / "desktop").mkdir(parents=True)
    (out / "page").mkdir()
    report = {"sizes": gzip_sizes(options.site)}
    total_gzip = sum(s["gzip"] for s in report["sizes"].values())
    report["gzipTotal"] = total_gzip

    site = Site(options.site)
    threading.Thread(target=site.serve_forever, daemon=True).start()
    url = site.address + "/"
    log = open(out / "chromium.log", "w")
    browser = Chromium(out / "profile", log)
    failures = []
    try:
        # The desktop's pictures and saves of the same two starts.
        run_desktop(options.coilix, out / "desktop", "first.txt", FIRST_START)
        run_desktop(options.coilix, out / "desktop", "second.txt", SECOND_START)
        desktop_saves = prefs_table(desktop_prefs(options.coilix, out / "desktop"))

        page = Page.first(browser)
        environment = {"COILIX_INHOUSE_URL": site.address + "/test", "COILIX_INHOUSE_KEY": "browser-test-key"}
        page.launch(url, ["--seed", SEED, "--remote-config", site.address + "/test/remote_config.json"], FIRST_START, environment)
        state = page.started()
        result = state.get("launchScript", {})
        check(result.get("ok"), f"the first start's script failed in the page: {result.get('error')}\n{result.get('output')}")
        for name in ("level-1.png", "level-2.png"):
            page.save_file("/" + name, out / "page" / name)
        # The page's own frames in a level, from here on.
        page.evaluate("coilix.resetFrameTimes()")
        page.wait_for(f"coilix.state().sampledFrames >= {LEVEL_FRAMES}", 120, f"the page did not draw {LEVEL_FRAMES} frames")
        level = page.evaluate("coilix.state()")
        report["levelFrames"] = {k: level[k] for k in ("sampledFrames", "meanFrameIntervalMs", "worstFrameIntervalMs",
                                                       "meanFrameWorkMs", "worstFrameWorkMs")}
        page.screenshot(out / "page" / "level-2-page.png")
        first_console = page.console()
        check(any("Remote config fetched from " + site.address in line for line in first_console),
              "the page did not fetch the remote-config template from the test's server")

        # A second tab of the same game waits for the first one's saves.
        second = Page.new(browser)
        second.launch(url)
        second.wait_for("typeof coilix === 'object' && coilix.waitingForSaves", 20, "a second tab did not wait for the saves")
        check("already open in another tab" in second.evaluate("document.getElementById('notice').textContent"),
              "the waiting tab does not say why it waits")
        browser.send("Target.closeTarget", {"targetId": second.target})

        # The next start: the same page reloaded finds level 2 and the first-run values in its saves.
        page.launch(url, ["--seed", SEED], SECOND_START)
        state = page.started()
        result = state.get("launchScript", {})
        check(result.get("ok"), f"the second start's script failed in the page: {result.get('error')}\n{result.get('output')}")
        page.save_file("/menu.png", out / "page" / "menu.png")
        page.screenshot(out / "page" / "menu-page.png")
        stored = prefs_table(page.evaluate("coilix.prefs()"))
        check(stored.get("MyLevel") == ("int", "2"), f"the reloaded page's saves hold MyLevel {stored.get('MyLevel')}")
        check(stored.get("PlayingFirstTime") == ("int", "1"), "the first-run values are not in the page's saves")

        # Leaving the page quits the game, as the desktop's script ends in a quit: the ?prefs view then shows
        # what --prefs shows of the desktop's saves.
        page.launch(url + "?prefs")
        page.wait_for("document.getElementById('prefs').textContent.includes('MyLevel\\tint\\t2')", 30,
                      "the ?prefs view did not show MyLevel 2")
        compare_saves(prefs_table(page.evaluate("document.getElementById('prefs').textContent")), desktop_saves)
        check(any(e["authorization"] == "Bearer browser-test-key" for e in site.events),
              f"no collector batch reached the test's server (requests: {site.requests[-10:]})")
        report["collectorBatches"] = len(site.events)

        # A start with nothing to run: the time from the page's load to the first frame that takes a tap.
        loads = []
        for _ in range(3):
            page.launch(url, ["--seed", SEED])
            page.started()
            page.wait_for("coilix.state().firstTappableMs > 0", 30, "no frame took a tap")
            loads.append(page.evaluate("coilix.state().firstTappableMs"))
        report["firstTappableMs"] = loads
        page.console()

        # A damaged snapshot is kept aside and reported, and the game starts anew. (Damaged from the ?prefs
        # view, where no game runs to write over it.) Three set aside before it stand in the series: the new one
        # takes the number after them, and only the newest three stay.
        page.launch(url + "?prefs")
        page.wait_for("document.getElementById('prefs').textContent.length > 0", 30, "the ?prefs view showed nothing")
        damaged = '{"format":"coilix-saves","vers'
        for n in (1, 2, 3):
            page.evaluate(f"localStorage.setItem({json.dumps(f'{SAVES_ITEM}.broken-{n}')}, 'earlier {n}')")
        page.evaluate(f"localStorage.setItem({json.dumps(SAVES_ITEM)}, {json.dumps(damaged)})")
        page.launch(url, ["--seed", SEED])
        page.started()
        page.wait_for("coilix.state().scene === 'MainGamePlay'", 30, "the game did not start anew on damaged saves")
        series = page.evaluate("[1, 2, 3, 4].map((n) => localStorage.getItem(" + json.dumps(SAVES_ITEM + ".broken-") + " + n))")
        check(series == [None, "earlier 2", "earlier 3", damaged],
              f"the damaged snapshot was not kept aside as the fourth of its series, the oldest dropped: {series!r}")
        console = page.console()
        check(any("is corrupt" in line and ".broken-4" in line for line in console), "the damaged snapshot was not reported")

        for name in ("level-1.png", "level-2.png", "menu.png"):
            report.setdefault("pictures", {})[name] = compare_pictures(options.compare, out / "page" / name,
                                                                        out / "desktop" / name)
    except Failure as failure:
        failures.append(str(failure))
    finally:
        browser.close()
        site.shutdown()
        log.close()

    if "firstTappableMs" in report and min(report["firstTappableMs"]) > LOAD_GOAL_MS:
        print(f"browser test: note: the fastest load took {min(report['firstTappableMs']):.0f} ms to its first frame that "
              f"takes a tap (goal {LOAD_GOAL_MS} ms)")
    if total_gzip > SIZE_GOAL:
        failures.append(f"the page is {total_gzip} bytes gzip-compressed, past the goal of {SIZE_GOAL}")
    (out / "report.json").write_text(json.dumps(report, indent=2))
    print("browser test: page " + ", ".join(f"{name} {s['gzip'] / 1024:.0f} KiB" for name, s in report["sizes"].items())
          + f"; {total_gzip / 1048576:.2f} MiB gzip in all")
    if "firstTappableMs" in report:
        print("browser test: load to the first frame that takes a tap: "
              + ", ".join(f"{ms:.0f} ms" for ms in report["firstTappableMs"]))
    if "levelFrames" in report:
        f = report["levelFrames"]
        print(f"browser test: frames in a level: {f['meanFrameIntervalMs']:.1f} ms apart on average (worst {f['worstFrameIntervalMs']:.1f}),"
              f" {f['meanFrameWorkMs']:.2f} ms of the page's own work (worst {f['worstFrameWorkMs']:.2f}) over {f['sampledFrames']} frames")
    for name, line in report.get("pictures", {}).items():
        print(f"browser test: {name} against the desktop: {line}")
    for failure in failures:
        print(f"browser test: FAILED: {failure}", file=sys.stderr)
    print(f"browser test: report and pictures in {out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
