#!/usr/bin/env bash
# A job a save creates runs as the server would run it: company 1 moves the largest
# accumulation to 03:00 through the window, the server clock goes two days ahead, korva-host
# --run-jobs runs the due jobs, and the job's call is logged in company 1's session and the job
# is scheduled for the next day at the same hour.
#   executa_jobs_apos_gravar.sh KORVA_HOST LIBRARY
set -euo pipefail
host=$1 library=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/demo.db"
export KORVA_LOG_FILE="$work/korvavendas.log"
"$host" --create-demo "$db" >/dev/null

"$host" --library "$library" --db "$db" --script - >/dev/null <<SCRIPT
call DBSyncXE "SERVER NAME=$db\nUSER NAME=demo\nPASSWORD=demo\nDEFAULT COMPANY=1"
call Ex_F_ParametrosVenda modal
row cxGridParametros 1
click btnAltera
page PageControl1 "Crédito e Cobrança"
page pgCreditoCobranca "Maior Acúmulo (CISP) / Maior Exposição Cliente"
type edtHrExec "03:00"
click B_Grava
expect-message "Atenção! Já existe um outro JOB cadastrado no horário: 01:00  , deseja realmente alterar o horário do JOB?"
answer Sim
expect-window "Parâmetros Módulo de Vendas"
expect-sql "SELECT COUNT(*) FROM \"KORVA\$CALL_LOG\"" "0"
close
call LibExit
SCRIPT

"$host" --clock-offset "$db" 172800 >/dev/null
"$host" --run-jobs "$db" | tee "$work/jobs.txt"
grep -q "com sucesso, 0 com falha" "$work/jobs.txt"

"$host" --library "$library" --db "$db" --script - <<SCRIPT
call DBSyncXE "SERVER NAME=$db\nUSER NAME=demo\nPASSWORD=demo\nDEFAULT COMPANY=1"
expect-sql "SELECT COUNT(*) || ' ' || MIN(CODIGO_EMPRESA) || ' ' || MAX(CODIGO_EMPRESA) FROM \"KORVA\$CALL_LOG\" WHERE ROUTINE = 'KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE'" "1 1 1"
expect-sql "SELECT TO_CHAR(J.NEXT_DATE, 'HH24:MI') || ' ' || TO_CHAR(TRUNC(J.NEXT_DATE) - TRUNC(J.LAST_DATE)) FROM DBA_JOBS J, korva_ven.parametros P WHERE J.JOB = P.NUMERO_JOB_MAIOR_ACUMULO AND P.CODIGO_EMPRESA = 1" "03:00 1"
call LibExit
SCRIPT
