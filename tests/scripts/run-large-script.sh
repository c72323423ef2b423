#!/usr/bin/env bash
# Runs one automation script through korva-host and the built library on a copy of the large
# demo database (1,000 companies, 1,000,000 clients; made once into the demo cache by
# LARGE_DEMO_TOOL). In the script, @DB@ stands for that copy's path.
#   run-large-script.sh KORVA_HOST LIBRARY LARGE_DEMO_TOOL SCRIPT
set -euo pipefail
host=$1 library=$2 tool=$3 script=$4
cached=$("$tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$cached" "$work/demo.db"
sed "s#@DB@#$work/demo.db#g" "$script" > "$work/script.txt"
export KORVA_LOG_FILE="$work/korvavendas.log"
"$host" --library "$library" --db "$work/demo.db" --script "$work/script.txt"
