#!/usr/bin/env python3
"""Makes one self-contained page: page.html beside this script around the body
BODY, its style and script inlined, and a Content-Security-Policy that allows only
those, by their hashes.

usage: page.py BODY STYLE OUTPUT TITLE [SCRIPT...]

The scripts are joined in order into the page's one script.
"""
import base64
import hashlib
import os
import sys


def empreinte(texte):
    return "'sha256-" + base64.b64encode(hashlib.sha256(texte.encode()).digest()).decode() + "'"


def main():
    corps, style, sortie, titre = sys.argv[1:5]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.html"),
              encoding="utf-8") as f:
        page = f.read()
    with open(corps, encoding="utf-8") as f:
        page = page.replace("@CORPS@", f.read())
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
