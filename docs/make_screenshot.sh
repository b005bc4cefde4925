#!/usr/bin/env bash
# Makes docs/reading_page.png, the picture in the README: the reading page of
# the bundled sample garden_notes.txt opened at the word "beans", as a double
# click on it opens it, with both occurrences highlighted. Needs a built
# docbase (build/docbase) and Debian's chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/build/docbase" --yes "$root/samples/txt_in" -o "$scratch/base" > /dev/null
id=$(grep -o 'page_02.htm#id[0-9]*" id="id[0-9]*">beans</a>' "$scratch/base/i_1.htm" | sed 's/.*#\(id[0-9]*\)".*/\1/')
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$scratch/profile" --hide-scrollbars \
  --window-size=640,330 --screenshot="$root/docs/reading_page.png" "file://$scratch/base/page_02.htm#$id"
