// WebKitGTK, Safari's engine, for the browser tests: Debian's WebKitWebDriver and its
// MiniBrowser on an X server of their own, driven through WebDriver by
// selenium-webdriver, behind the part of puppeteer's Browser and Page that the
// tests use, so that each case runs unchanged. What WebDriver cannot do (a device's
// emulation, touch, Chromium's own protocol, the network off) throws, and the cases
// that need it do not run in WebKit.
import {execFileSync, spawn} from "node:child_process";
import {mkdtempSync, rmSync} from "node:fs";
import {createServer} from "node:net";
import {tmpdir} from "node:os";
import {join} from "node:path";

import {Builder, Key} from "selenium-webdriver";

import {SANS_LANGUE, environnement_en_locale} from "./locale.mjs";

const MINIBROWSER = process.env.MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const SONDE_MS = 50;

// Puppeteer's key names, as WebDriver sends them.
const TOUCHES = {Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, PageUp: Key.PAGE_UP,
                 PageDown: Key.PAGE_DOWN, Home: Key.HOME, End: Key.END, Control: Key.CONTROL,
                 Alt: Key.ALT, Shift: Key.SHIFT, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
                 ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, F5: Key.F5, Backspace: Key.BACK_SPACE};
const touche = (nom) => TOUCHES[nom] ?? nom;

function impossible(quoi) {
    throw new Error(`WebKit through WebDriver cannot ${quoi}`);
}

// An X server on a display it chooses itself, free whatever runs beside it.
function serveur_x() {
    return new Promise((pret, echec) => {
        const x = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        {stdio: ["ignore", "ignore", "ignore", "pipe"],
                         env: environnement_en_locale(SANS_LANGUE)});
        x.on("error", echec);
        let lu = "";
        x.stdio[3].on("data", (d) => {
            lu += d;
            if (lu.includes("\n")) {
                pret({processus: x, ecran: `:${lu.trim()}`});
            }
        });
    });
}

function port_libre() {
    return new Promise((pret) => {
        const s = createServer().listen(0, "127.0.0.1", () => {
            const {port} = s.address();
            s.close(() => pret(port));
        });
    });
}

// Runs a function of the page's, async or not, with its arguments, and gives its
// value; a script given as text runs as it is, beside the page's policy, as
// puppeteer runs one.
async function evaluer(session, fonction, args) {
    const r = await session.executeAsyncScript(
        `const fini = arguments[arguments.length - 1];
         Promise.resolve().then(() => (${fonction})(...arguments[0]))
             .then((v) => fini({v: v === undefined ? null : v}), (e) => fini({e: String(e && e.stack || e)}));`,
        args);
    if (r.e !== undefined) {
        throw new Error(r.e);
    }
    return r.v;
}

class Clavier {
    constructor(session) { this.session = session; }
    async press(nom) { await this.session.actions().keyDown(touche(nom)).keyUp(touche(nom)).perform(); }
    async down(nom) { await this.session.actions().keyDown(touche(nom)).perform(); }
    async up(nom) { await this.session.actions().keyUp(touche(nom)).perform(); }
    // A line end is Enter, as puppeteer types it.
    async type(texte) { await this.session.actions().sendKeys(texte.replaceAll("\n", Key.ENTER)).perform(); }
}

class Souris {
    constructor(session) { this.session = session; this.x = 0; this.y = 0; }
    async move(x, y, {steps = 1} = {}) {
        const actions = this.session.actions();
        for (let pas = 1; pas <= steps; pas++) {
            actions.move({x: Math.round(this.x + (x - this.x) * pas / steps),
                          y: Math.round(this.y + (y - this.y) * pas / steps)});
        }
        await actions.perform();
        this.x = x;
        this.y = y;
    }
    async down() { await this.session.actions().press().perform(); }
    async up() { await this.session.actions().release().perform(); }
    async click(x, y) { await this.move(x, y); await this.down(); await this.up(); }
    async wheel({deltaY}) {
        await this.session.actions().scroll(Math.round(this.x), Math.round(this.y), 0, deltaY).perform();
    }
}

