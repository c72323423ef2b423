#!/usr/bin/env bash
# Runs one automation script through korva-host and the built library on a fresh demo
# database. In the script, @DB@ stands for that database's path.
#   run-script.sh KORVA_HOST LIBRARY SCRIPT
set -euo pipefail
host=$1 library=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host" --create-demo "$work/demo.db" >/dev/null
sed "s#@DB@#$work/demo.db#g" "$script" > "$work/script.txt"
export KORVA_LOG_FILE="$work/korvavendas.log"
"$host" --library "$library" --db "$work/demo.db" --script "$work/script.txt"
