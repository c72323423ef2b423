#include "editor/tab_certificado_inspecao.h"

#include "editor/detalhe_certificado_inspecao.h"
#include "editor/parametros_venda_detalhe.h"

namespace korva::editor {

TabCertificadoInspecao::TabCertificadoInspecao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet10", "Certificado Inspeção Sanitária") {
  grbObservacoes = &ui::create<ui::GroupBox>(&editor, "grbObservacoes");
  grbObservacoes->setCaption("Observações");
  grbObservacoes->setParent(this);
  DS_Certificado_Inspecao = std::make_unique<db::DataSource>(editor.Q_Certificado_Inspecao.get());
  grdObservacoes = &ui::create<ui::DBGrid>(&editor, "grdObservacoes");
  grdObservacoes->setParent(grbObservacoes);
  grdObservacoes->setDataSource(DS_Certificado_Inspecao.get());
  grdObservacoes->setReadOnly(true);
  grdObservacoes->setColumns({
      {.fieldName = "ID_PARAMETROS_OBS_CERTIFICADO", .title = "Código", .widthChars = 8},
      {.fieldName = "OBSERVACAO_GERAL", .title = "Observação Geral", .widthChars = 40},
      {.fieldName = "OBSERVACAO_CORPO", .title = "Observação Corpo", .widthChars = 40},
  });
  auto botao = [&](const char* name, const char* caption, bool sameLine) {
    auto& button = ui::create<ui::SpeedButton>(&editor, name);
    button.setCaption(caption);
    button.setParent(grbObservacoes);
    button.setLayout({.sameLine = sameLine});
    return &button;
  };
  b_AdicionaObs = botao("b_AdicionaObs", "Adiciona", false);
  b_ModificaObs = botao("b_ModificaObs", "Modifica", true);
  b_ExcluiObs = botao("b_ExcluiObs", "Exclui", true);

  observacoes_ = std::make_unique<DetailDialogGrid>(
      *editor.Q_Certificado_Inspecao, *editor.F_ParametrosVendaDetalheCertificadoInspecao,
      editor.Garante());
  b_AdicionaObs->onClick = [this](ui::Component& sender) { b_AdicionaObsClick(sender); };
  b_ModificaObs->onClick = [this](ui::Component& sender) { b_ModificaObsClick(sender); };
  b_ExcluiObs->onClick = [this](ui::Component& sender) { b_ExcluiObsClick(sender); };
  grdObservacoes->onDblClick = [this](ui::Component& sender) { b_ModificaObsClick(sender); };
}

TabCertificadoInspecao::~TabCertificadoInspecao() = default;

void TabCertificadoInspecao::b_AdicionaObsClick(ui::Component&) {
  observacoes_->Adiciona();
}

void TabCertificadoInspecao::b_ModificaObsClick(ui::Component&) {
  observacoes_->Modifica();
}

void TabCertificadoInspecao::b_ExcluiObsClick(ui::Component&) {
  observacoes_->Exclui();
}

}  // namespace korva::editor
