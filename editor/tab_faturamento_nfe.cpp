// The invoicing tab's electronic-invoice sub-tab: the emission settings ("Geral"), the
// contingency authorisations typed in their grid and the third parties allowed to download the
// company's XML files. Both lists are written at once.

#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_faturamento.h"
#include "editor/write_point.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Builds the electronic-invoice page of the invoicing tab. It holds three sheets: emission
// settings bound to the editor's record, a grid of contingency authorisations over the editor's
// Q_NFE_Contingencia, and a grid of entities allowed to download XML over
// Q_Autorizacao_Download_XML. criaNotaFiscalEletronica creates every control and both
// DependentControls, so it must run before VerificaTipoNF, HabilitaGrupoNFe,
// BloqueiaAmbienteEmissor or any click handler, all of which dereference them. Contingency rows
// are edited in the grid itself: the add button appends or posts, beforePost validates the row and
// computes QUANTIDADE, and the delete button runs its own DELETE inside a transaction and then
// reopens the dataset. The XML grid leaves adding and deleting to a ChildGrid fed by a pick query,
// and both grids share the delete question.
constexpr const char* kPerguntaExcluirRegistro = "Deseja excluir o registro?";

// Creates a data-aware checkbox with janela as owner, places it on pai and binds it to coluna of
// fonte. The reference is returned so the caller can keep it in its pointer member.
ui::DBCheckBox& caixaNFe(ui::Component& janela, ui::Control& pai, db::DataSource& fonte,
                         const char* nome, const char* legenda, const char* coluna) {
  auto& box = ui::create<ui::DBCheckBox>(&janela, nome);
  box.setCaption(legenda);
  box.setParent(&pai);
  box.setDataSource(&fonte);
  box.setDataField(coluna);
  return box;
}

// Puts a caption and one bound edit, largura characters wide, in a row on pai. The edit is
// returned so callers can tune it further, as edtPortaNFe does with setMaxLength.
ui::DBEdit& textoNFe(ui::Control& pai, db::DataSource& fonte, const char* nome, const char* legenda,
                     const char* coluna, int largura) {
  ui::FieldRow row(pai, legenda);
  auto& edit = row.add<ui::DBEdit>(nome, {.widthChars = largura});
  edit.setDataSource(&fonte);
  edit.setDataField(coluna);
  return edit;
}

// Builds a two-column radio group in which itens are shown and valores are stored, matched by
// position. So "1 - Produção" writes "1" to coluna, and both vectors must list the same number of
// entries in the same order.
ui::DBRadioGroup& opcoesNFe(ui::Component& janela, ui::Control& pai, db::DataSource& fonte,
                            const char* nome, const char* legenda, const char* coluna,
                            std::vector<std::string> itens, std::vector<std::string> valores) {
  auto& grupo = ui::create<ui::DBRadioGroup>(&janela, nome);
  grupo.setCaption(legenda);
  grupo.setParent(&pai);
  grupo.setColumns(2);
  grupo.setItems(std::move(itens));
  grupo.setValues(std::move(valores));
  grupo.setDataSource(&fonte);
  grupo.setDataField(coluna);
  return grupo;
}

// A field counts as empty when it is null or only whitespace. So a value of "  " fails the
// required-field check in the contingency beforePost just like a null.
bool vazio(const db::Field& campo) {
  return campo.isNull() || trim(campo.asText()).empty();
}

}  // namespace

// ---- "Geral" --------------------------------------------------------------------------------

