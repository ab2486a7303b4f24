// The site hosted as a host serves it: the zip's folder over http from 127.0.0.1.
// Its worker takes the pages, so that they load and play with the network off; the
// site is an installable app; and a host whose policy forbids the page's script
// gets a page that says the game could not start.
import {spawnSync} from "node:child_process";
import {mkdtempSync, readFileSync, readdirSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {extname, join, normalize} from "node:path";

import {Echec, derouler, dossiers, journal, verifier} from "./outils.mjs";

const TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
               ".webmanifest": "application/manifest+json", ".png": "image/png"};
// Hosts' own policies, as a header under a folder of their name: one that forbids
// the inline script, one that forbids WebAssembly; what the page then says.
const POLITIQUES = {
    "sans-script": ["script-src 'self'", "son script ne s'est pas execute"],
    "sans-wasm": ["script-src 'unsafe-inline'", "n'autorise pas son WebAssembly"],
};

// Serves the folder; under /POLICY/, with that host's policy as a header.
function servir(dossier) {
    const serveur = createServer((demande, reponse) => {
        let chemin = decodeURIComponent(new URL(demande.url, "http://h").pathname);
        const strict = POLITIQUES[chemin.split("/")[1]]?.[0];
        chemin = normalize(strict ? chemin.slice(chemin.indexOf("/", 1)) : chemin);
        if (chemin.endsWith("/")) {
            chemin += "index.html";
        }
        let corps;
        try {
            corps = readFileSync(join(dossier, chemin));
        } catch {
            reponse.writeHead(404).end();
            return;
        }
        const entetes = {"Content-Type": TYPES[extname(chemin)] ?? "application/octet-stream"};
        if (strict) {
            entetes["Content-Security-Policy"] = strict;
        }
        reponse.writeHead(200, entetes).end(corps);
    });
    return new Promise((pret) => serveur.listen(0, "127.0.0.1", () => pret(serveur)));
}

function deballer(zip) {
    const dossier = mkdtempSync(join(tmpdir(), "nim-site-"));
    dossiers.push(dossier);
    const tar = spawnSync("cmake", ["-E", "tar", "xf", zip], {cwd: dossier});
    verifier(tar.status === 0, `the zip does not unpack: ${tar.stderr}`);
    return join(dossier, readdirSync(dossier)[0]);
}

async function attendre_que(page, condition, message, delai = 10000) {
    try {
        await page.waitForFunction(condition, {timeout: delai});
    } catch {
        throw new Echec(message);
    }
}

export async function hebergement(navigateur, zip) {
    const serveur = await servir(deballer(zip));
    const racine = `http://127.0.0.1:${serveur.address().port}`;
    try {
        // A host that forbids what the page needs: it says the game could not start, and why.
        for (const [nom, [, pourquoi]] of Object.entries(POLITIQUES)) {
            const strict = await navigateur.createBrowserContext();
            const refusee = await strict.newPage();
            await refusee.goto(`${racine}/${nom}/multiheap.html`);
            await attendre_que(refusee, () => {
                const p = document.getElementById("panne");
                return !p.hidden && getComputedStyle(p).visibility === "visible";
            }, `${nom}: the page does not say that the game could not start`);
            const dit = await refusee.$eval("#panne", (p) => p.textContent);
            verifier(dit.startsWith("Le jeu n'a pas pu demarrer") && dit.includes(pourquoi),
                     `${nom}: the page says ${JSON.stringify(dit)}`);
            const visible = await refusee.$eval("body", (b) => b.innerText);
            verifier(!visible.includes("Le jeu est termine"), `${nom}: the page says the game ended`);
            await strict.close();
        }

        // The site: its worker takes control, and the manifest makes it an app.
        const page = await navigateur.newPage();
        await page.goto(`${racine}/index.html`);
        await attendre_que(page, () => navigator.serviceWorker?.controller != null,
                           "no service worker took control of the hosted site");
        const cdp = await page.createCDPSession();
        let erreurs = null;
        for (let essai = 0; essai < 50; essai++) {
            const r = await cdp.send("Page.getInstallabilityErrors");
            erreurs = r.installabilityErrors;
            if (erreurs.length === 0) {
                break;
            }
            await new Promise((fait) => setTimeout(fait, 200));
        }
        verifier(erreurs.length === 0, `not installable: ${JSON.stringify(erreurs)}`);

        // The network off: a reload of a game plays.
        await page.setOfflineMode(true);
        await page.goto(`${racine}/multiheap.html`);
        await derouler(page, ["1", "1", "1", "1"]);
        const log = await journal(page);
        verifier(log.includes("JEUX de NIM") && log.endsWith("[0 pour arreter la partie] ? : "),
                 `offline, the game did not play to its first move: ${JSON.stringify(log.slice(-120))}`);
        await page.close();
    } finally {
        serveur.close();
    }
}
