/*
 * Builds the delivery-date tab of the sales-parameters editor and keeps its rules, rows per
 * company and weekday, in kTabela. The Ativar box turns the feature on or off: on saves a new
 * record, writes seven default general rules if none exist and rebuilds the tabs; off asks, then
 * deletes all the company's rules. Tabs are General plus each region and line having rules.
 * Changing tab posts the pending row and reopens the rule dataset filtered by that tab's key.
 * Exceptions copy the general rows to a new region or line and are deleted per tab in their own
 * transactions.
 */
#include "editor/data_entrega.h"

#include "editor/hour_field.h"
#include "editor/parametros_venda_detalhe.h"
#include "editor/write_point.h"
#include "framework/pesquisa_global.h"
#include "parameters/horas.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace horas = parameters::horas;

namespace {

// Shared by the child dataset and by the direct count, insert and delete statements below.
constexpr const char* kTabela = "KORVA_VEN.PARAMETROS_DT_ENTREGA_PED";
constexpr const char* kSequencia = "KORVA_VEN.SQ_PARAMETROS_DT_ENTREGA_PED";

bool editando(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

ChildTable tabelaRegras() {
  // Rules of the company filtered by two parameters: both 0 selects the general rows, where both
  // keys are null, otherwise the rows of the given region or line. DIA_SEMANA 1 to 7 runs from
  // Sunday to Saturday, the DESC_ columns hold each hour as its first five text characters, and
  // these three columns are read-only.
  return {.name = "Q_TabelaHorariosDataEntrega",
          .sql = {"SELECT D.ID_PARAMETROS_DT_ENTREGA_PED, D.CODIGO_EMPRESA, D.DIA_SEMANA,",
                  "       DECODE(D.DIA_SEMANA, 1, 'Domingo', 2, 'Segunda-Feira', 3, "
                  "'Terça-Feira',",
                  "              4, 'Quarta-Feira', 5, 'Quinta-Feira', 6, 'Sexta-Feira',",
                  "              7, 'Sábado') DESCRICAO_SEMANA,", "       D.ATE_HORARIO,",
                  "       SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(D.ATE_HORARIO), 1, 5) "
                  "DESC_ATE_HORARIO,",
                  "       D.ATE_NUMERO_DIAS, D.APOS_HORARIO,",
                  "       SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(D.APOS_HORARIO), 1, 5) "
                  "DESC_APOS_HORARIO,",
                  "       D.APOS_NUMERO_DIAS, D.SEQUENCIAL_REGIAO_VENDA, D.SEQUENCIAL_LINHA",
                  "  FROM KORVA_VEN.PARAMETROS_DT_ENTREGA_PED D",
                  " WHERE D.CODIGO_EMPRESA = :codigo_empresa",
                  "   AND ((:SEQUENCIAL_REGIAO_VENDA = 0 AND :SEQUENCIAL_LINHA = 0",
                  "         AND D.SEQUENCIAL_REGIAO_VENDA IS NULL AND D.SEQUENCIAL_LINHA IS NULL)",
                  "     OR (:SEQUENCIAL_REGIAO_VENDA <> 0",
                  "         AND D.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA)",
                  "     OR (:SEQUENCIAL_LINHA <> 0 AND D.SEQUENCIAL_LINHA = :SEQUENCIAL_LINHA))",
                  " ORDER BY D.DIA_SEMANA"},
          .updateTable = kTabela,
          .keys = {"ID_PARAMETROS_DT_ENTREGA_PED"},
          .sequence = kSequencia,
          .readOnly = {"DESCRICAO_SEMANA", "DESC_ATE_HORARIO", "DESC_APOS_HORARIO"}};
}

// Regions and lines are both numbered from 1: each tab carries its kind (TIPO) and its key.
constexpr const char* kAbasSql =
    "SELECT 0 ORDEM, 'G' TIPO, 0 SEQUENCIAL, 'Geral' DESCRICAO FROM DUAL\n"
    "UNION ALL\n"
    // Driven by the company's few rules, not by every region of the ERP.
    "SELECT 1, 'R', RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME\n"
    "  FROM KORVA_FIN.REGIAO_VENDA RV\n"
    " WHERE RV.SEQUENCIAL_REGIAO_VENDA IN (SELECT D.SEQUENCIAL_REGIAO_VENDA\n"
    "                 FROM KORVA_VEN.PARAMETROS_DT_ENTREGA_PED D\n"
    "                WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    "UNION ALL\n"
    "SELECT 2, 'L', L.SEQUENCIAL_LINHA, L.DESCRICAO\n"
    "  FROM KORVA_VEN.LINHA L\n"
    " WHERE L.SEQUENCIAL_LINHA IN (SELECT D.SEQUENCIAL_LINHA\n"
    "                 FROM KORVA_VEN.PARAMETROS_DT_ENTREGA_PED D\n"
    "                WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    " ORDER BY 1, 4";

// "Ativar": the rules follow the user's click only. The record moving the box (show, renew, a
// discarded change on close, the box put back) runs its click handler too, and must not write.
class CaixaAtivar : public ui::DBCheckBox {
 public:
  // The flag belongs to the owner and is shared by reference: it is true only while the base
  // toggle runs the click handlers.
  CaixaAtivar(ui::Component* owner, std::string name, bool& peloUsuario)
      : ui::DBCheckBox(owner, std::move(name)), peloUsuario_(peloUsuario) {}
  void toggle() override {
    // Set before the base toggle so the click handler it runs sees a user click.
    peloUsuario_ = true;
    try {
      ui::DBCheckBox::toggle();
    } catch (...) {
      // On an exception the flag is reset and the box redrawn from the field before rethrowing.
      mostraRegistro();
      throw;
    }
    mostraRegistro();
  }

 private:
  // The click may have put the value back (Não, a refused save): the box shows the record.
  void mostraRegistro() {
    // Clearing here means any later handler run while the record moves the box sees false and does
    // nothing.
    peloUsuario_ = false;
    const db::Field* f = field();
    // Checked only when the field is non-null and its text equals valueChecked.
    setChecked(f && !f->isNull() && f->asText() == valueChecked());
  }

  bool& peloUsuario_;
};

}  // namespace

DataEntrega::DataEntrega(TF_ParametrosVendaDetalhe& editor, ui::TabSheet& pagina)
    : editor_(editor) {
  db::Connection& connection = conexao();
  // The company parameter of the rule dataset comes from the open record through the lambda.
  Q_TabelaHorariosDataEntrega = std::make_unique<ChildDataset>(
      connection, tabelaRegras(),
      [&editor] { return editor.tabela().fieldByName("CODIGO_EMPRESA").value(); });
  // Both filter parameters are floats starting at 0, which the SQL reads as the general rows.
  for (const char* p : {"SEQUENCIAL_REGIAO_VENDA", "SEQUENCIAL_LINHA"}) {
    Q_TabelaHorariosDataEntrega->paramByName(p).setDataType(ValueType::Float);
    Q_TabelaHorariosDataEntrega->paramByName(p).setValue(Value(0.0));
  }
  Q_TabelaHorariosDataEntrega->beforePost = [this](db::Dataset& d) {
    Q_TabelaHorariosDataEntregaBeforePost(d);
  };
  Q_DescricaoAbaDataEntrega = std::make_unique<db::Dataset>(connection);
  Q_DescricaoAbaDataEntrega->setSql(kAbasSql);
  // The tab query's company is typed here and set on each RecriaAbas.
  Q_DescricaoAbaDataEntrega->paramByName("CODIGO_EMPRESA").setDataType(ValueType::Float);

  // criaRegras runs first because criaExcecoes parents its controls to tabExcecoesDataEntrega,
  // created there.
  criaRegras(pagina);
  criaExcecoes();
}

DataEntrega::~DataEntrega() = default;

db::Connection& DataEntrega::conexao() const {
  return editor_.tabela().connection();
}

Value DataEntrega::empresa() const {
  return editor_.tabela().fieldByName("CODIGO_EMPRESA").value();
}

bool DataEntrega::janelaVisivel() const {
  return editor_.isShown();
}

void DataEntrega::criaRegras(ui::TabSheet& pagina) {
  TF_ParametrosVendaDetalhe& e = editor_;
  pgDataEntrega = &ui::create<ui::PageControl>(&e, "pgDataEntrega");
  pgDataEntrega->setParent(&pagina);
  pgDataEntrega->setLayout({.stretch = true});
  tabRegrasDataEntrega = &ui::create<ui::TabSheet>(&e, "tabRegrasDataEntrega");
  tabRegrasDataEntrega->setCaption("Regras");
  tabRegrasDataEntrega->setParent(pgDataEntrega);
  tabExcecoesDataEntrega = &ui::create<ui::TabSheet>(&e, "tabExcecoesDataEntrega");
  tabExcecoesDataEntrega->setCaption("Exceções");
  tabExcecoesDataEntrega->setParent(pgDataEntrega);

  ckbValidarDataEntregaPedido =
      &ui::create<CaixaAtivar>(&e, "ckbValidarDataEntregaPedido", alternadoPeloUsuario_);
  ckbValidarDataEntregaPedido->setCaption("Ativar");
  ckbValidarDataEntregaPedido->setParent(tabRegrasDataEntrega);
  ckbValidarDataEntregaPedido->setDataSource(&e.registro());
  ckbValidarDataEntregaPedido->setDataField("VALIDAR_DATA_ENTREGA_PEDIDO");
  ckbValidarDataEntregaPedido->onClick = [this](ui::Component&) {
    cxDBCheckBox1PropertiesEditValueChanged();
  };
  // Registered with the editor's gate as a write control, like the exception buttons below.
  e.portao().registraEscrita(*ckbValidarDataEntregaPedido);

  rdgTipoValidacaoData = &ui::create<ui::DBRadioGroup>(&e, "rdgTipoValidacaoData");
  rdgTipoValidacaoData->setCaption("Forma de Exceção");
  rdgTipoValidacaoData->setParent(tabRegrasDataEntrega);
  rdgTipoValidacaoData->setColumns(2);
  rdgTipoValidacaoData->setItems({"Região de Venda", "Linha de Produto"});
  rdgTipoValidacaoData->setValues({"R", "L"});
  rdgTipoValidacaoData->setDataSource(&e.registro());
  rdgTipoValidacaoData->setDataField("TIPO_VALIDACAO_DATA_ENTREGA");

  ui::FieldRow dias(*tabRegrasDataEntrega, "Dias Máximo Entrega", "lblDiasMaximoEntrega");
  edtDiasMaximoEntrega = &dias.add<ui::DBEdit>("edtDiasMaximoEntrega", {.widthChars = 5});
  edtDiasMaximoEntrega->setDataSource(&e.registro());
  edtDiasMaximoEntrega->setDataField("DIAS_MAXIMO_ENTREGA");
  rdgTipoDiasMaximoEntrega =
      &dias.add<ui::DBRadioGroup>("rdgTipoDiasMaximoEntrega", {.sameLine = true});
  rdgTipoDiasMaximoEntrega->setColumns(2);
  rdgTipoDiasMaximoEntrega->setItems({"Dias Corridos", "Dias Úteis"});
  rdgTipoDiasMaximoEntrega->setValues({"C", "U"});
  rdgTipoDiasMaximoEntrega->setDataSource(&e.registro());
  rdgTipoDiasMaximoEntrega->setDataField("TIPO_DIAS_MAXIMO_ENTREGA");

  btnAdicionarExcecaoRegiaoVenda =
      &ui::create<ui::SpeedButton>(&e, "btnAdicionarExcecaoRegiaoVenda");
  btnAdicionarExcecaoRegiaoVenda->setCaption("A&diciona Exceções");
  btnAdicionarExcecaoRegiaoVenda->setParent(tabRegrasDataEntrega);
  btnAdicionarExcecaoRegiaoVenda->onClick = [this](ui::Component&) {
    btnAdicionarExcecaoRegiaoVendaClick();
  };
  btnExcluirExcecaoRegiaoVenda = &ui::create<ui::SpeedButton>(&e, "btnExcluirExcecaoRegiaoVenda");
  btnExcluirExcecaoRegiaoVenda->setCaption("E&xclui Exceção");
  btnExcluirExcecaoRegiaoVenda->setParent(tabRegrasDataEntrega);
  btnExcluirExcecaoRegiaoVenda->setLayout({.sameLine = true});
  btnExcluirExcecaoRegiaoVenda->onClick = [this](ui::Component&) {
    btnExcluirExcecaoRegiaoVendaClick();
  };
  e.portao().registraEscrita(*btnAdicionarExcecaoRegiaoVenda);
  e.portao().registraEscrita(*btnExcluirExcecaoRegiaoVenda);

  tabControlDataEntrega = &ui::create<ui::TabControl>(&e, "tabControlDataEntrega");
  tabControlDataEntrega->setParent(tabRegrasDataEntrega);
  tabControlDataEntrega->setLayout({.stretch = true});
  tabControlDataEntrega->onChange = [this](ui::Component&) { tabControlDataEntregaChange(); };

  DS_TabelaHorariosDataEntrega =
      std::make_unique<db::DataSource>(Q_TabelaHorariosDataEntrega.get());
  auto* grade = &ui::create<ui::DBTableView>(&e, "cxGridDataEntregaPedidoDBTV");
  cxGridDataEntregaPedidoDBTV = grade;
  grade->setParent(tabControlDataEntrega);
  grade->setDataSource(DS_TabelaHorariosDataEntrega.get());
  // The grid only edits existing rows; rows are added and removed through the exception buttons
  // and the SQL statements.
  grade->setInserting(false);
  grade->setDeleting(false);
  grade->setShowGroupBox(false);
  // Creates, captions and appends one column; destaque paints it with the info background.
  auto coluna = [&](const char* name, const char* campo, const char* titulo, bool editavel,
                    bool destaque) {
    auto& c = ui::create<ui::TableColumn>(&e, name);
    c.setFieldName(campo);
    c.setCaption(titulo);
    c.setEditing(editavel);
    if (destaque) c.setColor(ui::Color::InfoBackground);
    grade->addColumn(c);
    return &c;
  };
  coluna("cxGridDataEntregaPedidoDBTVDESCRICAO_SEMANA", "DESCRICAO_SEMANA", "Dia Semana", false,
         false);
  // Only the Até hour and day count are editable; the Após columns are filled from them in
  // beforePost.
  hourTextCell(*coluna("cxGridDataEntregaPedidoDBTVDESC_ATE_HORARIO", "DESC_ATE_HORARIO",
                       "Até Horário", true, true));
  coluna("cxGridDataEntregaPedidoDBTVATE_NUMERO_DIAS", "ATE_NUMERO_DIAS",
         "Data Entrega Maior ou  Igual Data Emissão mais 'n' dias", true, true);
  hourTextCell(*coluna("cxGridDataEntregaPedidoDBTVDESC_APOS_HORARIO", "DESC_APOS_HORARIO",
                       "Após Horário", false, true));
  coluna("cxGridDataEntregaPedidoDBTVAPOS_NUMERO_DIAS", "APOS_NUMERO_DIAS",
         "Data Entrega Maior ou Igual Data Emissão mais 'n' dias", false, true);
  grade->onEditKeyDown = [this](ui::DBTableView&, ui::TableColumn*, ui::KeyCode& key,
                                ui::ShiftState) {
    // Tab or Return in a cell editor posts a row in edit, so a typed rule is written before
    // leaving the cell.
    if (key == ui::keys::Tab || key == ui::keys::Return) GravaRegraPendente();
  };
  e.portao().registraGradeFilha(*grade);
}

void DataEntrega::criaExcecoes() {
  TF_ParametrosVendaDetalhe& e = editor_;
  // The per-user exceptions use the editor's own child dataset; the grid is read-only and rows
  // change through the ChildGrid's buttons.
  ChildDataset& usuarios = *e.Q_ExcecoesUsuarioDataEntrega;
  DS_ExcecoesUsuarioDataEntrega = std::make_unique<db::DataSource>(&usuarios);
  grdExcecoesUsuarioDataEntrega = &ui::create<ui::DBGrid>(&e, "grdExcecoesUsuarioDataEntrega");
  grdExcecoesUsuarioDataEntrega->setParent(tabExcecoesDataEntrega);
  grdExcecoesUsuarioDataEntrega->setDataSource(DS_ExcecoesUsuarioDataEntrega.get());
  grdExcecoesUsuarioDataEntrega->setReadOnly(true);
  grdExcecoesUsuarioDataEntrega->setColumns(
      {{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 30, .readOnly = true}});
  SpeedButton45 = &ui::create<ui::SpeedButton>(&e, "SpeedButton45");
  SpeedButton45->setCaption("Adiciona");
  SpeedButton45->setParent(tabExcecoesDataEntrega);
  SpeedButton46 = &ui::create<ui::SpeedButton>(&e, "SpeedButton46");
  SpeedButton46->setCaption("Exclui");
  SpeedButton46->setParent(tabExcecoesDataEntrega);
  SpeedButton46->setLayout({.sameLine = true});
  GradeEscolha grade = ListaUsuarios(usuarios);
  grade.exclui.pergunta = "Deseja excluir o registro?";
  grade.exclui.icone = ui::MessageIcon::Confirmation;
  // The ChildGrid gets the dataset, the editor, the user list with its delete confirmation and the
  // editor's Garante, then is wired to Adiciona and Exclui.
  usuarios_ = std::make_unique<ChildGrid>(usuarios, e, std::move(grade), e.Garante());
  usuarios_->botoes(*SpeedButton45, *SpeedButton46);
  e.portao().registraEscrita(*SpeedButton45);
  e.portao().registraEscrita(*SpeedButton46);
}

// ---- state ----------------------------------------------------------------------------------

void DataEntrega::AlinhaAtivar() {
  ckbValidarDataEntregaPedido->setCaptionLeft(true);
}

void DataEntrega::RegraDataEntrega() {
  // Active only when the field equals 1; null or any other value counts as off.
  const bool ativo =
      editor_.tabela().fieldByName("VALIDAR_DATA_ENTREGA_PEDIDO").value() == Value(1);
  btnAdicionarExcecaoRegiaoVenda->setEnabled(ativo);
  btnExcluirExcecaoRegiaoVenda->setEnabled(ativo);
  tabControlDataEntrega->setEnabled(ativo);
  if (!ativo) {
    // No tab of the previous record stays behind.
    if (editando(*Q_TabelaHorariosDataEntrega)) Q_TabelaHorariosDataEntrega->cancel();
    Q_TabelaHorariosDataEntrega->close();
    Q_DescricaoAbaDataEntrega->close();
    esvaziaAbas();
    return;
  }
  // Turning on always starts on the General tab.
  RecriaAbas(Escopo::Geral, 0);
}

void DataEntrega::HabilitaTipoValidacao() {
  // The exception kind can change only while the single General tab exists; with no tabs, as when
  // inactive, it is disabled.
  rdgTipoValidacaoData->setEnabled(tabControlDataEntrega->tabs().size() == 1);
}

void DataEntrega::esvaziaAbas() {
  // abas_ and the tab control's titles are kept at the same indices, so both are cleared together.
  abas_.clear();
  tabControlDataEntrega->clearTabs();
}

void DataEntrega::RecriaAbas(Escopo escopo, double sequencial) {
  db::Dataset& q = *Q_DescricaoAbaDataEntrega;
  // Closed before the company is set so the new value applies on open.
  q.close();
  q.paramByName("CODIGO_EMPRESA").setValue(empresa());
  q.open();
  abas_.clear();
  std::vector<std::string> titulos;
  // Each row becomes an Aba and a tab title at the same index: TIPO "R" is a region, "L" a line,
  // anything else General; ordered by ORDEM then description, General comes first.
  for (q.first(); !q.eof(); q.next()) {
    const std::string tipo = q.fieldByName("TIPO").asText();
    Aba aba;
    aba.escopo = tipo == "R" ? Escopo::Regiao : tipo == "L" ? Escopo::Linha : Escopo::Geral;
    aba.sequencial = q.fieldByName("SEQUENCIAL").asFloat();
    aba.descricao = q.fieldByName("DESCRICAO").asText();
    titulos.push_back(aba.descricao);
    abas_.push_back(std::move(aba));
  }
  tabControlDataEntrega->setTabs(std::move(titulos));
  int indice = 0;
  // The tab matching the requested kind and key is selected; none found falls back to index 0,
  // General, and no tabs at all gives -1.
  for (std::size_t i = 0; i < abas_.size(); ++i) {
    if (abas_[i].escopo == escopo && abas_[i].sequencial == sequencial) {
      indice = static_cast<int>(i);
      break;
    }
  }
  tabControlDataEntrega->setTabIndex(abas_.empty() ? -1 : indice);
  // The change handler is called directly to load the rules of the selected tab.
  tabControlDataEntregaChange();
}

void DataEntrega::tabControlDataEntregaChange() {
  // A rule typed on the tab being left is kept.
  GravaRegraPendente();
  const int indice = tabControlDataEntrega->tabIndex();
  // An index outside abas_, such as -1 with no tabs, uses a value-initialised Aba.
  const Aba aba = indice >= 0 && indice < static_cast<int>(abas_.size()) ? abas_[indice] : Aba{};
  ChildDataset& regras = *Q_TabelaHorariosDataEntrega;
  regras.close();
  // Only a region tab sets the region key and only a line tab sets the line key, each other key
  // being 0: region 3 gives SEQUENCIAL_REGIAO_VENDA 3 and SEQUENCIAL_LINHA 0.
  regras.paramByName("SEQUENCIAL_REGIAO_VENDA")
      .setValue(Value(aba.escopo == Escopo::Regiao ? aba.sequencial : 0.0));
  regras.paramByName("SEQUENCIAL_LINHA")
      .setValue(Value(aba.escopo == Escopo::Linha ? aba.sequencial : 0.0));
  regras.reabre();
  // Adding is enabled on every tab and deleting only on a region or line tab.
  btnAdicionarExcecaoRegiaoVenda->setEnabled(true);
  btnExcluirExcecaoRegiaoVenda->setEnabled(aba.escopo != Escopo::Geral);
}

// ---- rule rows ------------------------------------------------------------------------------

void DataEntrega::GravaRegraPendente() {
  ChildDataset& regras = *Q_TabelaHorariosDataEntrega;
  // Only a row in edit state is posted; an inactive dataset or one in browse or insert is left as
  // it is.
  if (!regras.active() || regras.state() != db::DatasetState::Edit) return;
  // The grid's write check runs before the row is posted.
  VerificaEscrita(*cxGridDataEntregaPedidoDBTV);
  regras.post();
}

void DataEntrega::Q_TabelaHorariosDataEntregaBeforePost(db::Dataset& d) {
  db::Field& texto = d.fieldByName("DESC_ATE_HORARIO");
  // Blanks of the mask read as "0"; an empty or unreadable text is midnight.
  const std::string hora = horas::preencheBrancos(texto.isNull() ? "" : texto.asText());
  // The padded text is turned into minutes and back, so a partly typed hour is stored in full
  // form: 17:30 is 1050 minutes.
  const int minutos = horas::minutosDoTexto(hora);
  const std::string completo = horas::textoDeMinutos(minutos);
  // The text is rewritten only when null or different from its full form.
  if (texto.isNull() || texto.asText() != completo) texto.setValue(Value(completo));
  const Value fracao(horas::fracaoDeMinutos(minutos));
  d.fieldByName("ATE_HORARIO").setValue(fracao);
  // The Após hour always mirrors the Até hour.
  d.fieldByName("DESC_APOS_HORARIO").setValue(Value(completo));
  d.fieldByName("APOS_HORARIO").setValue(fracao);
  db::Field& dias = d.fieldByName("ATE_NUMERO_DIAS");
  // An emptied day count is no day.
  if (dias.isNull()) dias.setValue(Value(0));
  // The Após day count is always one more: ATE_NUMERO_DIAS 1 gives APOS_NUMERO_DIAS 2.
  d.fieldByName("APOS_NUMERO_DIAS").setValue(Value(dias.asInteger() + 1));
}

// ---- activation -----------------------------------------------------------------------------

void DataEntrega::cxDBCheckBox1PropertiesEditValueChanged() {
  // Only the user's click acts, once; the record moving the box sets nothing.
  if (!alternadoPeloUsuario_ || !janelaVisivel()) return;
  // Cleared at once, so a second handler run during the same click does nothing.
  alternadoPeloUsuario_ = false;
  db::Dataset& registro = editor_.tabela();
  auto devolve = [&](int valor) {
    // Puts the value back under the Record cause, so the change counts as coming from the record
    // rather than the user.
    ui::CauseScope peloRegistro(ui::Cause::Record);
    registro.fieldByName("VALIDAR_DATA_ENTREGA_PEDIDO").setValue(Value(valor));
  };
  if (ckbValidarDataEntregaPedido->checked()) {
    // The rules refer to a stored record.
    if (registro.state() == db::DatasetState::Insert) {
      // A refused save (a check's message, or the validation's error) leaves the box off.
      bool gravado = false;
      try {
        // An exception or a false result turns the box back off; false then ends with Abort.
        gravado = editor_.GaranteGravado();
      } catch (...) {
        devolve(0);
        throw;
      }
      if (!gravado) {
        devolve(0);
        throw Abort();
      }
    }
    // Default rules are written if needed, then the tabs are rebuilt from General.
    CriaRegrasPadrao();
    RegraDataEntrega();
  } else if (Q_TabelaHorariosDataEntrega->active() && !Q_TabelaHorariosDataEntrega->isEmpty()) {
    if (ui::messageDlg(kPerguntaDesativar, ui::MessageIcon::Warning, ui::MessageButtons::yesNo()) ==
        ui::ModalResult::Yes) {
      // Yes deletes every rule row of the company, general and exception alike, in its own
      // committed transaction; RegraDataEntrega then clears the tabs since the field is off.
      editor_.portao().exigeEscrita();
      if (editando(*Q_TabelaHorariosDataEntrega)) Q_TabelaHorariosDataEntrega->cancel();
      {
        db::Query apaga(conexao());
        apaga.setSql(std::string("DELETE FROM ") + kTabela + " WHERE CODIGO_EMPRESA = :EMPRESA");
        apaga.paramByName("EMPRESA").setValue(empresa());
        db::Transaction transacao(conexao());
        apaga.exec();
        transacao.commit();
      }
      RegraDataEntrega();
    } else {
      // Não keeps the rules: only the box goes back, every other edit stays.
      devolve(1);
    }
  } else {
    RegraDataEntrega();
  }
  // Runs after every branch that returns, so the exception-kind control follows the new tab count.
  HabilitaTipoValidacao();
}

void DataEntrega::CriaRegrasPadrao() {
  editor_.portao().exigeEscrita();
  db::Connection& c = conexao();
  db::Query conta(c);
  conta.setSql(std::string("SELECT COUNT(*) FROM ") + kTabela +
               " WHERE CODIGO_EMPRESA = :EMPRESA AND SEQUENCIAL_REGIAO_VENDA IS NULL");
  conta.paramByName("EMPRESA").setValue(empresa());
  conta.open();
  // Any row without a region key counts, including line exceptions, and any count above 0 writes
  // nothing.
  if (conta.field(0).asInteger() > 0) return;
  conta.close();

  db::Query insere(c);
  insere.setSql(std::string("INSERT INTO ") + kTabela +
                " (ID_PARAMETROS_DT_ENTREGA_PED, CODIGO_EMPRESA, DIA_SEMANA, ATE_HORARIO,"
                " ATE_NUMERO_DIAS, APOS_HORARIO, APOS_NUMERO_DIAS)"
                " VALUES (:ID, :EMPRESA, :DIA, :HORA, :DIAS, :HORA_APOS, :DIAS_APOS)");
  db::Transaction transacao(c);
  // One row per weekday: days 1 to 6 run until 17:00 with 1 day and 2 days after it; day 7 runs
  // until 11:00 with 2 days and 3 days after.
  for (int dia = 1; dia <= 7; ++dia) {
    // Saturday closes at 11:00 and delivers a day later than the other days (17:00).
    const bool sabado = dia == 7;
    const double hora = horas::fracaoDeMinutos(sabado ? 11 * 60 : 17 * 60);
    const int dias = sabado ? 2 : 1;
    // Each row draws its own ID from the sequence, and all seven commit together.
    insere.paramByName("ID").setValue(Value(ProximaSequencia(kSequencia)));
    insere.paramByName("EMPRESA").setValue(empresa());
    insere.paramByName("DIA").setValue(Value(dia));
    insere.paramByName("HORA").setValue(Value(hora));
    insere.paramByName("DIAS").setValue(Value(dias));
    insere.paramByName("HORA_APOS").setValue(Value(hora));
    insere.paramByName("DIAS_APOS").setValue(Value(dias + 1));
    insere.exec();
  }
  transacao.commit();
}

// ---- exception scopes -----------------------------------------------------------------------

bool DataEntrega::GaranteRegistroGravado() {
  db::Dataset& registro = editor_.tabela();
  // A new record must be saved; the save's result is returned.
  if (registro.state() == db::DatasetState::Insert) return editor_.GaranteGravado();
  // An unchanged record is not posted: no job moves and no other company is rewritten.
  if (registro.state() == db::DatasetState::Edit &&
      (registro.updatesPending() || RegistroModificado(&registro))) {
    return editor_.GaranteGravado(true);
  }
  // A record in browse, or in edit with no change, counts as saved.
  return true;
}

void DataEntrega::btnAdicionarExcecaoRegiaoVendaClick() {
  // Does nothing while the button is disabled, even when called directly.
  if (!btnAdicionarExcecaoRegiaoVenda->enabled()) return;
  // A record that cannot be saved ends the click with Abort.
  if (!GaranteRegistroGravado()) throw Abort();
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  // A rule in edit is posted before the general rows are copied.
  GravaRegraPendente();
  // TIPO_VALIDACAO_DATA_ENTREGA "R" offers the company's regions without rules; any other value
  // offers the lines without rules.
  const bool regiao = editor_.tabela().fieldByName("TIPO_VALIDACAO_DATA_ENTREGA").asText() == "R";
  const db::BoundValues valores{{"CODIGO_EMPRESA", empresa()}};
  std::string sql;
  if (regiao) {
    sql =
        "SELECT RV.SEQUENCIAL_REGIAO_VENDA \"Código\", RV.NOME \"Descrição\"\n"
        "  FROM KORVA_FIN.REGIAO_VENDA RV\n"
        " WHERE RV.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETROS_DT_ENTREGA_PED D\n"
        "                    WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "                      AND D.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA)\n"
        " ORDER BY RV.NOME";
  } else {
    sql =
        "SELECT L.CODIGO_LINHA \"Código\", L.DESCRICAO \"Descrição\"\n"
        "  FROM KORVA_VEN.LINHA L\n"
        " WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.PARAMETROS_DT_ENTREGA_PED D\n"
        "                    WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "                      AND D.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA)\n"
        " ORDER BY L.DESCRICAO";
  }
  // The dialog returns the chosen code: a region's code is its sequential, while a line's
  // CODIGO_LINHA is looked up to its SEQUENCIAL_LINHA.
  const Value escolhido =
      framework::F_PesquisaGlobalXE->Open(sql, 1, 2, 2, framework::pgWordSearch, {}, valores);
  if (!escolhido.isNull()) {
    Escopo escopo = Escopo::Regiao;
    double sequencial = escolhido.asFloat();
    if (!regiao) {
      escopo = Escopo::Linha;
      sequencial = BuscaCampo("KORVA_VEN.LINHA", "SEQUENCIAL_LINHA", "CODIGO_LINHA", "", escolhido)
                       .asFloat();
    }
    // The general rows are copied to the new scope, then the tabs are rebuilt with its tab
    // selected.
    CopiaRegrasGerais(escopo, sequencial);
    RecriaAbas(escopo, sequencial);
  }
  HabilitaTipoValidacao();
}

