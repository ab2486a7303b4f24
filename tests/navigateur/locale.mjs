// The locale of the processes that the browser tests start (the browsers, their
// drivers, the X server, the unpacking of a zip): theirs alone, whatever the
// developer's, as tests/e2e/fixtures.py's environnement_en_locale pins a harness's.
// Whether an environment variable takes part in the locale: every LC_ one, LANG and
// gettext's LANGUAGE.
const de_la_locale = (nom) => nom.startsWith("LC_") || nom === "LANG" || nom === "LANGUAGE";

// This process's environment without any locale variable, then `variables` set.
export function environnement_en_locale(variables) {
    const env = Object.fromEntries(Object.entries(process.env).filter(([nom]) => !de_la_locale(nom)));
    return {...env, ...variables};
}

// A UTF-8 character set and no language: where a browser's language is its flag or
// its preference, as it is for Chromium and Firefox, which nothing else contradicts.
export const SANS_LANGUE = {LANG: "C.UTF-8"};
