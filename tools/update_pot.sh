#!/usr/bin/env bash
# The catalogue template afresh from the sources, and every language's catalogue
# merged with it: `make pot`. With --check it only says whether the template is
# current (the suite's po.TemplateIsCurrent). po/POTFILES lists the files that hold a text a
# player reads (tools/update_pot.sh --list prints the ones that use tr() or N_()
# but are missing from it).
set -euo pipefail
cd "$(dirname "$0")/.."

# The files that mark a text: a keyword of xgettext's with a string in it.
marked() {
    grep -rlE '\b(tr|trn|N_|setTranslated)\("|\b(trc|NC_)\("[^"]*", *"' \
        --include='*.cpp' --include='*.h' engine table app assets tools | grep -v '^engine/translate\.h$' | sort
}
if [ "${1:-}" = "--list" ]; then
    comm -23 <(marked) <(grep -v '^#' po/POTFILES | sort)
    exit 0
fi
check=false
[ "${1:-}" = "--check" ] && check=true
missing="$(comm -23 <(marked) <(grep -v '^#' po/POTFILES | sort))"
if [ -n "$missing" ]; then
    echo "update_pot: these files mark texts but are not in po/POTFILES:" >&2
    echo "$missing" >&2
    exit 1
fi

new="$(mktemp)"
trap 'rm -f "$new"' EXIT
xgettext --from-code=UTF-8 --language=C++ --add-comments=TRANSLATORS: \
    --keyword=tr --keyword=N_ --keyword=trc:1c,2 --keyword=NC_:1c,2 --keyword=trn:1,2 \
    --keyword=setTranslated \
    --package-name=velantra --copyright-holder="Velantra's authors" --no-wrap --sort-by-file \
    --files-from=<(grep -v '^#' po/POTFILES) -o "$new" \
    2> >(grep -v -e 'msgid-bugs-address' -e 'MSGID_BUGS_ADDRESS' -e 'command line option' >&2)
# Every catalogue is UTF-8 (the texts carry accents and the suit signs).
sed -i -e 's/^"Content-Type: text\/plain; charset=CHARSET\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/' \
    -e '1s/.*/# The texts of Velantra a player reads./' "$new"
# The desktop entry's and the software centre's texts (gettext knows both kinds
# of file), after the game's.
desk="$(mktemp)"
trap 'rm -f "$new" "$desk"' EXIT
xgettext --from-code=UTF-8 --add-comments --no-wrap --sort-by-file --omit-header \
    -o "$desk" app/desktop/velantra.desktop.in app/desktop/io.velantra.Velantra.metainfo.xml
msgcat --use-first --no-wrap --sort-by-file -o "$new" "$new" "$desk"
# The template changes only when its texts do: not for a new creation date.
if [ -f po/velantra.pot ] &&
    diff -q <(grep -v '^"POT-Creation-Date:' po/velantra.pot) \
        <(grep -v '^"POT-Creation-Date:' "$new") >/dev/null; then
    current=true
else
    current=false
fi
if $check; then
    if ! $current; then
        echo "update_pot: po/velantra.pot does not hold the sources' texts: run make pot" >&2
        exit 1
    fi
    exit 0
fi
$current || cp "$new" po/velantra.pot
for lang in $(grep -v "^#" po/LINGUAS); do
    if [ -f "po/$lang.po" ]; then
        msgmerge --quiet --update --backup=none --no-wrap "po/$lang.po" po/velantra.pot
    else
        msginit --no-translator --no-wrap --locale="$lang.UTF-8" -i po/velantra.pot -o "po/$lang.po"
    fi
done
