/*
 * Builds a read-only dialog that lists the past values of the DANFE additional-data parameter of
 * one company, taken from the parameter log, and lets the user pick one. Reabre must run before
 * the dialog is shown: it clears the last choice and reopens the query for the given company. A
 * double click or the save button copies the selected row's VALOR_ATUAL into escolhida_ and closes
 * with OK. The caller then reads the choice through VersaoEscolhida.
 */
#include "editor/detalhe_historico_dados_adicionais.h"

namespace korva::editor {

TF_ParametrosVendaDetalheHistoricoDadosAdicionais::
    TF_ParametrosVendaDetalheHistoricoDadosAdicionais(ui::Component* owner,
                                                      db::Connection& connection)
    : framework::TCF_DetailGridXE(owner, "F_ParametrosVendaDetalheHistoricoDadosAdicionais"),
      Q_Historico(std::make_unique<db::Dataset>(connection)) {
  setClassName("TF_ParametrosVendaDetalheHistoricoDadosAdicionais");
  setCaption("Detalhe Vendas  Histórico Dados Adicionais");
  // The log key is built in SQL as 'CODIGO_EMPRESA: ' joined to the parameter, so company 7 must
  // arrive as the text '7' to match 'CODIGO_EMPRESA: 7'. The newest change comes first, and the
  // log id breaks ties between equal timestamps.
  Q_Historico->setSqlLines({"SELECT USUARIO, DATA_ALTERACAO, VALOR_ATUAL",
                            "  FROM KORVA.PARAMETRO_LOG",
                            " WHERE NOME_TABELA = 'KORVA_VEN.PARAMETROS'",
                            "   AND NOME_CAMPO = 'DADOS_ADICIONAIS_DANFE'",
                            "   AND CHAVE_TABELA = 'CODIGO_EMPRESA: ' || :EMPRESA",
                            " ORDER BY DATA_ALTERACAO DESC, ID_PARAMETRO_LOG DESC"});
  DS_Historico = std::make_unique<db::DataSource>(Q_Historico.get());
  grdHistorico = &ui::create<ui::DBGrid>(this, "grdHistorico");
  grdHistorico->setParent(this);
  grdHistorico->setLayout({.heightLines = 14, .stretch = true});
  grdHistorico->setDataSource(DS_Historico.get());
  grdHistorico->setReadOnly(true);
  grdHistorico->setRowSelect(true);
  grdHistorico->setColumns(
      {{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 16},
       {.fieldName = "DATA_ALTERACAO", .title = "Data Alteração", .widthChars = 18},
       {.fieldName = "VALOR_ATUAL", .title = "Versão Anterior", .widthChars = 80}});
  // A double click takes the row under the cursor, just as the save button does.
  grdHistorico->onDblClick = [this](ui::Component& sender) { B_GravaClick(sender); };
  // This dialog makes no new records, and the save button becomes the take-this-version action.
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  B_Grava->setCaption("&Retornar Observação para o Valor Selecionado");
  B_Grava->setHint("&Retornar Observação para o Valor Selecionado");
}

TF_ParametrosVendaDetalheHistoricoDadosAdicionais::
    ~TF_ParametrosVendaDetalheHistoricoDadosAdicionais() {
  beginDestroy();
}

void TF_ParametrosVendaDetalheHistoricoDadosAdicionais::Reabre(const Value& empresa) {
  // Cleared first, so a dialog reopened and then left without a choice reports none.
  escolhida_.reset();
  Q_Historico->close();
  // The company as a whole number, as the key text holds it.
  Q_Historico->paramByName("EMPRESA").setValue(
      empresa.isNull() ? Value() : Value(std::to_string(empresa.asInteger())));
  Q_Historico->open();
}

void TF_ParametrosVendaDetalheHistoricoDadosAdicionais::FormShow(ui::Component& sender) {
  // Set before the base FormShow runs, so the focus starts on the list.
  FirstTabField = grdHistorico;
  framework::TCF_DetailGridXE::FormShow(sender);
}

void TF_ParametrosVendaDetalheHistoricoDadosAdicionais::B_GravaClick(ui::Component&) {
  // When the list is closed or empty, nothing is taken and the dialog stays open, so escolhida_
  // keeps its reset value.
  if (!Q_Historico->active() || Q_Historico->isEmpty()) return;
  escolhida_ = Q_Historico->fieldByName("VALOR_ATUAL").asText();
  // The OK result tells the caller that a version was chosen.
  setModalResult(ui::ModalResult::OK);
}

}  // namespace korva::editor