void TabFaturamento::criaNotaFiscalEletronica() {
  TF_ParametrosVendaDetalhe& janela = editor();
  // The page control fills the NF-e sheet of the invoicing tab, and the three sheets below become
  // its pages.
  pgcNotaFiscalEletronica = &ui::create<ui::PageControl>(&janela, "pgcNotaFiscalEletronica");
  pgcNotaFiscalEletronica->setParent(tbsNotaFiscalEletronica);
  pgcNotaFiscalEletronica->setLayout({.stretch = true});
  // Each call creates one named sheet on pgcNotaFiscalEletronica and returns a pointer, which the
  // next lines store in the tab's sheet members.
  auto pagina = [&](const char* nome, const char* legenda) {
    auto& page = ui::create<ui::TabSheet>(&janela, nome);
    page.setCaption(legenda);
    page.setParent(pgcNotaFiscalEletronica);
    return &page;
  };
  tbsNFeGeral = pagina("tbsNFeGeral", "Geral");
  tbsNFeContingencia = pagina("tbsNFeContingencia", "Autorização Pedido Contingência");
  tbsNFeDownloadXML = pagina("tbsNFeDownloadXML", "Autorização Download XML");

  // This is the master UTILIZA_NFE switch. It and DBCheckBox12 are followed at the nfe_ link, and
  // VerificaTipoNF and HabilitaGrupoNFe both read its checked state.
  DBCheckBox47 = &caixaNFe(janela, *tbsNFeGeral, registro(), "DBCheckBox47",
                           "Nota Fiscal Eletrônica", "UTILIZA_NFE");
  GroupBox17 = &ui::create<ui::GroupBox>(&janela, "GroupBox17");
  GroupBox17->setParent(tbsNFeGeral);
  edtVersaoXmlNFe =
      &textoNFe(*GroupBox17, registro(), "edtVersaoXmlNFe", "Versão XML", "VERSAO_XML_NFE", 8);
  edtVersaoProcessoNFe = &textoNFe(*GroupBox17, registro(), "edtVersaoProcessoNFe", "Versão proc.",
                                   "VERSAO_PROCESSO_EMISSAO_NFE", 20);
  // FolderField builds its own edit and button under the given names on GroupBox17. The unique_ptr
  // member keeps it for the life of the tab.
  DestinoNFe = std::make_unique<FolderField>(*GroupBox17, registro(),
                                             FolderFieldDefinition{.caption = "Destino",
                                                                   .column = "PASTA_DESTINO_NFE",
                                                                   .editName = "DBEdit69",
                                                                   .buttonName = "SpeedButton35"});
  // The IP is entered through a CheckedTextField of the Address kind instead of a plain bound
  // edit.
  IpNFe = std::make_unique<CheckedTextField>(
      *GroupBox17, registro(),
      CheckedTextDefinition{
          .caption = "IP", .column = "IP_NFE", .kind = TextKind::Address, .editName = "edtIpNFe"});
  edtPortaNFe = &textoNFe(*GroupBox17, registro(), "edtPortaNFe", "Porta", "PORTA_NFE", 6);
  // Input is capped at 6 characters, the same as the width given to the edit.
  edtPortaNFe->setMaxLength(6);
  DBCheckBox12 = &caixaNFe(janela, *GroupBox17, registro(), "DBCheckBox12",
                           "Não enviar grupo Transporte nas operações Intermunicipais",
                           "NAO_ENVIAR_TRANSP_OP_INTERMUN");
  chkPermiteContingenciaFSDA =
      &caixaNFe(janela, *GroupBox17, registro(), "chkPermiteContingenciaFSDA",
                "Permite utilizar contingência FSDA", "PERMITE_CONTIGENCIA_FSDA");
  cxDBRadioGroup1 =
      &opcoesNFe(janela, *GroupBox17, registro(), "cxDBRadioGroup1", "Identificação Ambiente",
                 "IDENTIFICACAO_AMBIENTE_NFE", {"1 - Produção", "2 - Homologação"}, {"1", "2"});
  rgFormatoDanfe =
      &opcoesNFe(janela, *GroupBox17, registro(), "rgFormatoDanfe", "Formato DANFE",
                 "FORMATO_IMPRESSAO_DANFE", {"1 - Retrato", "2 - Paisagem"}, {"1", "2"});
  cxDBRadioGroup4 = &opcoesNFe(janela, *GroupBox17, registro(), "cxDBRadioGroup4", "Emissor",
                               "TIPO_EMISSOR", {"1 - Korva", "2 - Sefaz"}, {"1", "2"});
  // The group's click goes through cxDBRadioGroup4Click, which asks for confirmation before the
  // own issuer is accepted.
  cxDBRadioGroup4->onClick = [this](ui::Component&) { cxDBRadioGroup4Click(); };
  chkImprimeDanfeConferencia =
      &caixaNFe(janela, *GroupBox17, registro(), "chkImprimeDanfeConferencia",
                "Imprime DANFE Conferência", "IMPRIME_DANFE_CONFERENCIA");
  CB_Imprime_NSServicoFormulario =
      &caixaNFe(janela, *GroupBox17, registro(), "CB_Imprime_NSServicoFormulario",
                "Imprimir Nota Saída Serviço em Formulário", "IMPRIME_NOTA_AVULSA_PAPEL");
  chkNFeTarjaCancelada = &caixaNFe(janela, *GroupBox17, registro(), "chkNFeTarjaCancelada",
                                   "Imprimir Tarja de NFe Cancelada", "NFE_TARJA_CANCELADA");
  chkImprimeDocumentoPDF = &caixaNFe(janela, *GroupBox17, registro(), "chkImprimeDocumentoPDF",
                                     "Imprimir NFe - Formato PDF", "IMPRIME_DOCUMENTO_PDF");
  chkImprimeDocumentoPDF->setHint("Será gerado um arquivo PDF e impresso na impressora padrão");

  // Service notes on paper exist only in production with NF-e: otherwise the box is off, and
  // the user's own change of the switches unticks it.
  notaServico_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {CB_Imprime_NSServicoFormulario},
      .writes =
          [](bool on, db::Dataset& record) {
            db::Field& papel = record.fieldByName("IMPRIME_NOTA_AVULSA_PAPEL");
            // The value is written only when it differs from 0, so applying the rule to a box that
            // is already off leaves the field untouched.
            if (!on && papel.value() != Value(0)) papel.setValue(Value(0));
          },
      .record = &registro(),
      .writesWhileShown = &janela});
  // nfe_ covers the whole GroupBox17 and has no writes callback, so applying it changes the
  // controls and no field of the record.
  nfe_ =
      std::make_unique<DependentControls>(DependentControls::Definition{.controls = {GroupBox17}});
  // Both boxes are followed, with DBCheckBox47's state as the condition. Each change re-runs
  // VerificaTipoNF, so the service-paper rule keeps up with the NF-e switch.
  nfe_->follow(
      {DBCheckBox47, DBCheckBox12}, [this] { return DBCheckBox47->checked(); },
      [this](bool) { VerificaTipoNF(); });

  // The other two sheets are filled only now, because their controls are parented to
  // tbsNFeContingencia and tbsNFeDownloadXML, which were created above.
  criaContingencia();
  criaAutorizacaoXML();
}

