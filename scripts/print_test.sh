#!/usr/bin/env bash
# Prints through a real print server: starts CUPS with the cups-pdf virtual printer as the
# default printer, lets the program print a report, a chart and a replication summary with
# its own commands (build/bin/print_cups_test) and checks the PDFs that come out. Needs root
# (to run cupsd and add a printer); anyone else gets a note and the check is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "$(id -u)" -ne 0 ]; then
  echo "print_test: not root, printing through CUPS not checked"
  exit 0
fi
queue=OrvelaPDF
out=$(mktemp -d /tmp/orvela-print.XXXXXX)
chmod 0777 "$out"
started=""
previous=""
cleanup() {
  lpadmin -x "$queue" 2>/dev/null || true
  [ -z "$previous" ] || lpadmin -d "$previous" 2>/dev/null || true
  rm -f "/etc/cups/cups-pdf-$queue.conf"
  if [ -n "$started" ]; then kill "$started" 2>/dev/null || true; wait "$started" 2>/dev/null || true; fi
  rm -rf "$out"
}
trap cleanup EXIT

# A server already running is used as it is; otherwise ours runs for this check only.
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  mkdir -p /run/cups
  /usr/sbin/cupsd -f &
  started=$!
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
fi
lpstat -r | grep -q "is running" || { echo "print_test: cupsd did not start" >&2; exit 1; }

# cups-pdf reads the configuration named after its device ("cups-pdf:/NAME"): our PDFs land in $out.
cat > "/etc/cups/cups-pdf-$queue.conf" <<CONF
Out $out
AnonDirName $out
AnonUMask 0000
UserUMask 0000
CONF
previous=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
# cups-pdf takes PostScript; made by Poppler's or Ghostscript's converter, the program's
# embedded fonts lose their letters on the way and pdftotext could not read them back.
# Cairo's keeps them. The file is named after the job's title, not the document's.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo -o TitlePref=1
lpadmin -d "$queue"

ORVELA_CUPS_PDF_DIR="$out" QT_QPA_PLATFORM=offscreen "$build/bin/print_cups_test"
