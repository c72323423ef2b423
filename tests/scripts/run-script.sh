#!/usr/bin/env bash
# Runs one automation script through korva-host and the built library on a fresh demo
# database. In the script, @DB@ stands for that database's path.
#   run-script.sh KORVA_HOST LIBRARY SCRIPT
set -euo pipefail
host=$1 library=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The demo is made once per build of korva-host and day (its data depends on the day), beside
# the binary, and copied for each script: making it is most of a short script's time.
templates="$(dirname "$host")/test-templates"
stamp="korva-host-$(stat -c '%Y-%s' "$host")-"
template="$templates/${stamp}$(date +%Y%m%d).db"
if [ ! -f "$template" ]; then
  mkdir -p "$templates"
  # Made aside and renamed, so that two scripts making it at once each rename a whole file.
  "$host" --create-demo "$template.part-$$" >/dev/null
  rm -f "$template.part-$$-wal" "$template.part-$$-shm"
  mv -f "$template.part-$$" "$template"
  find "$templates" -maxdepth 1 -name 'korva-host-*' ! -name "${stamp}*" -delete 2>/dev/null || true
fi
cp "$template" "$work/demo.db"
sed "s#@DB@#$work/demo.db#g" "$script" > "$work/script.txt"
export KORVA_LOG_FILE="$work/korvavendas.log"
"$host" --library "$library" --db "$work/demo.db" --script "$work/script.txt"
