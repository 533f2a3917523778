#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate, and the file manager's MIME database built
# from our type definitions gives .gps and .bd files the types the entry opens.
set -euo pipefail
packaging="$1"
desktop-file-validate "$packaging/orvela.desktop"

mime="$(mktemp -d)"
trap 'rm -rf "$mime"' EXIT
mkdir -p "$mime/packages"
cp "$packaging/orvela-mime.xml" "$mime/packages/orvela.xml"
update-mime-database "$mime" >/dev/null 2>&1 || { echo "update-mime-database rejects the types" >&2; exit 1; }
for glob in "text/x-gpss:*.gps" "text/x-orvela-diagram:*.bd"; do
  grep -qxF "50:$glob" "$mime/globs2" || { echo "no MIME glob $glob" >&2; exit 1; }
  type="${glob%%:*}"
  grep -q "^MimeType=.*$type;" "$packaging/orvela.desktop" ||
    { echo "the desktop entry does not open $type" >&2; exit 1; }
done
grep -q '^Exec=orvela %f$' "$packaging/orvela.desktop"