// Service notes on paper are allowed only when NF-e is ticked and the stored environment equals 1.
// NF-e off, or an environment of 2, applies false, which unticks the box and zeroes its column.
void TabFaturamento::VerificaTipoNF() {
  // The environment as the record holds it: choosing another one does not re-run this rule.
  notaServico_->apply(
      DBCheckBox47->checked() &&
      ValorInteiro(editor().tabela().fieldByName("IDENTIFICACAO_AMBIENTE_NFE").value()) == 1);
}

void TabFaturamento::HabilitaGrupoNFe() {
  // Re-applies the master switch to the whole settings group without running the paper rule.
  nfe_->apply(DBCheckBox47->checked());
}

void TabFaturamento::BloqueiaAmbienteEmissor() {
  // Production and the own issuer are final once stored. A new record (also after a renew)
  // starts with both defaults at 1 and must still be able to choose.
  const bool armazenado = editor().tabela().state() != db::DatasetState::Insert;
  // The two locks are independent: each group is disabled only for a stored record whose own
  // column passes ligado.
  cxDBRadioGroup1->setEnabled(!(armazenado && ligado("IDENTIFICACAO_AMBIENTE_NFE")));
  cxDBRadioGroup4->setEnabled(!(armazenado && ligado("TIPO_EMISSOR")));
}

void TabFaturamento::cxDBRadioGroup4Click() {
  // Item 0 is "1 - Korva"; selecting "2 - Sefaz" needs no confirmation and returns here.
  if (cxDBRadioGroup4->itemIndex() != 0) return;
  if (ui::messageDlg(kPerguntaEmissorKorva, ui::MessageIcon::Confirmation,
                     ui::MessageButtons::yesNo()) == ui::ModalResult::Yes) {
    escreve("TIPO_EMISSOR", Value(1));
    // Once confirmed, the group is disabled at once, just as BloqueiaAmbienteEmissor leaves it for
    // a stored record.
    cxDBRadioGroup4->setEnabled(false);
    return;
  }
  // On refusal the record gets the Sefaz issuer instead of keeping the Korva pick.
  escreve("TIPO_EMISSOR", Value(2));
  // Selecting the item stores it too (the group's own click, run again for the new item).
  cxDBRadioGroup4->setItemIndex(1);
}

