#!/usr/bin/env python3
"""Makes one self-contained page: its style and script inlined, and a
Content-Security-Policy that allows only those, by their hashes.

usage: page.py TEMPLATE STYLE OUTPUT [TITLE SCRIPT...]

The scripts are joined in order into the page's one script.
"""
import base64
import hashlib
import sys


def empreinte(texte):
    return "'sha256-" + base64.b64encode(hashlib.sha256(texte.encode()).digest()).decode() + "'"


def main():
    modele, style, sortie = sys.argv[1:4]
    titre = sys.argv[4] if len(sys.argv) > 4 else ""
    with open(modele, encoding="utf-8") as f:
        page = f.read()
    with open(style, encoding="utf-8") as f:
        css = f.read()
    scripts = []
    for chemin in sys.argv[5:]:
        with open(chemin, encoding="utf-8") as f:
            scripts.append(f.read())
    js = "\n".join(scripts)
    # A script ends at the first "</script" of the page, whatever its JavaScript says.
    js = js.replace("</script", "<\\/script")
    regles = ["default-src 'none'", f"style-src {empreinte(css)}", "base-uri 'none'",
              "form-action 'none'"]
    if js:
        # The WebAssembly is a data: URL of the script, which its loader fetches.
        regles[1:1] = [f"script-src {empreinte(js)} 'wasm-unsafe-eval'", "connect-src data:"]
    page = (page.replace("@CSP@", "; ".join(regles)).replace("@TITRE@", titre)
            .replace("@STYLE@", css).replace("@SCRIPT@", js))
    with open(sortie, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    sys.exit(main())