void DataEntrega::CopiaRegrasGerais(Escopo escopo, double sequencial) {
  editor_.portao().exigeEscrita();
  db::Connection& c = conexao();
  db::Query insere(c);
  // Read and written in one statement, so the copy is of the general rows as stored now.
  insere.setSql(std::string("INSERT INTO ") + kTabela +
                " (ID_PARAMETROS_DT_ENTREGA_PED, CODIGO_EMPRESA, DIA_SEMANA, ATE_HORARIO,"
                " ATE_NUMERO_DIAS, APOS_HORARIO, APOS_NUMERO_DIAS, SEQUENCIAL_REGIAO_VENDA,"
                " SEQUENCIAL_LINHA)"
                " SELECT :ID, CODIGO_EMPRESA, DIA_SEMANA, ATE_HORARIO, ATE_NUMERO_DIAS,"
                " APOS_HORARIO, APOS_NUMERO_DIAS, :REGIAO, :LINHA FROM " +
                kTabela +
                " WHERE CODIGO_EMPRESA = :EMPRESA AND DIA_SEMANA = :DIA"
                " AND SEQUENCIAL_REGIAO_VENDA IS NULL AND SEQUENCIAL_LINHA IS NULL");
  db::Transaction transacao(c);
  // One insert per weekday; a day with no general row inserts nothing, though a sequence value is
  // still drawn.
  for (int dia = 1; dia <= 7; ++dia) {
    insere.paramByName("ID").setValue(Value(ProximaSequencia(kSequencia)));
    insere.paramByName("EMPRESA").setValue(empresa());
    insere.paramByName("DIA").setValue(Value(dia));
    // Only the chosen scope's key is filled, and the other stays null.
    insere.paramByName("REGIAO").setValue(escopo == Escopo::Regiao ? Value(sequencial) : Value());
    insere.paramByName("LINHA").setValue(escopo == Escopo::Linha ? Value(sequencial) : Value());
    insere.exec();
  }
  transacao.commit();
}