// ---- "Autorização Pedido Contingência" ------------------------------------------------------

void TabFaturamento::criaContingencia() {
  TF_ParametrosVendaDetalhe& janela = editor();
  // The child dataset belongs to the editor; the tab owns only the DataSource that feeds the grid.
  ChildDataset& contingencia = *janela.Q_NFE_Contingencia;
  DS_NFE_Contingencia = std::make_unique<db::DataSource>(&contingencia);
  DBGrid4 = &ui::create<ui::DBGrid>(&janela, "DBGrid4");
  DBGrid4->setParent(tbsNFeContingencia);
  DBGrid4->setLayout({.heightLines = 10, .stretch = true});
  DBGrid4->setDataSource(DS_NFE_Contingencia.get());
  // The grid opens read-only. SpeedButton41Click turns editing on for a new row, and afterPost
  // turns it off again.
  DBGrid4->setEditing(false);
  // DESCRICAO_VENCIDO and QUANTIDADE are read-only because the code fills them: the first in
  // afterInsert, the second in beforePost.
  DBGrid4->setColumns({
      {.fieldName = "NUMERO_AUTORIZACAO", .title = "Número Autorização", .widthChars = 20},
      {.fieldName = "DATA_INICIO", .title = "Data Início", .widthChars = 10},
      {.fieldName = "NUMERO_INICIAL", .title = "Número Inicial", .widthChars = 10},
      {.fieldName = "NUMERO_FINAL", .title = "Número Final", .widthChars = 10},
      {.fieldName = "DESCRICAO_VENCIDO", .title = "Vencido", .widthChars = 6, .readOnly = true},
      {.fieldName = "QUANTIDADE", .title = "Quantidade", .widthChars = 8, .readOnly = true},
  });
  SpeedButton41 = &ui::create<ui::SpeedButton>(&janela, "SpeedButton41");
  SpeedButton41->setCaption("Ad&iciona");
  SpeedButton41->setParent(tbsNFeContingencia);
  SpeedButton41->onClick = [this](ui::Component&) { SpeedButton41Click(); };
  SpeedButton39 = &ui::create<ui::SpeedButton>(&janela, "SpeedButton39");
  SpeedButton39->setCaption("Excl&ui");
  SpeedButton39->setParent(tbsNFeContingencia);
  SpeedButton39->onClick = [this](ui::Component&) { SpeedButton39Click(); };
  janela.portao().registraEscrita(*SpeedButton41);
  janela.portao().registraEscrita(*SpeedButton39);
  janela.portao().registraGradeFilha(*DBGrid4);

  // Runs on every post of a contingency row, in this order: the write check, then the required
  // fields, then the number range, and only then QUANTIDADE.
  contingencia.beforePost = [this](db::Dataset& d) {
    // The row is written as it is posted.
    VerificaEscrita(editor());
    struct Exigido {
      const char* coluna;
      const char* mensagem;
    };
    static constexpr Exigido kExigidos[] = {
        {"NUMERO_AUTORIZACAO", "É necessário informar o Número de Autorização"},
        {"DATA_INICIO", "É necessário informar a Data Início"},
        {"NUMERO_INICIAL", "É necessário informar o Número Inicial"},
        {"NUMERO_FINAL", "É necessário informar o Número Final"},
    };
    // Checking stops at the first missing field. For example, with both numbers empty only the
    // Número Inicial message is shown.
    for (const Exigido& e : kExigidos) {
      if (!vazio(d.fieldByName(e.coluna))) continue;
      ui::messageDlg(e.mensagem, ui::MessageIcon::Warning, ui::MessageButtons::ok());
      // Throwing Abort out of beforePost stops the post, so a row that fails a check is not
      // written.
      throw Abort();
    }
    const double inicial = d.fieldByName("NUMERO_INICIAL").asFloat();
    const double final_ = d.fieldByName("NUMERO_FINAL").asFloat();
    // Equal numbers are refused as well: an initial of 10 with a final of 10 fails.
    if (final_ <= inicial) {
      ui::messageDlg("O Número Inicial deve ser menor que o Número Final", ui::MessageIcon::Warning,
                     ui::MessageButtons::ok());
      throw Abort();
    }
    // The count is inclusive: numbers 1 to 100 store a QUANTIDADE of 100.
    d.fieldByName("QUANTIDADE").setValue(Value(final_ - inicial + 1));
  };
  // A new row is not expired, and says so before it is read back.
  contingencia.afterInsert = [inicia = std::move(contingencia.afterInsert)](db::Dataset& d) {
    if (inicia) inicia(d);
    d.fieldByName("DESCRICAO_VENCIDO").setValue(Value("Não"));
  };
  // Written: the grid is read-only again.
  contingencia.afterPost = [this, grava = std::move(contingencia.afterPost)](db::Dataset& d) {
    if (grava) grava(d);
    DBGrid4->setEditing(false);
  };
}

