/*
 * Edits the company's "one supplier per state" list in KORVA_VEN.PARAMETROS_FORNECEDOR_UF through
 * a read-only grid and Incluir/Excluir buttons wired by ChildGrid. Incluir opens a picker of
 * suppliers whose code and state are both unused by the company. The picker refuses an inactive
 * supplier, fills the row's UF and name from the supplier, then runs VerificaLinha. Excluir asks
 * kPerguntaExcluir first. Every query uses the editor table's connection, and the company is read
 * from the editor's current CODIGO_EMPRESA.
 */
#include "editor/detalhe_fornecedor_uf.h"

#include "editor/parametros_venda_detalhe.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// The supplier's own state and name.
std::pair<Value, Value> ufDoFornecedor(db::Connection& conexao, const Value& codigo) {
  // Returns a pair of null values when no supplier has that code.
  db::Query q(conexao);
  q.setSqlLines({"SELECT uf, razao_social FROM korva_mat.fornecedor",
                 " WHERE codigo_fornecedor = :codigo_fornecedor"});
  q.paramByName("codigo_fornecedor").setValue(codigo);
  q.open();
  if (q.isEmpty()) return {};
  return {q.fieldByName("UF").value(), q.fieldByName("RAZAO_SOCIAL").value()};
}

}  // namespace

