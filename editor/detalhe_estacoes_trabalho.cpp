/*
 * Describes the list of expedition workstations of the record's company that have a permission
 * flag (boxes or bone-in meat) set to 1. The description is handed to TF_DetalheListaEscolha,
 * which runs it against the child table. The chosen permission column is built into both SELECTs.
 * The "add" picker lists the company's scale stations that lack such a row. A picked station
 * becomes a new row with only that kind's flag set.
 */
#include "editor/detalhe_estacoes_trabalho.h"

namespace korva::editor {

// The name returned here is spliced into SQL text, so it must be a column of
// KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO.
const char* ColunaPermissaoEstacao(bool caixaria) {
  return caixaria ? "PERMITE_CAIXARIA" : "PERMITE_CARNE_COM_OSSO";
}

namespace {

ListaEscolhaDefinicao estacoes(bool caixaria, bool somenteLeitura) {
  // One of two fixed column names, never outside input.
  const std::string permite = ColunaPermissaoEstacao(caixaria);
  ListaEscolhaDefinicao d;
  d.nome = "F_ParametrosVendaDetalheEstacoesTrabalhoExpedicao";
  d.classe = "TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao";
  d.legenda = caixaria ? "Estações de Trabalho Permitidas - Caixaria"
                       : "Estações de Trabalho Permitidas - Carne com Osso";
  d.tabela = {
      .name = "Q_ParametrosEstacao",
      .sql = {"SELECT E.ID_PARAMETRO_ESTACAO_EXPEDICAO, E.ID_PARAMETRO_BALANCA,",
              "       E.CODIGO_EMPRESA, E.PERMITE_CARNE_COM_OSSO, E.PERMITE_CAIXARIA,",
              "       B.ESTACAO, B.NOME_ALIAS", "  FROM KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO E",
              " INNER JOIN KORVA_PCP.PARAMETRO_BALANCA B",
              "    ON B.ID_PARAMETRO_BALANCA = E.ID_PARAMETRO_BALANCA",
              " WHERE E.CODIGO_EMPRESA = :codigo_empresa", "   AND E." + permite + " = 1",
              " ORDER BY B.ESTACAO"},
      .updateTable = "KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO",
      .keys = {"ID_PARAMETRO_ESTACAO_EXPEDICAO"},
      .sequence = "KORVA_VEN.SQ_PARAMETRO_ESTACAO_EXPEDICAO",
      .readOnly = {"ESTACAO", "NOME_ALIAS"}};
  d.colunas = {
      {.fieldName = "ESTACAO", .title = "Nome Computador", .widthChars = 25, .readOnly = true},
      {.fieldName = "NOME_ALIAS",
       .title = "Estação de Trabalho",
       .widthChars = 30,
       .readOnly = true}};
  // valores captures the dataset by reference, so the company is read each time the picker opens
  // rather than when the list is built.
  d.grade = [permite](ChildDataset& dataset) {
    GradeEscolha grade;
    // The company's stations without a permitted row of this kind.
    grade.adiciona.sql = {
        "SELECT B.ESTACAO \"Nome Computador\", B.NOME_ALIAS \"Estação de Trabalho\",",
        "       B.ID_PARAMETRO_BALANCA \"Id\"",
        "  FROM KORVA_PCP.PARAMETRO_BALANCA B",
        " WHERE B.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO X",
        "                    WHERE X.ID_PARAMETRO_BALANCA = B.ID_PARAMETRO_BALANCA",
        "                      AND X.CODIGO_EMPRESA = B.CODIGO_EMPRESA",
        "                      AND X." + permite + " = 1)",
        " ORDER BY B.NOME_ALIAS"};
    grade.adiciona.valores = [&dataset] {
      return db::BoundValues{{"CODIGO_EMPRESA", dataset.empresa()}};
    };
    // Column 3 of the picker is "Id" (ID_PARAMETRO_BALANCA), and it is stored in the column named
    // below. Column 2, "Estação de Trabalho", is the default field.
    grade.adiciona.resultField = 3;
    grade.adiciona.defaultField = 2;
    grade.adiciona.defaultOperator = 1;
    grade.adiciona.coluna = "ID_PARAMETRO_BALANCA";
    // Both flags are zeroed before the chosen one is set, so each new row permits exactly one
    // kind. A station that already has a row of the other kind still appears in the picker and
    // gets a second row.
    grade.adiciona.preenche = [permite](ChildDataset& linha, const Value&) {
      linha.fieldByName("PERMITE_CAIXARIA").setValue(Value(0));
      linha.fieldByName("PERMITE_CARNE_COM_OSSO").setValue(Value(0));
      linha.fieldByName(permite).setValue(Value(1));
    };
    grade.exclui.pergunta.clear();
    return grade;
  };
  d.somenteLeitura = somenteLeitura;
  return d;
}

}  // namespace

// v_caixaria records the kind as 1 or 0 for code that reads it from the form.
TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao::
    TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao(ui::Component* owner,
                                                       db::Connection& conexao, bool caixaria,
                                                       std::function<Value()> empresa,
                                                       bool somenteLeitura)
    : TF_DetalheListaEscolha(owner, conexao, estacoes(caixaria, somenteLeitura),
                             std::move(empresa)),
      v_caixaria(caixaria ? 1 : 0) {}

}  // namespace korva::editor