void DataEntrega::btnExcluirExcecaoRegiaoVendaClick() {
  const int indice = tabControlDataEntrega->tabIndex();
  const Aba aba = indice >= 0 && indice < static_cast<int>(abas_.size()) ? abas_[indice] : Aba{};
  // The question is asked even on the General tab, but rows are deleted only for Yes on a region
  // or line tab.
  if (ui::messageDlg("Deseja excluir a Exceção por Região Venda (" + aba.descricao + ")?",
                     ui::MessageIcon::Confirmation,
                     ui::MessageButtons::yesNo()) == ui::ModalResult::Yes &&
      aba.escopo != Escopo::Geral) {
    editor_.portao().exigeEscrita();
    ChildDataset& regras = *Q_TabelaHorariosDataEntrega;
    // A pending row edit is dropped, not posted, before its rows are deleted.
    if (editando(regras)) regras.cancel();
    // The scope is the tab's own: its kind and its key, never the grid's current row.
    db::Query apaga(conexao());
    // Every row of this scope for the company is deleted: region 3 removes the rows with
    // SEQUENCIAL_REGIAO_VENDA 3.
    apaga.setSql(std::string("DELETE FROM ") + kTabela + " WHERE CODIGO_EMPRESA = :EMPRESA AND " +
                 (aba.escopo == Escopo::Regiao ? "SEQUENCIAL_REGIAO_VENDA" : "SEQUENCIAL_LINHA") +
                 " = :SEQUENCIAL");
    apaga.paramByName("EMPRESA").setValue(empresa());
    apaga.paramByName("SEQUENCIAL").setValue(Value(aba.sequencial));
    {
      db::Transaction transacao(conexao());
      apaga.exec();
      transacao.commit();
    }
    // The tabs are rebuilt with General selected.
    RecriaAbas(Escopo::Geral, 0);
  }
  // Runs whatever the answer, so the exception-kind control follows the tab count.
  HabilitaTipoValidacao();
}

}  // namespace korva::editor