TF_ParametrosVendaDetalheFornecedorUF::TF_ParametrosVendaDetalheFornecedorUF(
    ui::Component* owner, TF_ParametrosVendaDetalhe& editor)
    : framework::TF_Print_FormXE(owner, "F_ParametrosVendaDetalheFornecedorUF"), editor_(editor) {
  setClassName("TF_ParametrosVendaDetalheFornecedorUF");
  setCaption("Fornecedores por UF");
  db::Connection& conexao = editor.tabela().connection();

  Q_UF = std::make_unique<db::Dataset>(conexao);
  Q_UF->setSqlLines({"SELECT UF FROM korva_mat.estado", " ORDER BY UF"});
  // The company function reads the editor's current record each time it is called, so it always
  // reflects the record being edited.
  Q_FornecedorUF = std::make_unique<ChildDataset>(
      conexao,
      ChildTable{.name = "Q_FornecedorUF",
                 .sql = {"SELECT P.ID_PARAMETROS_FORNECEDOR_UF, P.CODIGO_EMPRESA, P.UF,",
                         "       P.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL",
                         "  FROM KORVA_VEN.PARAMETROS_FORNECEDOR_UF P",
                         "  LEFT JOIN KORVA_MAT.FORNECEDOR F",
                         "    ON F.CODIGO_FORNECEDOR = P.CODIGO_FORNECEDOR",
                         " WHERE P.CODIGO_EMPRESA = :codigo_empresa",
                         " ORDER BY P.ID_PARAMETROS_FORNECEDOR_UF"},
                 .updateTable = "KORVA_VEN.PARAMETROS_FORNECEDOR_UF",
                 .keys = {"ID_PARAMETROS_FORNECEDOR_UF"},
                 .sequence = "korva_ven.seq_parametros_fornecedor_uf",
                 .readOnly = {"RAZAO_SOCIAL"}},
      [&editor] { return editor.tabela().fieldByName("CODIGO_EMPRESA").value(); });
  DS_FornecedorUF = std::make_unique<db::DataSource>(Q_FornecedorUF.get());

  grdFornecedorUF = &ui::create<ui::DBGrid>(this, "grdFornecedorUF");
  grdFornecedorUF->setParent(this);
  grdFornecedorUF->setLayout({.heightLines = 12, .stretch = true});
  grdFornecedorUF->setDataSource(DS_FornecedorUF.get());
  // The grid cannot be edited, so rows change only through the two buttons.
  grdFornecedorUF->setEditing(false);
  grdFornecedorUF->setRowSelect(true);
  grdFornecedorUF->setColumns({
      {.fieldName = "UF", .title = "UF", .widthChars = 4},
      {.fieldName = "CODIGO_FORNECEDOR", .title = "Código", .widthChars = 10},
      {.fieldName = "RAZAO_SOCIAL", .title = "Razão Social", .widthChars = 50},
  });
  pnlBotoes = &ui::create<ui::Panel>(this, "pnlBotoes");
  pnlBotoes->setParent(this);
  btnIncluir = &ui::create<ui::SpeedButton>(this, "btnIncluir");
  btnIncluir->setCaption("Incluir");
  btnIncluir->setHint("Adiciona Fornecedor de UF ainda não utilizada");
  btnIncluir->setParent(pnlBotoes);
  btnExcluir = &ui::create<ui::SpeedButton>(this, "btnExcluir");
  btnExcluir->setCaption("Excluir");
  btnExcluir->setHint("Exclui Fornecedor");
  btnExcluir->setParent(pnlBotoes);

  ChildDataset& linhas = *Q_FornecedorUF;
  grade_ = std::make_unique<ChildGrid>(
      linhas, *this,
      GradeEscolha{
          .adiciona = {
              .sql =
                  {"SELECT F.CODIGO_FORNECEDOR \"Código\", F.UF, F.RAZAO_SOCIAL \"Razão Social\"",
                   "  FROM KORVA_MAT.FORNECEDOR F",
                   " INNER JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
                   " WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETROS_FORNECEDOR_UF P",
                   "                    WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                   "                      AND (P.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR",
                   "                           OR P.UF = F.UF))", " ORDER BY F.CODIGO_FORNECEDOR"},
              .valores =
                  [&linhas] {
                    return db::BoundValues{{"CODIGO_EMPRESA", linhas.empresa()}};
                  },
              .resultField = 1,
              .defaultField = 3,
              .defaultOperator = 3,
              .coluna = "CODIGO_FORNECEDOR",
              // An inactive supplier is refused before the record or a row is touched.
              .confere =
                  [](const Value& codigo) {
                    // A supplier whose ID_ENTIDADE is not active (EntidadeAtiva returns 0) is
                    // refused with kFornecedorInativo. Returning false stops the add.
                    const Value entidade = BuscaCampo("KORVA_MAT.FORNECEDOR", "ID_ENTIDADE",
                                                      "CODIGO_FORNECEDOR", {}, codigo);
                    if (EntidadeAtiva(entidade.asFloat()) != 0) return true;
                    ui::messageDlg(kFornecedorInativo, ui::MessageIcon::Error,
                                   ui::MessageButtons::ok());
                    return false;
                  },
              .preenche =
                  [](ChildDataset& d, const Value& codigo) {
                    // The row takes the supplier's own state. An unknown code leaves both fields
                    // null.
                    const auto [uf, razao] = ufDoFornecedor(d.connection(), codigo);
                    d.fieldByName("UF").setValue(uf);
                    d.fieldByName("RAZAO_SOCIAL").setValue(razao);
                  },
              .verifica = [this](ChildDataset& d) { return VerificaLinha(d); }},
          .exclui = {.pergunta = kPerguntaExcluir, .icone = ui::MessageIcon::Confirmation}},
      editor.Garante());
  grade_->botoes(*btnIncluir, *btnExcluir);

  onShow = [this](ui::Component& sender) { FormShow(sender); };
}

TF_ParametrosVendaDetalheFornecedorUF::~TF_ParametrosVendaDetalheFornecedorUF() = default;

void TF_ParametrosVendaDetalheFornecedorUF::FormShow(ui::Component&) {
  // A list of suppliers, not a report: only "&Sair" stays, alone at the left.
  B_Visualiza->setVisible(false);
  B_Imprime->setVisible(false);
  B_Envia->setVisible(false);
  Q_UF->close();
  Q_UF->open();
  // The supplier rows are reloaded on every show, so they follow the editor's current company.
  Q_FornecedorUF->reabre();
}

// Two refusals, each shown in an error box. The first is a UF already used by another row of the
// same company, where ID <> :ID keeps the row from matching itself. The second is a UF that
// differs from the supplier's own: for example, with "PR" chosen for a supplier registered in
// "SC", the message names both.
bool TF_ParametrosVendaDetalheFornecedorUF::VerificaLinha(ChildDataset& linha) {
  const Value uf = linha.fieldByName("UF").value();
  db::Query outra(linha.connection());
  outra.setSqlLines({"SELECT 1 FROM KORVA_VEN.PARAMETROS_FORNECEDOR_UF",
                     " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND UF = :UF",
                     "   AND ID_PARAMETROS_FORNECEDOR_UF <> :ID"});
  outra.paramByName("CODIGO_EMPRESA").setValue(linha.fieldByName("CODIGO_EMPRESA").value());
  outra.paramByName("UF").setValue(uf);
  outra.paramByName("ID").setValue(linha.fieldByName("ID_PARAMETROS_FORNECEDOR_UF").value());
  outra.open();
  if (!outra.isEmpty()) {
    ui::messageDlg(kUFJaUtilizada, ui::MessageIcon::Error, ui::MessageButtons::ok());
    return false;
  }
  const Value propria =
      ufDoFornecedor(linha.connection(), linha.fieldByName("CODIGO_FORNECEDOR").value()).first;
  if (propria != uf) {
    ui::messageDlg("UF escolhida " + uf.asText() + " é diferente da UF " + propria.asText() +
                       " do Fornecedor! Por Favor Verifique!",
                   ui::MessageIcon::Error, ui::MessageButtons::ok());
    return false;
  }
  return true;
}

}  // namespace korva::editor
