/*
 * Edits one freight modality row of a dataset passed in by the caller. That dataset is wrapped in
 * a data source, which becomes the form's main source and feeds the code and description edits and
 * the transport-type radio group. VerificaModalidade is static and needs no form instance: it
 * checks any dataset that has the three columns, before a post.
 */
#include "editor/detalhe_modalidade_frete.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/layout.h"

namespace korva::editor {

TF_ParametrosVendaDetalheModalidadeFrete::TF_ParametrosVendaDetalheModalidadeFrete(
    ui::Component* owner, db::Dataset& modalidades)
    : framework::TCF_DetailGridXE(owner, "F_ParametrosVendaDetalheModalidadeFrete"),
      DS_ModalidadeFrete(std::make_unique<db::DataSource>(&modalidades)) {
  setClassName("TF_ParametrosVendaDetalheModalidadeFrete");
  setCaption("Detalhes Modalidade Frete");
  setMainDataSource(DS_ModalidadeFrete.get());
  ui::FieldRow codigo(*this, "Código", "lblCodigo");
  edtCodigo = &codigo.add<ui::DBEdit>("edtCodigo", {.widthChars = 6});
  edtCodigo->setDataSource(DS_ModalidadeFrete.get());
  edtCodigo->setDataField("CODIGO_MODALIDADE_FRETE");
  ui::FieldRow descricao(*this, "Descrição", "lblDescricao");
  edtDescricao = &descricao.add<ui::DBEdit>("edtDescricao", {.widthChars = 60, .stretch = true});
  edtDescricao->setDataSource(DS_ModalidadeFrete.get());
  edtDescricao->setDataField("DESCRICAO");
  rgTipoTransporte = &ui::create<ui::DBRadioGroup>(this, "rgTipoTransporte");
  rgTipoTransporte->setCaption("Tipo Transporte");
  rgTipoTransporte->setParent(this);
  rgTipoTransporte->setColumns(3);
  // The captions map in order to the stored codes: Próprio is P, Terceiro is T and '-' is X. The
  // two lists must keep the same length and order.
  rgTipoTransporte->setItems({"Próprio", "Terceiro", "-"});
  rgTipoTransporte->setValues({"P", "T", "X"});
  rgTipoTransporte->setDataSource(DS_ModalidadeFrete.get());
  rgTipoTransporte->setDataField("TIPO_TRANSPORTE");
}

TF_ParametrosVendaDetalheModalidadeFrete::~TF_ParametrosVendaDetalheModalidadeFrete() {
  beginDestroy();
}

void TF_ParametrosVendaDetalheModalidadeFrete::FormShow(ui::Component& sender) {
  // Set before the base FormShow runs, so the focus starts on the code.
  FirstTabField = edtCodigo;
  framework::TCF_DetailGridXE::FormShow(sender);
}

void TF_ParametrosVendaDetalheModalidadeFrete::VerificaModalidade(db::Dataset& modalidade) {
  // The fields are checked in a fixed order, so only the first missing one is reported. For
  // example, with the code filled and the description blank, only kFaltaDescricao shows and the
  // transport type is never checked.
  for (const auto& [coluna, mensagem] :
       {std::pair{"CODIGO_MODALIDADE_FRETE", kFaltaCodigo}, std::pair{"DESCRICAO", kFaltaDescricao},
        std::pair{"TIPO_TRANSPORTE", kFaltaTipoTransporte}}) {
    const Value valor = modalidade.fieldByName(coluna).value();
    // Text made only of spaces counts as missing, just as null does.
    if (!valor.isNull() && !trim(valor.asText()).empty()) continue;
    ui::messageDlg(mensagem, ui::MessageIcon::Error, ui::MessageButtons::ok());
    // Abort ends the post once the user has seen the message.
    throw Abort();
  }
}

}  // namespace korva::editor
