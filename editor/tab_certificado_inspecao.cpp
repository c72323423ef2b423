/*
 * Builds the sanitary inspection certificate tab in two groups. The first holds edits and check
 * boxes bound to the editor's record for the print settings. The second holds a read-only grid
 * over the editor's certificate child query, whose rows change only through a DetailDialogGrid.
 * Three speed buttons call that helper. The grid's double click and the popup menu's entries go
 * through those same buttons. Every control is created owned by the editor and parented inside
 * this tab.
 */
#include "editor/tab_certificado_inspecao.h"

#include "editor/detalhe_certificado_inspecao.h"
#include "editor/parametros_venda_detalhe.h"
#include "platform/core/errors.h"
#include "platform/ui/layout.h"

namespace korva::editor {

TabCertificadoInspecao::TabCertificadoInspecao(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet10", "Certificado Inspeção Sanitária") {
  grbParametrosImpressao = &ui::create<ui::GroupBox>(&editor, "grbParametrosImpressao");
  grbParametrosImpressao->setCaption("Parâmetros de Impressão");
  grbParametrosImpressao->setParent(this);
  // Each edit gets its own field row with the given caption and label name. It is bound to the
  // record's column, and its width is counted in characters.
  auto edit = [&](const char* caption, const char* label, const char* name, const char* column,
                  int width) {
    ui::FieldRow row(*grbParametrosImpressao, caption, label);
    auto& control = row.add<ui::DBEdit>(name, {.widthChars = width});
    control.setDataSource(&registro());
    control.setDataField(column);
    return &control;
  };
  edtSerieCertificado = edit("Série Certificado", "lblSerieCertificado", "edtSerieCertificado",
                             "SERIE_CERTIFICADO", 6);
  edtGrausCertificado =
      edit("Graus", "lblGrausCertificado", "edtGrausCertificado", "GRAUS_CERTIFICADO", 12);
  edtViasCertificado =
      edit("Nº de Vias", "lblViasCertificado", "edtViasCertificado", "VIAS_CERTIFICADO", 4);
  // Unlike the edits, the boxes are parented straight to the group with no field row, so their
  // caption is the box's own text.
  auto caixa = [&](const char* caption, const char* name, const char* column) {
    auto& box = ui::create<ui::DBCheckBox>(&editor, name);
    box.setCaption(caption);
    box.setParent(grbParametrosImpressao);
    box.setDataSource(&registro());
    box.setDataField(column);
    // The column holds the texts "1" and "0". A value that is neither of these matches neither
    // state of the box.
    box.setValueChecked("1");
    box.setValueUnchecked("0");
    return &box;
  };
  chkInformarNumeroSif =
      caixa("Informar número SIF", "chkInformarNumeroSif", "INFORMAR_NUMERO_SIF");
  chkDataProducaoValidadeConservacao =
      caixa("Imprimir Data Produção / Validade Separada por Tipo de Conservação",
            "chkDataProducaoValidadeConservacao", "IMP_DT_PROD_VAL_TP_CONSERVACAO");

  grbObservacoes = &ui::create<ui::GroupBox>(&editor, "grbObservacoes");
  grbObservacoes->setCaption("Observações");
  grbObservacoes->setParent(this);
  // Only this group stretches, so the notes grid takes the spare height of the tab.
  grbObservacoes->setLayout({.stretch = true});
  // The data source is owned by this tab and wraps the same query that the detail dialog helper
  // edits, so the grid shows the helper's changes.
  DS_Certificado_Inspecao = std::make_unique<db::DataSource>(editor.Q_Certificado_Inspecao.get());
  DBGrid3 = &ui::create<ui::DBGrid>(&editor, "DBGrid3");
  DBGrid3->setParent(grbObservacoes);
  DBGrid3->setDataSource(DS_Certificado_Inspecao.get());
  // Read-only: the grid edits nothing in place. Every add, change or delete goes through the
  // detail dialog.
  DBGrid3->setReadOnly(true);
  DBGrid3->setColumns({
      {.fieldName = "ID_PARAMETROS_OBS_CERTIFICADO",
       .title = "Código",
       .widthChars = 8,
       .titleAlignment = ui::TextAlignment::Center},
      {.fieldName = "OBSERVACAO_GERAL",
       .title = "Observação Geral",
       .widthChars = 40,
       .titleAlignment = ui::TextAlignment::Center},
      {.fieldName = "OBSERVACAO_CORPO",
       .title = "Observação Corpo",
       .widthChars = 40,
       .titleAlignment = ui::TextAlignment::Center},
  });
  auto botao = [&](const char* name, const char* caption, bool sameLine) {
    auto& button = ui::create<ui::SpeedButton>(&editor, name);
    button.setCaption(caption);
    button.setParent(grbObservacoes);
    // The first button starts a new line and the other two sit beside it, in the order they are
    // made.
    button.setLayout({.sameLine = sameLine});
    return &button;
  };
  b_AdicionaObs = botao("b_AdicionaObs", "Adiciona", false);
  b_ModificaObs = botao("b_ModificaObs", "Modifica", true);
  b_ExcluiObs = botao("b_ExcluiObs", "Exclui", true);

  // Made after the buttons but before their handlers are set. Each handler only forwards to this
  // helper, so it must exist before the first click.
  observacoes_ = std::make_unique<DetailDialogGrid>(
      *editor.Q_Certificado_Inspecao, *editor.F_ParametrosVendaDetalheCertificadoInspecao,
      editor.Garante());
  b_AdicionaObs->onClick = [this](ui::Component& sender) { b_AdicionaObsClick(sender); };
  b_ModificaObs->onClick = [this](ui::Component& sender) { b_ModificaObsClick(sender); };
  b_ExcluiObs->onClick = [this](ui::Component& sender) { b_ExcluiObsClick(sender); };
  DBGrid3->onDblClick = [this](ui::Component& sender) { DBGrid3DblClick(sender); };
  DBGrid3->onTitleClick = [this](ui::Component& sender, const ui::GridColumn& column) {
    DBGrid3TitleClick(sender, column);
  };

  pmObservacoes = &ui::create<ui::PopupMenu>(&editor, "pmObservacoes");
  auto entrada = [&](const char* name, const char* caption, const char* atalho,
                     ui::SpeedButton& button) {
    auto& item = ui::create<ui::MenuItem>(&editor, name);
    item.setCaption(caption);
    // A shortcut text the platform cannot parse throws while the tab is built. A bad entry in the
    // calls below stops construction instead of leaving a menu item with no key.
    const auto shortCut = ui::parseShortCut(atalho);
    if (!shortCut) throw Error(std::string("Tecla de atalho desconhecida: ") + atalho);
    item.setShortCut(*shortCut);
    pmObservacoes->add(item);
    // The entry acts through its button, so it follows the button's state.
    AtalhoDoBotao(item, button, [&button] { button.click(); });
    return &item;
  };
  // Ins adds, Enter modifies and Ctrl+Del deletes. Each entry is tied to the button of the same
  // action.
  MenuItem1 = entrada("MenuItem1", "Ad&iciona", "Ins", *b_AdicionaObs);
  MenuItem2 = entrada("MenuItem2", "Modi&fica", "Enter", *b_ModificaObs);
  MenuItem3 = entrada("MenuItem3", "Excl&ui", "Ctrl+Del", *b_ExcluiObs);
  DBGrid3->setPopupMenu(pmObservacoes);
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

void TabCertificadoInspecao::DBGrid3DblClick(ui::Component&) {
  // A double click takes the same path as the Modifica button and its menu entry: the button's
  // click, not a direct call to the helper.
  b_ModificaObs->click();
}

void TabCertificadoInspecao::DBGrid3TitleClick(ui::Component& sender,
                                               const ui::GridColumn& column) {
  // Title clicks go to the editor's shared handler, which receives this grid and the clicked
  // column.
  editor().CliqueTitulo(sender, column);
}

}  // namespace korva::editor
