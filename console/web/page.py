#!/usr/bin/env python3
"""Makes one self-contained page: page.html beside this script around the body
BODY, its style and script inlined, and a Content-Security-Policy that allows only
those, by their hashes, and the hosted site's manifest and service worker.

usage: page.py BODY STYLE OUTPUT TITLE TITLE_EN DESCRIPTION [SCRIPT...]

The scripts are joined in order into the page's one script.
"""
import base64
import hashlib
import os
import sys


WASM = "data:application/octet-stream;base64,"
# Where emscripten's loader holds its module, inlined as base64.
MODULE = 'wasmBinaryFile="' + WASM


def wasm_a_part(js):
    """The module's base64 moved to the constant nim_wasm, ahead of the scripts, so
    that the page can have the browser decode it (page.js); the loader reads it
    from there, and decodes it itself where the browser cannot."""
    debut = js.find(MODULE)
    if debut < 0:
        return js
    debut += len(MODULE)
    fin = js.index('"', debut)
    return f'const nim_wasm = "{js[debut:fin]}";\n' + js[:debut] + '"+nim_wasm' + js[fin + 1:]


def empreinte(texte):
    return "'sha256-" + base64.b64encode(hashlib.sha256(texte.encode()).digest()).decode() + "'"


# Without JavaScript, the notice that the script did not run gives way to <noscript>'s.
STYLE_SANS_SCRIPT = "#panne, #reponse { display: none; }"


def main():
    corps, style, sortie, titre, titre_en, description = sys.argv[1:7]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.html"),
              encoding="utf-8") as f:
        page = f.read()
    with open(corps, encoding="utf-8") as f:
        page = page.replace("@CORPS@", f.read())
    with open(style, encoding="utf-8") as f:
        css = f.read()
    scripts = []
    for chemin in sys.argv[7:]:
        with open(chemin, encoding="utf-8") as f:
            scripts.append(f.read())
    js = wasm_a_part("\n".join(scripts))
    # A script ends at the first "</script" of the page, whatever its JavaScript says.
    js = js.replace("</script", "<\\/script")
    styles = [css] + ([STYLE_SANS_SCRIPT] if "@STYLE_SANS_SCRIPT@" in page else [])
    regles = ["default-src 'none'", "style-src " + " ".join(empreinte(s) for s in styles),
              # hosted: the manifest, its icons, the worker that caches the pages
              "manifest-src 'self'", "img-src 'self'", "worker-src 'self'",
              "base-uri 'none'", "form-action 'none'"]
    if js:
        # The WebAssembly, inlined in the script, is compiled from it: nothing is fetched.
        regles[1:1] = [f"script-src {empreinte(js)}" + (" 'wasm-unsafe-eval'" if WASM in js else "")]
    page = (page.replace("@CSP@", "; ".join(regles)).replace("@TITRE@", titre).replace("@TITRE_EN@", titre_en)
            .replace("@DESCRIPTION@", description).replace("@STYLE_SANS_SCRIPT@", STYLE_SANS_SCRIPT)
            .replace("@STYLE@", css).replace("@SCRIPT@", js))
    with open(sortie, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    sys.exit(main())
