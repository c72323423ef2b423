#include "editor/tab_credito_cobranca.h"

#include <algorithm>
#include <cctype>

#include "editor/parametros_venda_detalhe.h"
#include "platform/db/dataset.h"
#include "platform/ui/layout.h"

namespace korva::editor {

TabCreditoCobranca::TabCreditoCobranca(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet9", "Crédito e Cobrança") {
  pgCreditoCobranca = &ui::create<ui::PageControl>(&editor, "pgCreditoCobranca");
  pgCreditoCobranca->setParent(this);
  pgCreditoCobranca->setAlign(ui::Align::Client);
  auto pagina = [&](const char* name, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, name);
    page.setCaption(caption);
    page.setParent(pgCreditoCobranca);
    return &page;
  };
  tbsBloqueioDesbloqueio = pagina("tbsBloqueioDesbloqueio", "Bloqueio / Desbloqueio Cliente");
  tbsMaiorAcumulo = pagina("tbsMaiorAcumulo", "Maior Acúmulo (CISP) / Maior Exposição Cliente");

  grbMaiorAcumulo = &ui::create<ui::GroupBox>(&editor, "grbMaiorAcumulo");
  grbMaiorAcumulo->setParent(tbsMaiorAcumulo);
  chkAtivarAcumulo = &ui::create<ui::DBCheckBox>(&editor, "chkAtivarAcumulo");
  chkAtivarAcumulo->setCaption("Ativar Processamento do Maior Acúmulo (CISP)");
  chkAtivarAcumulo->setParent(grbMaiorAcumulo);
  chkAtivarAcumulo->setDataSource(&registro());
  chkAtivarAcumulo->setDataField("PROCESSA_MAIOR_ACUMULO");

  btn_Empresas = &ui::create<ui::Button>(&editor, "btn_Empresas");
  btn_Empresas->setCaption("Empresas");
  btn_Empresas->setHint("Incluir Empresas que participam do Crédito/Cobrança");
  btn_Empresas->setParent(grbMaiorAcumulo);
  btn_Reprocessar = &ui::create<ui::Button>(&editor, "btn_Reprocessar");
  btn_Reprocessar->setCaption("Reprocessar");
  btn_Reprocessar->setHint("Reprocessar Maior Acúmulo");
  btn_Reprocessar->setParent(grbMaiorAcumulo);
  btn_Reprocessar->setLayout({.sameLine = true});

  horaMaiorAcumulo_ =
      std::make_unique<HourField>(*grbMaiorAcumulo, registro(),
                                  HourFieldDefinition{.caption = "Horário Execução",
                                                      .labelName = "lblHrExec",
                                                      .editName = "edtHrExec",
                                                      .textColumn = "DESC_HR_EXECUCAO_MAC",
                                                      .hourColumn = "HR_EXECUCAO_MAIOR_ACUMULO"});
  lblHrExec = &horaMaiorAcumulo_->label;
  edtHrExec = &horaMaiorAcumulo_->edit;

  maiorAcumulo_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {btn_Empresas, btn_Reprocessar, edtHrExec}});
  maiorAcumulo_->follow(*chkAtivarAcumulo);
  // Both write: the participation flags of the companies, the reprocessed accumulation.
  editor.portao().registraEscrita(*btn_Empresas);
  editor.portao().registraEscrita(*btn_Reprocessar);
  maiorAcumulo_->apply(false);  // until the record says otherwise
}

TabCreditoCobranca::~TabCreditoCobranca() = default;

void TabCreditoCobranca::SelecionaBloqueioDesbloqueio() {
  pgCreditoCobranca->setActivePage(tbsBloqueioDesbloqueio);
}

void TabCreditoCobranca::MarcaMaiorAcumulo() {
  const db::Field* field = registro().dataset()->findField("PROCESSA_MAIOR_ACUMULO");
  const bool on = field && field->value() == Value(1);
  chkAtivarAcumulo->setChecked(on);
  // Setting a box to the state it had runs no click: the rule is applied either way.
  maiorAcumulo_->apply(on);
}

bool TabCreditoCobranca::FaltaHoraMaiorAcumulo() const {
  if (!chkAtivarAcumulo->checked()) return false;
  const std::string& texto = edtHrExec->text();
  return std::none_of(texto.begin(), texto.end(),
                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace korva::editor
