// The page around the game: it starts coilix.js with the page's arguments once this tab holds the saves,
// turns the browser's back into the game's back key, writes the saves out when the page goes away, and
// offers the developer calls that tests use (window.coilix).
//
// - One tab at a time plays: the saves are the page's storage, shared by every tab of the site, so a second
//   tab waits (and says so) until the first one closes, then starts with what the first one saved.
// - `?prefs` shows the stored values as the desktop's `coilix --prefs` prints them, without starting the game.
// - window.coilixLaunch, set before this script runs (a developer tool, or the site's own page; never the
//   page's address), may hold { args: [...], script: "...", environment: {...} }: the command-line arguments,
//   a play script run before the first frame, and the settings the desktop takes from its environment
//   (the in-house collector's COILIX_INHOUSE_URL and COILIX_INHOUSE_KEY, say).
"use strict";

(function () {
    const launch = window.coilixLaunch || {};
    const params = new URLSearchParams(window.location.search);
    const notice = document.getElementById("notice");
    const prefsView = document.getElementById("prefs");
    const scriptFile = "/tmp/coilix-launch-script.txt";

    function say(text) {
        notice.textContent = text;
        notice.hidden = !text;
    }

    let ready;
    const started = new Promise((resolve) => { ready = resolve; });

    function call(name, returns, types, values) {
        return Module.ccall(name, returns, types || [], values || []);
    }

    window.coilix = {
        started,
        // The stored values, one "key<TAB>type<TAB>value" line each, as `coilix --prefs` prints them.
        prefs: () => call("coilix_prefs_text", "string"),
        // Runs a play script on the game now: { ok, output, error, scene }.
        play: (script) => JSON.parse(call("coilix_play", "string", ["string"], [script])),
        // Where the game is and what the page measured: scene, first tappable frame, frame times.
        state: () => JSON.parse(call("coilix_state", "string")),
        resetFrameTimes: () => call("coilix_reset_frame_times", null),
        // A file the game wrote (a play script's picture), as base64.
        fileBase64: (path) => {
            const bytes = FS.readFile(path);
            let text = "";
            for (let i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            return btoa(text);
        },
        waitingForSaves: false,
    };

    function load(args, onStart) {
        window.Module = {
            canvas: document.getElementById("canvas"),
            arguments: args,
            print: (text) => {
                console.log(text);
                if (!prefsView.hidden)
                    prefsView.textContent += text + "\n";
            },
            printErr: (text) => console.warn(text),
            preRun: [() => {
                if (typeof launch.script === "string")
                    FS.writeFile(scriptFile, launch.script);
                for (const [name, value] of Object.entries(launch.environment || {}))
                    ENV[name] = String(value);
            }],
            postRun: [() => {
                onStart();
                ready();
            }],
            onAbort: (what) => say("Coilix stopped: " + what),
        };
        const script = document.createElement("script");
        script.src = "coilix.js";
        script.onerror = () => say("Coilix could not be loaded.");
        document.body.appendChild(script);
    }

    // The browser's back is the game's back key. Browsers skip history entries a page made before the player
    // did anything, so the entry is made at the first tap, click or key.
    function keepBackInTheGame() {
        const entry = () => history.pushState({ coilix: true }, "");
        const first = () => {
            entry();
            for (const name of ["pointerdown", "keydown"])
                document.removeEventListener(name, first, true);
        };
        for (const name of ["pointerdown", "keydown"])
            document.addEventListener(name, first, true);
        window.addEventListener("popstate", () => {
            Module._coilix_back_key();
            entry();
        });
    }

    function startGame() {
        const args = Array.isArray(launch.args) ? launch.args.map(String) : [];
        if (typeof launch.script === "string")
            args.push("--script", scriptFile);
        load(args, () => {
            keepBackInTheGame();
            // Closing, reloading or leaving the page quits the game, its saves written; a page the browser kept
            // and shows again starts anew, as an application does after it has quit.
            window.addEventListener("pagehide", () => Module._coilix_page_hidden());
            window.addEventListener("pageshow", (event) => {
                if (event.persisted)
                    window.location.reload();
            });
            document.getElementById("canvas").focus();
        });
    }

    // Held for the page's whole life: the lock ends when the tab closes or navigates away.
    function holdSaves(start) {
        if (!navigator.locks) {
            console.warn("Coilix: this browser cannot tell tabs apart; a second tab of the game would share its saves");
            start();
            return;
        }
        navigator.locks.request("coilix-saves", { ifAvailable: true }, (lock) => {
            if (lock) {
                start();
                return new Promise(() => {});
            }
            window.coilix.waitingForSaves = true;
            say("Coilix is already open in another tab. Close that tab to play here; this one starts by itself.");
            navigator.locks.request("coilix-saves", () => {
                window.coilix.waitingForSaves = false;
                say("");
                start();
                return new Promise(() => {});
            });
            return undefined;
        });
    }

    if (params.has("prefs")) {
        document.getElementById("canvas").hidden = true;
        prefsView.hidden = false;
        load(["--prefs"], () => {});
    } else {
        holdSaves(startGame);
    }
})();