class Page {
    constructor(session, pilote) {
        this.session = session;
        this.pilote = pilote;
        this.keyboard = new Clavier(session);
        this.mouse = new Souris(session);
    }

    // Neither the page's console nor its requests reach a WebDriver client.
    on() {}
    // The clock cannot be set before a page's own script: the cases that WebKit runs
    // do not depend on it.
    async evaluateOnNewDocument() {}
    async goto(adresse) { await this.session.get(adresse); }
    async reload() { await this.session.navigate().refresh(); }
    async close() {
        if (this.pilote.exitCode === null && this.pilote.signalCode === null) {
            await this.session.quit().catch(() => {});
            this.pilote.kill();
        }
    }
    async setViewport({width, height}) {
        // The window is sized so that its page, inside the browser's own bars, is as asked.
        const [l, h] = await this.evaluate(() => [window.outerWidth - window.innerWidth,
                                                  window.outerHeight - window.innerHeight]);
        await this.session.manage().window().setRect({width: width + l, height: height + h});
    }
    async evaluate(fonction, ...args) {
        if (typeof fonction === "string") {
            await this.session.executeScript(fonction);
            return null;
        }
        return evaluer(this.session, fonction.toString(), args);
    }
    $eval(selecteur, fonction, ...args) {
        return evaluer(this.session, `(s, ...a) => (${fonction})(document.querySelector(s), ...a)`,
                       [selecteur, ...args]);
    }
    async waitForFunction(fonction, {timeout = 30000} = {}, ...args) {
        const fin = Date.now() + timeout;
        for (;;) {
            // A probe cut by the page's own navigation (the page it ran in unloaded)
            // says nothing yet: the next one runs in the new page.
            const v = await this.evaluate(fonction, ...args).catch((e) => {
                if (e.name === "NoSuchFrameError" || /unload/.test(e.message)) {
                    return false;
                }
                throw e;
            });
            if (v) {
                return {jsonValue: async () => v};
            }
            if (Date.now() > fin) {
                const e = new Error(`waiting for ${fonction} failed: ${timeout} ms exceeded`);
                e.name = "TimeoutError";
                throw e;
            }
            await new Promise((fait) => setTimeout(fait, SONDE_MS));
        }
    }
    async waitForNavigation() {
        const avant = await this.session.getCurrentUrl();
        await this.waitForFunction((a) => location.href !== a && document.readyState === "complete",
                                   {timeout: 30000}, avant);
    }
    async type(selecteur, texte) {
        await this.evaluate((s) => document.querySelector(s).focus(), selecteur);
        await this.keyboard.type(texte);
    }
    async click(selecteur) {
        const [x, y] = await this.$eval(selecteur, (e) => {
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        });
        await this.mouse.click(x, y);
    }
    emulate() { impossible("emulate a device"); }
    tap() { impossible("touch"); }
    get touchscreen() { return impossible("touch"); }
    setOfflineMode() { impossible("turn the network off"); }
    createCDPSession() { impossible("speak Chromium's protocol"); }
}

// A driver of its own on a free port. The port is free when asked for, but another
// test may take it before the driver binds it: then this driver ends at once, and
// the one answering there is the other test's. So a driver counts only if it
// answers and is still running a moment later; else another port is tried.
async function pilote_webkit(env) {
    for (let port_essaye = 0; ; port_essaye++) {
        const port = await port_libre();
        const pilote = spawn("WebKitWebDriver", [`--port=${port}`], {env, stdio: "ignore"});
        const fini = new Promise((fait) => pilote.once("exit", () => fait(true)));
        const adresse = `http://127.0.0.1:${port}`;
        let repond = false;
        for (let essai = 0; essai <= 100 && pilote.exitCode === null && pilote.signalCode === null; essai++) {
            try {
                await fetch(`${adresse}/status`);
                repond = true;
                break;
            } catch {
                await new Promise((fait) => setTimeout(fait, SONDE_MS));
            }
        }
        const parti = await Promise.race([fini, new Promise((fait) => setTimeout(() => fait(false), 4 * SONDE_MS))]);
        if (repond && !parti) {
            return {pilote, adresse};
        }
        pilote.kill();
        if (port_essaye === 4) {
            throw new Error(`WebKitWebDriver did not start on a port of its own: ${repond ? "it ended" : "no answer"}`);
        }
    }
}