// The add button doubles as confirm. With a row in Insert state it posts it, where beforePost may
// throw Abort, and then reopens. Otherwise it appends a new row.
void TabFaturamento::SpeedButton41Click() {
  ChildDataset& contingencia = *editor().Q_NFE_Contingencia;
  if (contingencia.state() == db::DatasetState::Insert) {
    contingencia.post();
    // The reopen reloads the child rows so the grid shows them as stored.
    contingencia.reabre();
    return;
  }
  // The rows refer to a stored record.
  if (!editor().GaranteGravado(false, &contingencia)) throw Abort();
  VerificaEscrita(editor());
  contingencia.append();
  DBGrid4->setEditing(true);
  // Column 0 is NUMERO_AUTORIZACAO, the first field the user must fill in.
  DBGrid4->setSelectedIndex(0);
  if (DBGrid4->canFocus()) DBGrid4->setFocus();
}

void TabFaturamento::SpeedButton39Click() {
  ChildDataset& contingencia = *editor().Q_NFE_Contingencia;
  // Nothing happens for an inactive or empty dataset. A No answer to the question throws Abort
  // instead of returning quietly.
  if (!contingencia.active() || contingencia.isEmpty()) return;
  if (ui::messageDlg(kPerguntaExcluirRegistro, ui::MessageIcon::Confirmation,
                     ui::MessageButtons::yesNo()) != ui::ModalResult::Yes) {
    throw Abort();
  }
  if (contingencia.state() == db::DatasetState::Insert) {
    // A row not posted yet is only dropped.
    contingencia.cancel();
    DBGrid4->setEditing(false);
    return;
  }
  VerificaEscrita(editor());
  // The key is taken from the current row before the query is built. It is the only value the
  // DELETE uses.
  const Value chave = contingencia.chaveAtual();
  {
    db::Query exclui(contingencia.connection());
    exclui.setSqlLines({"DELETE FROM korva_ven.parametros_nfe_contingencia",
                        " WHERE id_param_nfe_contingencia = :ID_PARAM_NFE_CONTINGENCIA"});
    exclui.paramByName("ID_PARAM_NFE_CONTINGENCIA").setValue(chave);
    // The transaction wraps only this statement and is committed right after exec. The block ends
    // both the query and the transaction before the reopen.
    db::Transaction transacao(contingencia.connection());
    exclui.exec();
    transacao.commit();
  }
  // The child dataset is reopened so that the deleted row leaves the grid.
  contingencia.reabre();
}

// ---- "Autorização Download XML" -------------------------------------------------------------

