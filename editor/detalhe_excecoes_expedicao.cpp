/*
 * Describes the tendal-dispatch weight-confirmation exceptions of the record's company:
 * PARAMETRO_EXPEDICAO_TENDAL rows joined to their product's code and description. The description
 * is handed to TF_DetalheListaEscolha. Its picker lists 'CCO'-classified products that have no
 * exception for the company. Each pick becomes a row keyed by the product's SEQUENCIAL_PRODUTO,
 * looked up from the picked code. The garante callback is passed through unchanged.
 */
#include "editor/detalhe_excecoes_expedicao.h"

#include "session/server_queries.h"

namespace korva::editor {

namespace {

ListaEscolhaDefinicao excecoes(GaranteRegistro garante, bool somenteLeitura) {
  ListaEscolhaDefinicao d;
  d.nome = "F_ParametrosVendaDetalheExcecoes";
  d.classe = "TF_ParametrosVendaDetalheExcecoes";
  d.legenda = "Confirmação de Peso na Expedição de Tendal - Exceções";
  d.tabela = {
      .name = "Q_ParametrosProdutoExpedicao",
      .sql = {"SELECT T.ID_PARAMETRO_EXPEDICAO_TENDAL, T.CODIGO_EMPRESA,",
              "       T.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO",
              "  FROM KORVA_VEN.PARAMETRO_EXPEDICAO_TENDAL T", " INNER JOIN KORVA_VEN.PRODUTO P",
              "    ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO",
              " WHERE T.CODIGO_EMPRESA = :codigo_empresa", " ORDER BY P.CODIGO_PRODUTO"},
      .updateTable = "KORVA_VEN.PARAMETRO_EXPEDICAO_TENDAL",
      .keys = {"ID_PARAMETRO_EXPEDICAO_TENDAL"},
      .sequence = "KORVA_VEN.SQ_PARAMETRO_EXPEDICAO_TENDAL",
      .readOnly = {"CODIGO_PRODUTO", "DESCRICAO"}};
  d.colunas = {
      {.fieldName = "CODIGO_PRODUTO", .title = "Produto", .readOnly = true},
      {.fieldName = "DESCRICAO", .title = "Descrição", .widthChars = 50, .readOnly = true}};
  // The company is bound when the picker opens, through the dataset's empresa(), so a product
  // already excepted for this company is left out.
  d.grade = [](ChildDataset& dataset) {
    GradeEscolha grade;
    // Bone-in products of no exception of the company yet.
    grade.adiciona.sql = {"SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\"",
                          "  FROM KORVA_VEN.PRODUTO P",
                          " WHERE P.TIPO_CLASSIFICACAO = 'CCO'",
                          "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETRO_EXPEDICAO_TENDAL X",
                          "                    WHERE X.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
                          "                      AND X.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
                          " ORDER BY P.CODIGO_PRODUTO"};
    grade.adiciona.valores = [&dataset] {
      return db::BoundValues{{"CODIGO_EMPRESA", dataset.empresa()}};
    };
    // The picker's first column, the product code, is the value handed to preenche and put in
    // CODIGO_PRODUTO.
    grade.adiciona.resultField = 1;
    grade.adiciona.defaultField = 2;
    grade.adiciona.defaultOperator = 1;
    grade.adiciona.coluna = "CODIGO_PRODUTO";
    // The table stores SEQUENCIAL_PRODUTO, not the code, so the sequence is looked up from the
    // picked code. CODIGO_PRODUTO and DESCRICAO are read-only columns that come from the join.
    grade.adiciona.preenche = [](ChildDataset& linha, const Value& codigo) {
      linha.fieldByName("SEQUENCIAL_PRODUTO")
          .setValue(
              BuscaCampo("KORVA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", codigo));
    };
    grade.exclui.pergunta.clear();
    return grade;
  };
  d.garante = std::move(garante);
  d.somenteLeitura = somenteLeitura;
  return d;
}

}  // namespace

TF_ParametrosVendaDetalheExcecoes::TF_ParametrosVendaDetalheExcecoes(ui::Component* owner,
                                                                     db::Connection& conexao,
                                                                     std::function<Value()> empresa,
                                                                     GaranteRegistro garante,
                                                                     bool somenteLeitura)
    : TF_DetalheListaEscolha(owner, conexao, excecoes(std::move(garante), somenteLeitura),
                             std::move(empresa)) {}

}  // namespace korva::editor
