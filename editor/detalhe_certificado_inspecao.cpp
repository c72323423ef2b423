/*
 * Builds the detail form for one certificate note. A data source over the caller's notes dataset
 * feeds a bold navy code text and two five-line stretching memos for the general and body
 * observations. Each memo has a label that focuses it. On show, the general memo becomes the first
 * tab field before the base show runs.
 */
#include "editor/detalhe_certificado_inspecao.h"

#include "platform/ui/layout.h"

namespace korva::editor {

TF_ParametrosVendaDetalheCertificadoInspecao::TF_ParametrosVendaDetalheCertificadoInspecao(
    ui::Component* owner, db::Dataset& notas)
    : framework::TCF_DetailGridXE(owner, "F_ParametrosVendaDetalheCertificadoInspecao"),
      DS_Certificado_Inspecao(std::make_unique<db::DataSource>(&notas)) {
  setClassName("TF_ParametrosVendaDetalheCertificadoInspecao");
  setCaption("Detalhes Observação Certificado Inspeção Sanitária");
  // Scripts name the note's memos by column (@OBSERVACAO_GERAL).
  setMainDataSource(DS_Certificado_Inspecao.get());

  ui::FieldRow codigo(*this, "Código", "Label1");
  DBText1 = &codigo.add<ui::DBText>("DBText1", {.widthChars = 10});
  DBText1->setFontColor(ui::Color::Navy);
  DBText1->setFontBold(true);
  DBText1->setDataSource(DS_Certificado_Inspecao.get());
  DBText1->setDataField("ID_PARAMETROS_OBS_CERTIFICADO");
  // Creates a captioned label and a bound memo, both parented to the form. It returns the memo so
  // the caller can store it in its member.
  auto memo = [this](const char* caption, const char* label, const char* name, const char* column) {
    auto& text = ui::create<ui::Label>(this, label);
    text.setCaption(caption);
    text.setParent(this);
    auto& control = ui::create<ui::DBMemo>(this, name);
    control.setParent(this);
    control.setLayout({.heightLines = 5, .stretch = true});
    control.setDataSource(DS_Certificado_Inspecao.get());
    control.setDataField(column);
    text.setFocusControl(&control);
    return &control;
  };
  DBMemo1 = memo("Observação Geral", "Label2", "DBMemo1", "OBSERVACAO_GERAL");
  DBMemo2 = memo("Observação Corpo", "Label3", "DBMemo2", "OBSERVACAO_CORPO");
}

TF_ParametrosVendaDetalheCertificadoInspecao::~TF_ParametrosVendaDetalheCertificadoInspecao() {
  // This runs in the destructor body, before the data source member is destroyed, so the source
  // still exists while teardown begins.
  beginDestroy();
}

void TF_ParametrosVendaDetalheCertificadoInspecao::FormShow(ui::Component& sender) {
  // This is set before the base show runs, so the base finds the first field already chosen.
  FirstTabField = DBMemo1;
  framework::TCF_DetailGridXE::FormShow(sender);
}

}  // namespace korva::editor