// A driver with one session (a window): WebKitWebDriver takes no more than one.
async function session_webkit(env) {
    const {pilote, adresse} = await pilote_webkit(env);
    const session = await new Builder().usingServer(adresse).withCapabilities({
        "browserName": "MiniBrowser",
        "webkitgtk:browserOptions": {binary: MINIBROWSER, args: ["--automation"]},
    }).build();
    return {session, pilote};
}

// The browser: its X server, and a driver and a window a page.
class Navigateur {
    constructor(x, env) {
        this.x = x;
        this.env = env;
        this.pages = [];
    }

    async newPage() {
        const {session, pilote} = await session_webkit(this.env);
        const page = new Page(session, pilote);
        this.pages.push(page);
        return page;
    }

    async createBrowserContext() {
        return {newPage: () => this.newPage(), close: async () => {}};
    }

    // What a page says on its console as it loads. WebDriver brings no console to
    // its client, and an automated session, being private, writes none: the page
    // opens in a MiniBrowser of its own, not automated, which writes its console to
    // its standard error and quits once the page has loaded. Its profile, the test's own,
    // stays from one call to the next, so that a hosted site's worker answers the
    // next load. Its languages are `langue`'s (fr-FR), from its locale: it takes a
    // file's address without its query. The messages, one a line ("CONSOLE SECURITY
    // ERROR ...", after the script's place for a script's own).
    console_de(adresse, langue) {
        this.profil ??= mkdtempSync(join(tmpdir(), "nim-webkit-"));
        const locale = locale_installee(langue);
        const env = {...this.env, LANGUAGE: locale, LANG: `${locale}.UTF-8`, HOME: this.profil, XDG_CONFIG_HOME: join(this.profil, "config"),
                     XDG_DATA_HOME: join(this.profil, "data"), XDG_CACHE_HOME: join(this.profil, "cache")};
        return new Promise((fini, echec) => {
            const navigateur = spawn(MINIBROWSER, ["--enable-write-console-messages-to-stdout=true",
                                                   "--exit-after-load", adresse],
                                     {env, stdio: ["ignore", "ignore", "pipe"]});
            let sortie = "";
            navigateur.stderr.on("data", (d) => { sortie += d; });
            navigateur.on("error", echec);
            navigateur.on("close", (statut) => {
                if (statut !== 0) {
                    echec(new Error(`MiniBrowser ended with status ${statut} at ${adresse}`));
                } else {
                    fini(sortie.split("\n").filter((l) => /(^|: )CONSOLE /.test(l)));
                }
            });
        });
    }

    async close() {
        for (const page of this.pages) {
            await page.close().catch(() => {});
        }
        this.x.processus.kill();
        if (this.profil) {
            rmSync(this.profil, {recursive: true, force: true});
        }
    }
}

// An installed UTF-8 locale of the language of `langue` (fr-FR): that one, or else
// any of its language's.
function locale_installee(langue) {
    const voulue = langue.replace("-", "_");
    const installees = execFileSync("locale", ["-a"], {encoding: "utf8"}).split("\n")
        .filter((l) => /\.utf-?8$/i.test(l)).map((l) => l.replace(/\.utf-?8$/i, ""));
    const l = installees.find((i) => i === voulue) ?? installees.find((i) => i.startsWith(voulue.split("_")[0] + "_"));
    if (l === undefined) {
        throw new Error(`WebKitGTK takes its languages from an installed locale: none for ${langue}`);
    }
    return l;
}

// Starts the X server. The browser takes its languages from the locale it inherits:
// `langue` (fr-FR) as LANGUAGE and LANG, which must be installed, and no other locale
// variable. GTK's scrollbars overlay the page, but with `barres`.
export async function lancer_webkit(langue, barres) {
    const x = await serveur_x();
    const locale = locale_installee(langue);
    const env = environnement_en_locale({DISPLAY: x.ecran, LANGUAGE: locale, LANG: `${locale}.UTF-8`,
                                         GTK_OVERLAY_SCROLLING: barres ? "0" : "1"});
    return new Navigateur(x, env);
}
