#!/usr/bin/env bash
# Two workstations switch the largest accumulation on at the same moment in companies 1 and 3,
# when no company has it on: each korva-host process plans on its own, the one that applies
# second finds the job the first created and adopts it. Neither sees a locked file, and both
# companies end with one job at one hour.
#   ligam_ao_mesmo_tempo.sh KORVA_HOST LIBRARY
set -euo pipefail
host=$1 library=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/demo.db"
"$host" --create-demo "$db" >/dev/null

abre() {  # the editor of the company in row $1, on the largest accumulation's page
  cat <<SCRIPT
call DBSyncXE "SERVER NAME=$db\nUSER NAME=demo\nPASSWORD=demo\nDEFAULT COMPANY=1"
call Ex_F_ParametrosVenda modal
row cxGridParametros $1
click btnAltera
page PageControl1 "Crédito e Cobrança"
page pgCreditoCobranca "Maior Acúmulo (CISP) / Maior Exposição Cliente"
SCRIPT
}

# Companies 1 and 4 share the demo's job: both switch it off, and the job goes.
{
  abre 4
  echo 'click chkAtivarAcumulo'
  echo 'click B_Grava'
  echo 'expect-no-message'
  abre 1 | tail -n +3
  echo 'click chkAtivarAcumulo'
  echo 'click B_Grava'
  echo 'expect-no-message'
  echo 'expect-sql "SELECT COUNT(*) FROM DBA_JOBS WHERE WHAT LIKE '"'"'%CALCULA_ACUMULO_CLIENTE%'"'"'" "0"'
  echo 'close'
  echo 'call LibExit'
} > "$work/desliga.txt"
KORVA_LOG_FILE="$work/desliga.log" "$host" --library "$library" --db "$db" --script "$work/desliga.txt" \
  > "$work/desliga.out" || { cat "$work/desliga.out"; exit 1; }

liga() {  # switches it on at 02:00 in the company of row $1
  abre "$1"
  echo 'click chkAtivarAcumulo'
  echo 'type edtHrExec "02:00"'
  echo 'click B_Grava'
  echo 'expect-no-message'
  echo 'expect-window "Parâmetros Módulo de Vendas"'
  echo 'close'
  echo 'call LibExit'
}
liga 1 > "$work/liga1.txt"
liga 3 > "$work/liga3.txt"
KORVA_LOG_FILE="$work/liga1.log" "$host" --library "$library" --db "$db" --script "$work/liga1.txt" \
  > "$work/liga1.out" 2>&1 &
um=$!
KORVA_LOG_FILE="$work/liga3.log" "$host" --library "$library" --db "$db" --script "$work/liga3.txt" \
  > "$work/liga3.out" 2>&1 &
tres=$!
falhou=0
wait $um || falhou=1
wait $tres || falhou=1
if [ $falhou -ne 0 ] || grep -qi "locked\|bloquead" "$work/liga1.out" "$work/liga3.out"; then
  cat "$work/liga1.out" "$work/liga3.out"
  exit 1
fi

"$host" --library "$library" --db "$db" --script - <<SCRIPT
call DBSyncXE "SERVER NAME=$db\nUSER NAME=demo\nPASSWORD=demo\nDEFAULT COMPANY=1"
expect-sql "SELECT COUNT(*) FROM DBA_JOBS WHERE WHAT LIKE '%CALCULA_ACUMULO_CLIENTE%'" "1"
expect-sql "SELECT COUNT(*) || ' ' || COUNT(DISTINCT P.NUMERO_JOB_MAIOR_ACUMULO) || ' ' || MIN(SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(P.HR_EXECUCAO_MAIOR_ACUMULO), 1, 5)) || ' ' || MAX(SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(P.HR_EXECUCAO_MAIOR_ACUMULO), 1, 5)) FROM korva_ven.parametros P, DBA_JOBS J WHERE P.PROCESSA_MAIOR_ACUMULO = 1 AND J.JOB = P.NUMERO_JOB_MAIOR_ACUMULO" "2 1 02:00 02:00"
expect-sql "SELECT TO_CHAR(NEXT_DATE, 'HH24:MI') FROM DBA_JOBS WHERE WHAT LIKE '%CALCULA_ACUMULO_CLIENTE%'" "02:00"
call LibExit
SCRIPT
