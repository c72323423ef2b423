/*
 * Builds and writes change-log rows for a parameter record. alteracoesDoRegistro compares the old
 * and new value of each written column of a modified, already stored row. registraHistorico
 * prepares one INSERT and rebinds it for each change, so it writes one PARAMETRO_LOG row per
 * changed column. Values pass through textoDoLog, which replaces a secret column's values with the
 * mask.
 */
#include "parameters/historico_gravacao.h"

#include "parameters/parametros_columns.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace korva::parameters {

namespace {

// Logged by the ERP's trigger on the table.
constexpr std::string_view kColunaDanfe = "DADOS_ADICIONAIS_DANFE";

// A non-null value is logged as its text and a null stays null.
Value textoDoLog(std::string_view coluna, const Value& valor) {
  if (!historicoGuardaValores(coluna)) return Value(std::string(kMascaraSegredo));
  return valor.isNull() ? Value() : Value(valor.asText());
}

}  // namespace

std::string chaveHistorico(const Value& empresa) {
  return "CODIGO_EMPRESA: " +
         (empresa.isNull() ? std::string() : std::to_string(empresa.asInteger()));
}

// A column missing from the parameter columns is treated as not secret, so its values are logged.
bool historicoGuardaValores(std::string_view coluna) {
  const RecordColumn* c = findParametrosColumn(coluna);
  return !c || !c->secret;
}

std::vector<AlteracaoColuna> alteracoesDoRegistro(const db::Dataset& registro) {
  std::vector<AlteracaoColuna> alteracoes;
  // An inserted row, or one without a pending modification, yields no changes.
  if (registro.state() == db::DatasetState::Insert ||
      registro.updateStatus() != db::UpdateStatus::Modified) {
    return alteracoes;
  }
  for (const auto& campo : registro.fields()) {
    if (campo->name() == kColunaDanfe) continue;
    const RecordColumn* coluna = findParametrosColumn(campo->name());
    // Columns the dataset never writes are skipped, as are unknown ones.
    if (!coluna || !coluna->isWritten()) continue;
    const Value antes = campo->oldValue();
    const Value depois = campo->value();
    // Columns whose old and new values compare equal are not logged.
    if (antes == depois) continue;
    alteracoes.push_back({campo->name(), antes, depois});
  }
  return alteracoes;
}

void registraHistorico(db::Dataset& registro) {
  const std::vector<AlteracaoColuna> alteracoes = alteracoesDoRegistro(registro);
  // With nothing changed, no statement is prepared or run.
  if (alteracoes.empty()) return;
  db::Query insere(registro.connection());
  insere.setSqlLines(
      {"INSERT INTO KORVA.PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, NOME_CAMPO, CHAVE_TABELA,",
       "                                 USUARIO, DATA_ALTERACAO, VALOR_ANTERIOR, VALOR_ATUAL)",
       "VALUES (KORVA.SQ_PARAMETRO_LOG.NEXTVAL, :NOME_TABELA, :NOME_CAMPO, :CHAVE_TABELA,",
       "        USER, SYSDATE, :VALOR_ANTERIOR, :VALOR_ATUAL)"});
  // The company key is built once; every change row carries the same key.
  const std::string chave = chaveHistorico(registro.fieldByName("CODIGO_EMPRESA").value());
  for (const AlteracaoColuna& alteracao : alteracoes) {
    // All five parameters are rebound on every pass, so no value carries over from the previous
    // column.
    insere.paramByName("NOME_TABELA") = Value(std::string(kTabelaHistorico));
    insere.paramByName("NOME_CAMPO") = Value(alteracao.coluna);
    insere.paramByName("CHAVE_TABELA") = Value(chave);
    insere.paramByName("VALOR_ANTERIOR") = textoDoLog(alteracao.coluna, alteracao.antes);
    insere.paramByName("VALOR_ATUAL") = textoDoLog(alteracao.coluna, alteracao.depois);
    insere.exec();
  }
}

}  // namespace korva::parameters
