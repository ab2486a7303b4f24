// The system's Chromium, driven by puppeteer-core (`npm ci` in this folder): for the
// browser tests and the browser benchmark alike.
import {statSync} from "node:fs";

import {SANS_LANGUE, environnement_en_locale} from "./locale.mjs";

let module;
try {
    module = await import("puppeteer-core");
} catch {
    console.log("puppeteer-core is missing: run 'npm ci' in tests/navigateur");
    process.exit(1);
}
export const puppeteer = module;
// The engine the tests drive: chromium, firefox or webkit.
export const MOTEUR = process.env.NIM_MOTEUR ?? "chromium";

// The browser: $CHROMIUM, or Debian's.
function chemin() {
    for (const candidat of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"]) {
        if (candidat) {
            try {
                statSync(candidat);
                return candidat;
            } catch {
                // the next one
            }
        }
    }
    throw new Error("no Chromium: install Debian's chromium or set CHROMIUM");
}

// Starts it headless, in a language (French, the pages' default, whatever the
// developer's own; headless, navigator.languages follows --accept-lang; its
// environment has no language of its own), without
// the calls home that a closed network refuses; its sandbox cannot start as root.
// Headless, it hides (or overlays) the scrollbars, but with `barres`.
//
// With NIM_MOTEUR=firefox, Debian's Firefox ESR instead, over WebDriver BiDi; with
// NIM_MOTEUR=webkit, WebKitGTK through WebDriver (webkit.mjs); in the same language.
// A benchmark that drives several engines at once names each (`moteur`); one that
// forces Firefox's collector asks for its chrome context (`systeme`).
export async function lancer(langue = "fr-FR", barres = false, moteur = MOTEUR, systeme = false) {
    if (moteur === "webkit") {
        const {lancer_webkit} = await import("./webkit.mjs");
        return lancer_webkit(langue, barres);
    }
    if (moteur === "firefox") {
        const preferences = {"intl.accept_languages": langue, "intl.locale.requested": langue};
        if (barres) {
            preferences["widget.gtk.overlay-scrollbars.enabled"] = false;
        }
        return module.default.launch({browser: "firefox", executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
                                      headless: true, extraPrefsFirefox: preferences,
                                      args: systeme ? ["-remote-allow-system-access"] : [],
                                      env: environnement_en_locale(SANS_LANGUE)});
    }
    const options = [`--lang=${langue}`, `--accept-lang=${langue}`, "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-quic"];
    if (process.getuid?.() === 0) {
        options.push("--no-sandbox");
    }
    return module.default.launch({executablePath: chemin(), headless: true, args: options,
                                  ignoreDefaultArgs: barres ? ["--hide-scrollbars"] : [],
                                  env: environnement_en_locale(SANS_LANGUE)});
}