void TabFaturamento::criaAutorizacaoXML() {
  TF_ParametrosVendaDetalhe& janela = editor();
  ChildDataset& autorizacoes = *janela.Q_Autorizacao_Download_XML;
  DS_Autorizacao_Download_XML = std::make_unique<db::DataSource>(&autorizacoes);
  grdAutorizacaoXML = &ui::create<ui::DBGrid>(&janela, "grdAutorizacaoXML");
  grdAutorizacaoXML->setParent(tbsNFeDownloadXML);
  grdAutorizacaoXML->setLayout({.heightLines = 10, .stretch = true});
  grdAutorizacaoXML->setDataSource(DS_Autorizacao_Download_XML.get());
  grdAutorizacaoXML->setEditing(false);
  // Whole-row selection; cells are not edited here, since rows come only from the pick list.
  grdAutorizacaoXML->setRowSelect(true);
  grdAutorizacaoXML->setColumns({
      {.fieldName = "CODIGO_ENTIDADE", .title = "Código Entidade", .widthChars = 10},
      {.fieldName = "NOME", .title = "Razão Social", .widthChars = 50},
      {.fieldName = "CPF_CNPJ", .title = "CNPJ/CPF", .widthChars = 19},
  });
  // These are plain Buttons without onClick handlers; ChildGrid::botoes wires them at the end of
  // this method.
  btnAdicionaXML = &ui::create<ui::Button>(&janela, "btnAdicionaXML");
  btnAdicionaXML->setCaption("Ad&iciona");
  btnAdicionaXML->setParent(tbsNFeDownloadXML);
  btnExcluiXML = &ui::create<ui::Button>(&janela, "btnExcluiXML");
  btnExcluiXML->setCaption("Excl&ui");
  btnExcluiXML->setParent(tbsNFeDownloadXML);
  janela.portao().registraEscrita(*btnAdicionaXML);
  janela.portao().registraEscrita(*btnExcluiXML);

  // ChildGrid takes over adding and deleting. Adding shows the pick query, preenche fills the new
  // row from the chosen entity's id, and deleting asks the shared question.
  gradeAutorizacaoXML = std::make_unique<ChildGrid>(
      autorizacoes, janela,
      GradeEscolha{
          .adiciona = {
              .sql = {"SELECT E.CODIGO_ENTIDADE \"Código Entidade\", E.NOME \"Nome\",",
                      "       E.CPF_CNPJ \"CNPJ/CPF\", E.ID_ENTIDADE \"ID Entidade\"",
                      "  FROM KORVA_VEN.V_ENTIDADE E",
                      " WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETROS_AUTORIZA_XML A",
                      "                    WHERE A.ID_ENTIDADE = E.ID_ENTIDADE",
                      "                      AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
                      " ORDER BY E.CODIGO_ENTIDADE"},
              .valores =
                  [&autorizacoes] {
                    // Because this is a function, the company is read from autorizacoes each time
                    // the search runs, not when the grid is built.
                    return db::BoundValues{{"CODIGO_EMPRESA", autorizacoes.empresa()}};
                  },
              .resultField = 4,
              .defaultField = 2,
              .defaultOperator = 1,
              .coluna = "ID_ENTIDADE",
              // The list shows the entity as the stored rows do; an unknown id copies nothing.
              .preenche =
                  [](ChildDataset& d, const Value& id) {
                    // The entity is read by its id. CPF_CNPJ is formatted as a CPF for type 'F'
                    // and as a CNPJ for type 'J', and left raw for any other type. It is then cut
                    // to 19 characters, the width of the grid column.
                    db::Query entidade(d.connection());
                    entidade.setSqlLines(
                        {"SELECT E.CODIGO_ENTIDADE, E.NOME, E.TIPO_ENTIDADE,",
                         "       SUBSTR(DECODE(E.TIPO_ENTIDADE, 'F', "
                         "KORVA.FORMATA_CPF(E.CPF_CNPJ),",
                         "                     'J', KORVA.FORMATA_CNPJ(E.CPF_CNPJ), E.CPF_CNPJ),",
                         "              1, 19) CPF_CNPJ", "  FROM KORVA_VEN.ENTIDADE E",
                         " WHERE E.ID_ENTIDADE = :ID_ENTIDADE"});
                    entidade.paramByName("ID_ENTIDADE").setValue(id);
                    entidade.open();
                    if (entidade.isEmpty()) return;
                    // Exactly the four columns the query selects are copied into the new row.
                    for (const char* coluna :
                         {"CODIGO_ENTIDADE", "NOME", "TIPO_ENTIDADE", "CPF_CNPJ"}) {
                      d.fieldByName(coluna).setValue(entidade.fieldByName(coluna).value());
                    }
                  }},
          .exclui = {.pergunta = kPerguntaExcluirRegistro, .icone = ui::MessageIcon::Confirmation}},
      janela.Garante());
  // Both buttons are wired to the ChildGrid here; they are also registered with the editor's
  // portao above.
  gradeAutorizacaoXML->botoes(*btnAdicionaXML, *btnExcluiXML);
}

}  // namespace korva::editor
