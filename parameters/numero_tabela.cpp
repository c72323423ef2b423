/*
 * Checks the price tables for repeated numbers and warns the user. TabelasNumeroRepetido lists
 * each table whose number occurs more than once, either across all companies or within one
 * company. MensagemNumeroTabela turns that list into the warning text.
 * ExisteInconsistenciaNumeroTabela runs both, shows the warning box, and returns whether any
 * repeat was found.
 */
#include "parameters/numero_tabela.h"

#include "platform/db/query.h"
#include "platform/ui/application.h"

namespace korva::parameters {

std::vector<std::string> TabelasNumeroRepetido(db::Connection& connection, bool filtraEmpresa,
                                               const Value& empresa) {
  // The window count gives each row the number of rows sharing its table number within the
  // filtered set. Example: two tables numbered 5 both get QUANTIDADE 2, and both are listed.
  db::Query query(connection);
  // Filtered: only the company's own tables are counted.
  query.setSqlLines(
      {"SELECT T.NUMERO_TABELA || ' - ' || T.DESCRICAO TABELA",
       "  FROM (SELECT P.NUMERO_TABELA, P.DESCRICAO, P.CODIGO_EMPRESA,",
       "               P.SEQUENCIAL_TABELA_PRECO,",
       "               COUNT(*) OVER (PARTITION BY P.NUMERO_TABELA) QUANTIDADE",
       "          FROM korva_ven.tabela_preco P",
       filtraEmpresa ? "         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA) T" : "       ) T",
       " WHERE T.QUANTIDADE > 1",
       " ORDER BY T.NUMERO_TABELA, T.CODIGO_EMPRESA, T.SEQUENCIAL_TABELA_PRECO"});
  if (filtraEmpresa) {
    // A Null company is bound as 0.
    query.paramByName("CODIGO_EMPRESA").setAsFloat(empresa.isNull() ? 0 : empresa.asFloat());
  }
  query.open();
  std::vector<std::string> tabelas;
  for (; !query.eof(); query.next()) tabelas.push_back(query.fieldByName("TABELA").asText());
  return tabelas;
}

std::string MensagemNumeroTabela(const std::vector<std::string>& tabelas, bool filtraEmpresa) {
  std::string texto = "As Tabelas à seguir estão com número idênticos:";
  // '\r' separates the lines, putting each table on its own line after an arrow.
  for (const std::string& tabela : tabelas) texto += "\r-> " + tabela;
  texto += "\r\r";
  texto += filtraEmpresa
               ? "Você não pode ter \"Tabelas de Preço\" com mesmo número na mesma Empresa "
                 "marcando a opção \"Filtrar Tabela de Preço por Empresa\"."
               : "Você não pode ter \"Tabelas de Preço\" com mesmo número desmarcando a opção "
                 "\"Filtrar Tabela de Preço por Empresa\".";
  return texto;
}

bool ExisteInconsistenciaNumeroTabela(db::Connection& connection, bool filtraEmpresa,
                                      const Value& empresa) {
  const std::vector<std::string> tabelas =
      TabelasNumeroRepetido(connection, filtraEmpresa, empresa);
  // With no repeats, no box is shown and false is returned.
  if (tabelas.empty()) return false;
  ui::messageBox(MensagemNumeroTabela(tabelas, filtraEmpresa), kTituloNumeroTabela,
                 ui::MessageIcon::Warning, ui::MessageButtons::ok());
  return true;
}

}  // namespace korva::parameters
