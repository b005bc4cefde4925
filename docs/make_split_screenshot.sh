#!/usr/bin/env bash
# Makes docs/split_base.png, the picture of a split document base in the
# README: the contents page of the bundled samples and a changelog that the
# page budget takes in as parts, each line naming its text and part. The
# changelog is generated here (mail addresses in angle brackets, which show as
# written); the smallest budget, 256K, splits it into a few parts. Needs a
# built docbase (build/docbase) and Debian's chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/texts"
cp "$root"/samples/txt_in/*.txt "$scratch/texts/"
awk 'BEGIN {
  split("fixed the build on arm64 when the library is installed twice|" \
        "updated the manual page for the new output option|" \
        "the contents page lists every text by its file name|" \
        "long lines of the changelog are kept as they were written|" \
        "a warning for texts that are not valid UTF-8 was added|" \
        "the index of all words is written in parts", items, "|")
  split("Jane Doe <jane@example.org>|Wei Chen <wei.chen@example.net>|Ana Silva <ana@example.com>", who, "|")
  for (e = 24; e >= 1; e--) {
    printf "docbase (1.%d-1) unstable; urgency=medium\n\n", e
    for (i = 0; i < 4; i++) printf "  * %s (closes: #%d).\n", items[(e + i) % 6 + 1], 100000 + e * 7 + i
    printf "\n -- %s  Mon, %02d Jun 2026 12:00:00 +0000\n\n", who[e % 3 + 1], e % 28 + 1
  }
}' > "$scratch/texts/changelog.txt"
"$root/build/docbase" --yes --max-page-size 256K "$scratch/texts" -o "$scratch/base" > /dev/null
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$scratch/profile" --hide-scrollbars \
  --window-size=760,480 --screenshot="$root/docs/split_base.png" "file://$scratch/base/files_list.htm"
