/*
 * The credit-analysis tab of the sales parameters editor. It builds the tab's controls, binds the
 * credit-users grid to the editor's Q_AnaliseCredito, and owns two child datasets: the approval
 * levels, shared by all companies, and the users of the current level, whose parameter is read
 * from the current level's id. Moving through the levels reopens their users, and closing the
 * levels closes the users. Each posted row first passes the editor's write check, then the
 * required fields and the overlap or duplicate checks, and only then the saving of the editor's
 * record. A DependentControls object enables the controls from the activation checkbox, and
 * GravaPendentes posts unsaved level and user rows when the editor saves.
 */
#include "editor/analise_credito.h"

#include "editor/parametros_venda_detalhe.h"
#include "editor/write_point.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"
#include "session/global_library.h"

namespace korva::editor {

namespace {

// True while a row is being inserted or edited, so a post or cancel has something to act on. The
// handlers below use it to post only open rows.
bool editando(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

// An inactive dataset counts as empty, so callers need only one test before they edit, delete or
// copy.
bool vazio(const db::Dataset& dataset) {
  return !dataset.active() || dataset.isEmpty();
}

// A warning box, then the silent end of the action: the row stays as it is to be corrected.
[[noreturn]] void recusa(const std::string& mensagem) {
  // The function is [[noreturn]], so each check that calls it acts as a guard: the caller's code
  // after a failed check never runs.
  ui::messageDlg(mensagem, ui::MessageIcon::Warning, ui::MessageButtons::ok());
  throw Abort();
}

// Only Yes counts as consent. No, or any other result of the box, is treated as a refusal.
bool confirma(const char* pergunta) {
  return ui::messageDlg(pergunta, ui::MessageIcon::Warning, ui::MessageButtons::yesNo()) ==
         ui::ModalResult::Yes;
}

// The employees that have a database account: the only users credit rows may name.
constexpr const char* kUsuariosFuncionarios =
    "  FROM ALL_USERS U INNER JOIN KORVA_RH.FUNCIONARIO F ON U.USERNAME = F.USERNAME";

// Defines the levels table. Its empty companyParam and companyColumn leave the query without a
// parameter, so every company edits the same rows. New rows are keyed by ID_ALCADA_LIMITE_CREDITO
// and take their id from the named sequence.
ChildTable tabelaAlcadas() {
  return {.name = "Qr_Alcada_Limite_Credito",
          .sql = {"SELECT ID_ALCADA_LIMITE_CREDITO, VALOR_INICIAL, VALOR_FINAL",
                  "  FROM korva_ven.alcada_limite_credito", " ORDER BY VALOR_INICIAL"},
          // The levels are the same for every company.
          .companyParam = {},
          .updateTable = "korva_ven.alcada_limite_credito",
          .keys = {"ID_ALCADA_LIMITE_CREDITO"},
          .sequence = "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO",
          .companyColumn = {}};
}

// The users of one level: the level's id takes the place of the company.
ChildTable tabelaUsuariosAlcada() {
  // The company slot is reused for the level id, bound as an integer. New rows start with OPERACAO
  // "A", which the combo at the users grid shows as "Aprovação".
  return {
      .name = "Qr_Alcada_Limite_Credito_Usuario",
      .sql = {"SELECT ID_ALCADA_LIMITE_CREDITO_USUAR, ID_ALCADA_LIMITE_CREDITO, USUARIO,",
              "       OPERACAO", "  FROM korva_ven.alcada_limite_credito_usuario",
              " WHERE ID_ALCADA_LIMITE_CREDITO = :id_alcada_limite_credito", " ORDER BY USUARIO"},
      .companyParam = "id_alcada_limite_credito",
      .companyAsInteger = true,
      .updateTable = "korva_ven.alcada_limite_credito_usuario",
      .keys = {"ID_ALCADA_LIMITE_CREDITO_USUAR"},
      .sequence = "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO_USUAR",
      .companyColumn = "ID_ALCADA_LIMITE_CREDITO",
      .defaults = {{"OPERACAO", Value("A")}}};
}

}  // namespace

// The datasets are created before the controls, because montaLimites and montaAlcadas attach data
// sources and event handlers to them. The controls are created before controle_, which lists them.
AnaliseCredito::AnaliseCredito(TF_ParametrosVendaDetalhe& editor, ui::TabSheet& pagina)
    : editor_(editor) {
  db::Connection& conexao = editor.tabela().connection();
  // The provider returns a null Value, so the levels query binds no company.
  Qr_Alcada_Limite_Credito =
      std::make_unique<ChildDataset>(conexao, tabelaAlcadas(), [] { return Value(); });
  // The users' parameter is the current level's id. It is null while the levels are closed, for
  // example while the levels panel is hidden.
  Qr_Alcada_Limite_Credito_Usuario =
      std::make_unique<ChildDataset>(conexao, tabelaUsuariosAlcada(), [this] {
        const ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
        return alcadas.active() ? alcadas.fieldByName("ID_ALCADA_LIMITE_CREDITO").value() : Value();
      });

  // Each radio stores the value string at the chosen item's index into the editor record's column.
  // The items and values are therefore given in the same order and count.
  auto radio = [&](const char* nome, const char* caption, const char* coluna, int colunas,
                   std::vector<std::string> itens, std::vector<std::string> valores) {
    auto& g = ui::create<ui::DBRadioGroup>(&editor, nome);
    g.setCaption(caption);
    g.setParent(&pagina);
    g.setColumns(colunas);
    g.setItems(std::move(itens));
    g.setValues(std::move(valores));
    g.setDataSource(&editor.registro());
    g.setDataField(coluna);
    return &g;
  };
  // This checkbox drives controle_ (through follow below), which enables or disables the page's
  // other controls together.
  chkAtivarControleAnaliseCredito =
      &ui::create<ui::DBCheckBox>(&editor, "chkAtivarControleAnaliseCredito");
  chkAtivarControleAnaliseCredito->setCaption("Ativar Controle de Análise de Crédito");
  chkAtivarControleAnaliseCredito->setParent(&pagina);
  chkAtivarControleAnaliseCredito->setDataSource(&editor.registro());
  chkAtivarControleAnaliseCredito->setDataField("ATIVAR_CONTROLE_ANALI_CREDITO");
  // "Utiliza" stores "1". That is the value registroLigado compares against when it decides
  // whether the levels panel is shown.
  RG_AlcadaParaAprovacao =
      radio("RG_AlcadaParaAprovacao", "Alçadas para Aprovação", "ALCADA_APROVAR_AVFINANCEIRA", 2,
            {"Utiliza", "Não Utiliza"}, {"1", "0"});
  RG_DesbloqueioManualInadimplentes =
      radio("RG_DesbloqueioManualInadimplentes", "Desbloqueio Manual Inadimplentes",
            "APROVAR_DESBLOQ_INADIMPLENTE", 3,
            {"Não Aprovar", "Somente Vistar", "Necessita Aprovação"}, {"0", "1", "2"});
  RG_DesbloqueioManualInativos = radio(
      "RG_DesbloqueioManualInativos", "Desbloqueio Manual Inativos", "APROVAR_DESBLOQUEIO_INATIVOS",
      3, {"Não Aprovar", "Somente Vistar", "Necessita Aprovação"}, {"0", "1", "2"});
  // Item 0 is "Utiliza": clicking it shows the panel and reopens the levels. Any other item hides
  // the panel and closes them.
  RG_AlcadaParaAprovacao->onClick = [this](ui::Component&) {
    AplicaPainelAlcada(RG_AlcadaParaAprovacao->itemIndex() == 0);
  };

  montaLimites(pagina);
  montaAlcadas(pagina);
  montaCopia(pagina);

  // Every control in this list is enabled or disabled as one group. A control added to the page
  // but not to this list stays enabled regardless of the checkbox.
  controle_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {btnAdicionaAnaliseCredito, btnExcluiAnaliseCredito, gridAnaliseCredito,
                   RG_AlcadaParaAprovacao, RG_DesbloqueioManualInativos,
                   RG_DesbloqueioManualInadimplentes, Grid_Alcadas, Grid_UsuarioAutorizados,
                   SpB_CopiarRegrasAnaliseCredito}});
  controle_->follow(*chkAtivarControleAnaliseCredito);
  // The page starts disabled. EvAtivaAnaliseCreditoChange later applies the state stored in the
  // record.
  controle_->apply(false);  // until the record says otherwise
}

AnaliseCredito::~AnaliseCredito() = default;

// The credit-users grid shows the editor's Q_AnaliseCredito. The grid itself neither inserts nor
// deletes rows: rows are added and removed only through the Adiciona and Exclui buttons.
void AnaliseCredito::montaLimites(ui::TabSheet& pagina) {
  TF_ParametrosVendaDetalhe& e = editor_;
  auto& grupo = ui::create<ui::GroupBox>(&e, "grbLimitesCredito");
  grupo.setCaption("Limites de Crédito");
  grupo.setParent(&pagina);

  ChildDataset& permissoes = *e.Q_AnaliseCredito;
  dsAnaliseCredito_ = std::make_unique<db::DataSource>(&permissoes);
  gridAnaliseCredito = &ui::create<ui::DBTableView>(&e, "gridAnaliseCredito");
  gridAnaliseCredito->setParent(&grupo);
  gridAnaliseCredito->setLayout({.heightLines = 6});
  gridAnaliseCredito->setInserting(false);
  gridAnaliseCredito->setDeleting(false);
  gridAnaliseCredito->setShowGroupBox(false);
  // With caixa true the column gets a check-box editor; otherwise it is read-only. So the user
  // name cannot be typed over, while the two flags can be ticked.
  auto coluna = [&](const char* nome, const char* campo, const char* legenda, bool caixa) {
    auto& c = ui::create<ui::TableColumn>(&e, nome);
    c.setFieldName(campo);
    c.setCaption(legenda);
    if (caixa) {
      ui::CellEditor editorCaixa;
      editorCaixa.kind = ui::EditorKind::Check;
      c.setEditor(editorCaixa);
    } else {
      c.setEditing(false);
    }
    gridAnaliseCredito->addColumn(c);
    return &c;
  };
  gridAnaliseCreditoUSUARIO = coluna("gridAnaliseCreditoUSUARIO", "USUARIO", "Usuário", false);
  gridAnaliseCreditoSOLICITAR_CREDITO =
      coluna("gridAnaliseCreditoSOLICITAR_CREDITO", "SOLICITAR_CREDITO", "Solicitar", true);
  colAprovarCredito = coluna("colAprovarCredito", "APROVAR_CREDITO", "Aprovar", true);
  gridAnaliseCredito->setDataSource(dsAnaliseCredito_.get());

  btnAdicionaAnaliseCredito = &ui::create<ui::Button>(&e, "btnAdicionaAnaliseCredito");
  btnAdicionaAnaliseCredito->setCaption("Adiciona");
  btnAdicionaAnaliseCredito->setParent(&grupo);
  btnExcluiAnaliseCredito = &ui::create<ui::Button>(&e, "btnExcluiAnaliseCredito");
  btnExcluiAnaliseCredito->setCaption("Exclui");
  btnExcluiAnaliseCredito->setParent(&grupo);
  btnExcluiAnaliseCredito->setLayout({.sameLine = true});
  e.portao().registraEscrita(*btnAdicionaAnaliseCredito);
  e.portao().registraEscrita(*btnExcluiAnaliseCredito);
  e.portao().registraGradeFilha(*gridAnaliseCredito);

  // Employees with a database account not yet listed for the company (bound, not written into
  // the text).
  GradeEscolha grade = ListaUsuarios(
      permissoes, {.sql = {"SELECT U.USERNAME \"Usuário\"", kUsuariosFuncionarios, " WHERE 1 = 1"},
                   .coluna = "U.USERNAME"});
  grade.adiciona.jaListado = kUsuarioJaSelecionado;
  // A user added from the pick starts with both flags at 0, so nothing is requested or approved
  // until a box is ticked.
  grade.adiciona.preenche = [](ChildDataset& d, const Value&) {
    d.fieldByName("SOLICITAR_CREDITO").setValue(Value(0));
    d.fieldByName("APROVAR_CREDITO").setValue(Value(0));
  };
  limites_ = std::make_unique<ChildGrid>(permissoes, e, std::move(grade), e.Garante());
  btnAdicionaAnaliseCredito->onClick = [this](ui::Component&) { btnAdicionaAnaliseCreditoClick(); };
  btnExcluiAnaliseCredito->onClick = [this](ui::Component&) { EvExcluirAnaliseCredityoClick(); };
  // A ticked flag is a row posted, written at once: it passes the gate.
  permissoes.beforePost = [this](db::Dataset&) { VerificaEscrita(editor_); };
}

// Builds the levels grid and the users grid side by side inside a panel. Each grid has a popup
// menu whose items go through the editor's write gate.
void AnaliseCredito::montaAlcadas(ui::TabSheet& pagina) {
  TF_ParametrosVendaDetalhe& e = editor_;
  Pn_AlcadaParaAprovacao = &ui::create<ui::Panel>(&e, "Pn_AlcadaParaAprovacao");
  Pn_AlcadaParaAprovacao->setParent(&pagina);
  auto& grupo = ui::create<ui::GroupBox>(&e, "grbAlcadasParaAprovacao");
  grupo.setCaption("Alçadas Para Aprovação");
  grupo.setParent(Pn_AlcadaParaAprovacao);

  auto menu = [&](const char* nome, ui::Control& grade) {
    auto& m = ui::create<ui::PopupMenu>(&e, nome);
    grade.setPopupMenu(&m);
    return &m;
  };
  auto entrada = [&](ui::PopupMenu& m, const char* nome, const char* caption, const char* atalho,
                     std::function<void()> acao) {
    auto& item = ui::create<ui::MenuItem>(&e, nome);
    item.setCaption(caption);
    const auto shortCut = ui::parseShortCut(atalho);
    // A shortcut text that cannot be parsed throws while the editor is being built. A misspelt key
    // name therefore stops the editor from opening instead of leaving the item without a key.
    if (!shortCut) throw Error(std::string("Tecla de atalho desconhecida: ") + atalho);
    item.setShortCut(*shortCut);
    m.add(item);
    item.onClick = [acao = std::move(acao)](ui::Component&) { acao(); };
    e.portao().registraEscrita(item);
    return &item;
  };
  auto grade = [&](const char* nome, db::DataSource& fonte) {
    auto& g = ui::create<ui::DBTableView>(&e, nome);
    g.setParent(&grupo);
    // Every grid except Grid_Alcadas is placed on the same line as the one before it, so the users
    // grid sits to the right of the levels grid.
    g.setLayout({.sameLine = std::string(nome) != "Grid_Alcadas", .heightLines = 6});
    g.setShowGroupBox(false);
    g.setDeleting(false);
    g.setDataSource(&fonte);
    e.portao().registraGradeFilha(g);
    return &g;
  };
  auto coluna = [&](ui::DBTableView& g, const std::string& campo, const char* legenda,
                    ui::CellEditor editorCelula, bool edita) {
    // The column's name is the grid's name followed by the field, e.g. "Grid_Alcadas" +
    // "VALOR_INICIAL" gives "Grid_AlcadasVALOR_INICIAL".
    auto& c = ui::create<ui::TableColumn>(&e, g.name() + campo);
    c.setFieldName(campo);
    c.setCaption(legenda);
    c.setEditor(std::move(editorCelula));
    c.setEditing(edita);
    g.addColumn(c);
    return &c;
  };

  // ---- levels
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  dsAlcadas_ = std::make_unique<db::DataSource>(&alcadas);
  Grid_Alcadas = grade("Grid_Alcadas", *dsAlcadas_);
  ui::CellEditor valor;
  valor.kind = ui::EditorKind::Number;
  valor.decimals = 2;
  valor.displayFormat = kFormatoValor;
  Grid_AlcadasID_ALCADA_LIMITE_CREDITO =
      coluna(*Grid_Alcadas, "ID_ALCADA_LIMITE_CREDITO", "ID", {}, false);
  Grid_AlcadasVALOR_INICIAL = coluna(*Grid_Alcadas, "VALOR_INICIAL", "Valor Inicial", valor, true);
  Grid_AlcadasVALOR_FINAL = coluna(*Grid_Alcadas, "VALOR_FINAL", "Valor Final", valor, true);
  pmAlcadas = menu("pmAlcadas", *Grid_Alcadas);
  AdicionaAlcada =
      entrada(*pmAlcadas, "AdicionaAlcada", "Ad&iciona", "Ins", [this] { AdicionaFaixa(); });
  ModificaAlcada =
      entrada(*pmAlcadas, "ModificaAlcada", "Modi&fica", "Enter", [this] { ModificaFaixa(); });
  ExcluiAlcada =
      entrada(*pmAlcadas, "ExcluiAlcada", "Excl&ui", "Ctrl+Del", [this] { ExcluiFaixa(); });
  // The display format is set again after each open, on the fields that open produced.
  alcadas.afterOpen = [](db::Dataset& d) {
    for (const char* campo : {"VALOR_INICIAL", "VALOR_FINAL"}) {
      d.fieldByName(campo).setDisplayFormat(kFormatoValor);
    }
  };
  alcadas.beforePost = [this](db::Dataset&) { antesGravarFaixa(); };
  // Selecting another level reloads its users. The reload is skipped while the dataset's controls
  // are disabled, so moves made with controls disabled do not requery the users for each row.
  alcadas.afterScroll = [this](db::Dataset& d) {
    if (!d.controlsDisabled()) reabreUsuarios();
  };
  // Closing the levels closes the users too, so the users grid never shows the users of a level
  // that is no longer current.
  alcadas.afterClose = [this](db::Dataset&) { Qr_Alcada_Limite_Credito_Usuario->close(); };
  faixasEmLinha_ = std::make_unique<InPlaceGrid>(alcadas, *Grid_Alcadas);

  // ---- authorised users of the current level
  ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  dsUsuarios_ = std::make_unique<db::DataSource>(&usuarios);
  Grid_UsuarioAutorizados = grade("Grid_UsuarioAutorizados", *dsUsuarios_);
  ui::CellEditor usuario;
  usuario.kind = ui::EditorKind::Button;
  usuario.buttons = {"..."};
  usuario.textReadOnly = false;
  Grid_UsuarioAutorizadosUSUARIO =
      coluna(*Grid_UsuarioAutorizados, "USUARIO", "Usuário", usuario, true);
  ui::CellEditor operacao;
  operacao.kind = ui::EditorKind::Combo;
  operacao.items = {{.caption = "Aprovação", .value = "A"}, {.caption = "Visto", .value = "V"}};
  Grid_UsuarioAutorizadosOPERACAO =
      coluna(*Grid_UsuarioAutorizados, "OPERACAO", "Operação", operacao, true);
  pmUsuariosAutorizados = menu("pmUsuariosAutorizados", *Grid_UsuarioAutorizados);
  AdicionaUsuarioAutorizado = entrada(*pmUsuariosAutorizados, "AdicionaUsuarioAutorizado",
                                      "Ad&iciona", "Ins", [this] { AdicionaUsuario(); });
  ModificaUsuarioAutorizado =
      entrada(*pmUsuariosAutorizados, "ModificaUsuarioAutorizado", "Modi&fica", "Enter", [this] {
        if (!vazio(*Qr_Alcada_Limite_Credito_Usuario)) Qr_Alcada_Limite_Credito_Usuario->edit();
      });
  ModificaUsuarioAutorizado->setVisible(false);
  ExcluiUsuarioAutorizado = entrada(*pmUsuariosAutorizados, "ExcluiUsuarioAutorizado", "Excl&ui",
                                    "Ctrl+Del", [this] { ExcluiUsuario(); });

  // Posting the new level runs antesGravarFaixa. An invalid level therefore aborts the user's
  // insert as well.
  usuarios.beforeInsert = [this](db::Dataset&) {
    // The level a new user refers to is stored first.
    if (Qr_Alcada_Limite_Credito->state() == db::DatasetState::Insert) {
      Qr_Alcada_Limite_Credito->post();
    }
  };
  // Resets the flag that onEditValueChanged checks, so a new row may be posted once the typed user
  // passes validation.
  usuarios.onNewRecord = [this](db::Dataset&) { ValidaUsuarioAlcada = "N"; };
  usuarios.beforePost = [this](db::Dataset&) { antesGravarUsuario(); };
  // The column's own afterPost writes the row; the flag is set once the post went through.
  Grid_UsuarioAutorizadosUSUARIO->onButtonClick = [this](ui::TableColumn&, int) {
    EscolheUsuario();
  };
  // Empty text passes through unchanged. Otherwise confereUsuario replaces the typed text with the
  // account's own spelling, or refuses it after setting the flag to "S".
  Grid_UsuarioAutorizadosUSUARIO->onValidate = [this](ui::TableColumn&, Value& valor, std::string&,
                                                      bool&) {
    ValidaUsuarioAlcada = "N";
    const std::string digitado = valor.isNull() ? std::string() : trim(valor.asText());
    if (!digitado.empty()) valor = Value(confereUsuario(digitado));
  };
  // The row is posted only while the flag is "N". After a refusal it stays "S", so the open row is
  // left for correction instead of being posted again.
  Grid_UsuarioAutorizadosUSUARIO->onEditValueChanged = [this](ui::TableColumn&) {
    ChildDataset& d = *Qr_Alcada_Limite_Credito_Usuario;
    if (ValidaUsuarioAlcada == "N" && editando(d)) {
      VerificaEscrita(*Grid_UsuarioAutorizados);
      d.post();
      ValidaUsuarioAlcada = "N";
    }
  };
  // Closing the drop-down posts the row.
  Grid_UsuarioAutorizadosOPERACAO->onEditValueChanged = [this](ui::TableColumn&) {
    ChildDataset& d = *Qr_Alcada_Limite_Credito_Usuario;
    if (editando(d)) {
      VerificaEscrita(*Grid_UsuarioAutorizados);
      d.post();
    }
  };
  usuariosEmLinha_ = std::make_unique<InPlaceGrid>(usuarios, *Grid_UsuarioAutorizados);
}

void AnaliseCredito::montaCopia(ui::TabSheet& pagina) {
  SpB_CopiarRegrasAnaliseCredito =
      &ui::create<ui::SpeedButton>(&editor_, "SpB_CopiarRegrasAnaliseCredito");
  SpB_CopiarRegrasAnaliseCredito->setCaption("Copiar Regras");
  SpB_CopiarRegrasAnaliseCredito->setHint(
      "Copia as configurações de Análise de Crédito para todas as Empresas do Grupo "
      "Matriz/Filial");
  SpB_CopiarRegrasAnaliseCredito->setParent(&pagina);
  SpB_CopiarRegrasAnaliseCredito->onClick = [this](ui::Component&) {
    SpB_CopiarRegrasAnaliseCreditoClick();
  };
  editor_.portao().registraEscrita(*SpB_CopiarRegrasAnaliseCredito);
}

// Returns false when the record is closed, the column is missing, or the value is anything other
// than exactly 1. For example, 0, null and 2 all give false.
bool AnaliseCredito::registroLigado(const char* coluna) const {
  const db::Dataset& r = editor_.tabela();
  const db::Field* campo = r.active() ? r.findField(coluna) : nullptr;
  return campo && campo->value() == Value(1);
}

// Reads both switches from the record itself, not from the controls, so the panel and the enabled
// state match whatever record was just loaded.
void AnaliseCredito::EvAtivaAnaliseCreditoChange() {
  AplicaPainelAlcada(registroLigado("ALCADA_APROVAR_AVFINANCEIRA"));
  controle_->apply(registroLigado("ATIVAR_CONTROLE_ANALI_CREDITO"));
}

// The Aprovar column of the credit-users grid is shown only when levels are not used. Levels and
// their users are reopened only when they are used; otherwise both stay closed, through the
// afterClose handler.
void AnaliseCredito::AplicaPainelAlcada(bool utiliza) {
  Pn_AlcadaParaAprovacao->setVisible(utiliza);
  colAprovarCredito->setVisible(!utiliza);
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  // A level being typed is dropped with the panel, as closing a dataset drops its edit.
  alcadas.close();
  if (utiliza) {
    alcadas.reabre();
    reabreUsuarios();
  }
}

// Without an open level there is no id to bind, so the users are closed instead of being queried
// with a null parameter.
void AnaliseCredito::reabreUsuarios() {
  ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  if (!Qr_Alcada_Limite_Credito->active()) {
    usuarios.close();
    return;
  }
  usuarios.reabre();
}

// ---- credit users -----------------------------------------------------------------------------

void AnaliseCredito::btnAdicionaAnaliseCreditoClick() {
  limites_->Adiciona();
}

// An empty grid returns before the write check, so pressing Exclui there shows nothing.
void AnaliseCredito::EvExcluirAnaliseCredityoClick() {
  ChildDataset& permissoes = *editor_.Q_AnaliseCredito;
  if (vazio(permissoes)) return;
  VerificaEscrita(editor_);
  // The editor's delete works on its MainTable: the record's dataset comes back whatever
  // happens, or the next save would store the credit users instead of the record.
  struct Restaura {
    db::Dataset*& alvo;
    db::Dataset* valor;
    ~Restaura() { alvo = valor; }
  } restaura{editor_.MainTable, editor_.MainTable};
  editor_.ExcluiRegistro(permissoes, true);
}

// ---- levels -------------------------------------------------------------------------------

std::string AnaliseCredito::textoValor(const char* coluna) const {
  // A null value gives an empty string; any other value is formatted with the same kFormatoValor
  // the grid displays.
  const db::Field& campo = Qr_Alcada_Limite_Credito->fieldByName(coluna);
  return campo.isNull() ? std::string() : formatNumber(campo.asFloat(), kFormatoValor);
}

// Passing the child row lets GaranteGravado know which row is being posted. Abort cancels that
// child's post.
void AnaliseCredito::gravaRegistro(const db::Dataset& filho) {
  // A record the save button refuses is not stored by a child post either.
  if (!editor_.GaranteGravado(true, &filho)) throw Abort();
}

// The checks run in this order: write gate, both values present, start not above end, no overlap
// with other levels, and finally the editor's record saved. Any failure aborts the post and leaves
// the row open.
void AnaliseCredito::antesGravarFaixa() {
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  VerificaEscrita(editor_);
  const db::Field& inicial = alcadas.fieldByName("VALOR_INICIAL");
  const db::Field& final_ = alcadas.fieldByName("VALOR_FINAL");
  if (inicial.isNull()) recusa(kValorInicialObrigatorio);
  if (final_.isNull()) recusa(kValorFinalObrigatorio);
  // Equal ends are allowed: 100 to 100 passes, while 500 to 100 is refused.
  if (inicial.asFloat() > final_.asFloat()) {
    recusa("Atenção! O Valor Final [ " + textoValor("VALOR_FINAL") +
           " ] não pode ser Menor que Valor Inicial [ " + textoValor("VALOR_INICIAL") + " ].");
  }
  // The four BETWEEN tests catch every intersection with another level. Against an existing
  // 100–500, the range 400–900 matches the first test, 50–1000 matches the third, and 500–900 also
  // matches because BETWEEN includes its ends.
  db::Query sobreposta(alcadas.connection());
  sobreposta.setSqlLines({"SELECT 1 FROM korva_ven.alcada_limite_credito A",
                          " WHERE A.ID_ALCADA_LIMITE_CREDITO <> :ID",
                          "   AND (:INICIAL BETWEEN A.VALOR_INICIAL AND A.VALOR_FINAL",
                          "     OR :FINAL BETWEEN A.VALOR_INICIAL AND A.VALOR_FINAL",
                          "     OR A.VALOR_INICIAL BETWEEN :INICIAL AND :FINAL",
                          "     OR A.VALOR_FINAL BETWEEN :INICIAL AND :FINAL)"});
  const Value id = alcadas.fieldByName("ID_ALCADA_LIMITE_CREDITO").value();
  // A new row has no id yet, so it is sent as 0. With a null, "A.ID <> :ID" would never be true,
  // and the overlap check would find nothing.
  sobreposta.paramByName("ID").setValue(id.isNull() ? Value(0) : id);
  sobreposta.paramByName("INICIAL").setValue(Value(inicial.asFloat()));
  sobreposta.paramByName("FINAL").setValue(Value(final_.asFloat()));
  sobreposta.open();
  const bool existe = !sobreposta.isEmpty();
  sobreposta.close();
  if (existe) recusa(kFaixaSobreposta);
  gravaRegistro(alcadas);
}

// The write check comes first. If the levels are closed, which happens when the panel is off,
// nothing is inserted.
void AnaliseCredito::AdicionaFaixa() {
  VerificaEscrita(*Grid_Alcadas);
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  if (!alcadas.active()) return;
  alcadas.insert();
}

void AnaliseCredito::ModificaFaixa() {
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  if (vazio(alcadas)) return;
  alcadas.edit();
}

// A level that still has users is refused before anything else is asked. An empty grid or an
// unsaved row (null key) returns silently, and answering No aborts.
void AnaliseCredito::ExcluiFaixa() {
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  if (!vazio(*Qr_Alcada_Limite_Credito_Usuario)) recusa(kFaixaComUsuarios);
  if (alcadas.chaveAtual().isNull()) return;
  if (!confirma(kPerguntaExcluir)) throw Abort();
  VerificaEscrita(*Grid_Alcadas);
  // If the delete fails, pending cached changes are dropped and the levels are read again, so the
  // grid shows the stored rows before the error is passed on.
  try {
    alcadas.remove();
  } catch (...) {
    if (alcadas.cachedUpdates()) alcadas.cancelUpdates();
    alcadas.reabre();
    throw;
  }
  alcadas.reabre();
}

// ---- authorised users ---------------------------------------------------------------------

std::string AnaliseCredito::confereUsuario(const std::string& digitado) {
  // Runs two checks: the typed name must match an employee's account, ignoring case, and that
  // account must not already be listed under the current level.
  db::Connection& conexao = Qr_Alcada_Limite_Credito_Usuario->connection();
  db::Query cadastrado(conexao);
  cadastrado.setSqlLines({"SELECT U.USERNAME", kUsuariosFuncionarios,
                          " WHERE F.USERNAME IS NOT NULL AND UPPER(U.USERNAME) = UPPER(:USUARIO)"});
  cadastrado.paramByName("USUARIO").setValue(Value(digitado));
  cadastrado.open();
  if (cadastrado.isEmpty()) {
    // The flag is set to "S" before the refusal, so the column's onEditValueChanged will not post
    // the rejected row.
    ValidaUsuarioAlcada = "S";
    recusa(kUsuarioNaoCadastrado);
  }
  // Stored as the account is spelt, or the user's session would never match the row.
  const std::string usuario = cadastrado.fieldByName("USERNAME").asText();
  cadastrado.close();

  const ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  db::Query repetido(conexao);
  repetido.setSqlLines({"SELECT 1 FROM korva_ven.alcada_limite_credito_usuario",
                        " WHERE ID_ALCADA_LIMITE_CREDITO = :ALCADA",
                        "   AND ID_ALCADA_LIMITE_CREDITO_USUAR <> :ID",
                        "   AND UPPER(USUARIO) = UPPER(:USUARIO)"});
  const Value id = usuarios.fieldByName("ID_ALCADA_LIMITE_CREDITO_USUAR").value();
  repetido.paramByName("ALCADA").setValue(
      Qr_Alcada_Limite_Credito->fieldByName("ID_ALCADA_LIMITE_CREDITO").value());
  // The same null-to-0 rule as the overlap check: a row not yet stored has no id to exclude, so 0
  // is bound instead.
  repetido.paramByName("ID").setValue(id.isNull() ? Value(0) : id);
  repetido.paramByName("USUARIO").setValue(Value(usuario));
  repetido.open();
  if (!repetido.isEmpty()) {
    ValidaUsuarioAlcada = "S";
    recusa("Usuário " + digitado + " já cadastrado para a faixa " + textoValor("VALOR_INICIAL") +
           " a " + textoValor("VALOR_FINAL") + "!");
  }
  return usuario;
}

// The row's own user and operation must be filled in. The user is then rechecked and stored with
// the account's spelling before the editor's record is saved.
void AnaliseCredito::antesGravarUsuario() {
  ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  VerificaEscrita(editor_);
  db::Field& usuario = usuarios.fieldByName("USUARIO");
  if (trim(usuario.asText()).empty()) recusa(kUsuarioObrigatorio);
  if (trim(usuarios.fieldByName("OPERACAO").asText()).empty()) recusa(kOperacaoObrigatoria);
  const std::string grafia = confereUsuario(trim(usuario.asText()));
  // The field is rewritten only when the spelling differs. For example, "joao" typed for the
  // account "JOAO" is stored as "JOAO".
  if (usuario.asText() != grafia) usuario.setValue(Value(grafia));
  gravaRegistro(usuarios);
}

// Without a level there is nothing for the user to belong to, so the pick is not opened.
void AnaliseCredito::AdicionaUsuario() {
  if (vazio(*Qr_Alcada_Limite_Credito)) recusa(kSemFaixa);
  EscolheUsuario();
}

void AnaliseCredito::EscolheUsuario() {
  ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  VerificaEscrita(*Grid_UsuarioAutorizados);
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  // From browse, or with the users closed, a new row is inserted for the pick. If a row is already
  // open, the pick fills that row instead.
  if (usuarios.state() == db::DatasetState::Browse || !usuarios.active()) {
    if (!usuarios.active()) reabreUsuarios();
    if (!usuarios.active()) recusa(kSemFaixa);
    usuarios.insert();
  }
  const Value alcada = Qr_Alcada_Limite_Credito->fieldByName("ID_ALCADA_LIMITE_CREDITO").value();
  // The search omits employees already listed under this level. The level id is bound as a
  // parameter, not written into the SQL text.
  const Value escolhido = framework::F_PesquisaGlobalXE->Open(
      std::string("SELECT U.USERNAME \"Usuário\", F.NOME \"Nome\"\n") + kUsuariosFuncionarios +
          "\n WHERE F.USERNAME IS NOT NULL\n"
          "   AND NOT EXISTS (SELECT 1 FROM korva_ven.alcada_limite_credito_usuario X\n"
          "                    WHERE X.USUARIO = U.USERNAME\n"
          "                      AND X.ID_ALCADA_LIMITE_CREDITO = :ID_ALCADA)\n",
      1, 1, 1, framework::pgWordSearch, {}, db::BoundValues{{"ID_ALCADA", alcada}});
  // Closing the search without a choice cancels the open row, whether it was inserted for the pick
  // or was already being edited.
  if (escolhido.isNull()) {
    usuarios.cancel();
    return;
  }
  usuarios.fieldByName("USUARIO").setValue(escolhido);
  try {
    // The post runs antesGravarUsuario, which may still refuse the chosen user.
    usuarios.post();
  } catch (...) {
    // A refused row goes, as the pick does without a choice.
    if (editando(usuarios)) usuarios.cancel();
    throw;
  }
  ValidaUsuarioAlcada = "N";
}

void AnaliseCredito::ExcluiUsuario() {
  ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  if (usuarios.chaveAtual().isNull()) return;
  if (!confirma(kPerguntaExcluir)) throw Abort();
  VerificaEscrita(*Grid_UsuarioAutorizados);
  try {
    usuarios.remove();
  } catch (...) {
    if (usuarios.cachedUpdates()) usuarios.cancelUpdates();
    reabreUsuarios();
    throw;
  }
  reabreUsuarios();
}

// ---- copy of the rules --------------------------------------------------------------------

void AnaliseCredito::SpB_CopiarRegrasAnaliseCreditoClick() {
  ChildDataset& permissoes = *editor_.Q_AnaliseCredito;
  ChildDataset& alcadas = *Qr_Alcada_Limite_Credito;
  ChildDataset& usuarios = *Qr_Alcada_Limite_Credito_Usuario;
  VerificaEscrita(editor_);
  // Copying is refused only when all three lists are empty; if any one has rows, the copy goes
  // ahead.
  if (vazio(permissoes) && vazio(alcadas) && vazio(usuarios)) recusa(kNadaACopiar);
  // Asked before anything is stored: "Não" leaves everything as it was.
  if (ui::messageDlg(kPerguntaCopiar, ui::MessageIcon::Confirmation, ui::MessageButtons::yesNo()) !=
      ui::ModalResult::Yes) {
    return;
  }
  // The group receives what is stored: the record with the editor's whole save, then the rows
  // in progress.
  if (!editor_.GaranteGravado(true)) return;
  // Rows still being typed are stored, so the copy sees them, and are then put back into edit so
  // the screen stays as the user left it.
  for (ChildDataset* d : {&permissoes, &alcadas, &usuarios}) {
    if (!editando(*d)) continue;
    d->post();
    d->edit();
  }

  db::Dataset& registro = editor_.tabela();
  // A null column gives 0; any other value is cut to a whole number, e.g. 2.0 gives 2.
  auto inteiro = [&](const char* coluna) {
    const Value v = registro.fieldByName(coluna).value();
    return Value(static_cast<std::int64_t>(v.isNull() ? 0 : v.asFloat()));
  };
  db::Query bloco(registro.connection());
  // The block commits inside itself, so the copy is stored even if the editor is then closed
  // without saving.
  bloco.setSqlLines({"BEGIN",
                     "  KORVA_VEN.PKG_ALCADA_LIMITE_CREDITO.COPIAR_REGRAS_ANALISE_CREDITO(",
                     "    P_CODIGO_EMPRESA => :P_CODIGO_EMPRESA,",
                     "    P_ALCADA_APROVAR_AVFINANCEIRA => :P_ALCADA_APROVAR_AVFINANCEIRA,",
                     "    P_APROVAR_DESBLOQUEIO_INATIVOS => :P_APROVAR_DESBLOQUEIO_INATIVOS,",
                     "    P_APROVAR_DESBLOQ_INADIMPLENTE => :P_APROVAR_DESBLOQ_INADIMPLENTE);",
                     "  COMMIT;", "END;"});
  bloco.paramByName("P_CODIGO_EMPRESA").setValue(inteiro("CODIGO_EMPRESA"));
  bloco.paramByName("P_ALCADA_APROVAR_AVFINANCEIRA")
      .setValue(inteiro("ALCADA_APROVAR_AVFINANCEIRA"));
  bloco.paramByName("P_APROVAR_DESBLOQUEIO_INATIVOS")
      .setValue(inteiro("APROVAR_DESBLOQUEIO_INATIVOS"));
  bloco.paramByName("P_APROVAR_DESBLOQ_INADIMPLENTE")
      .setValue(inteiro("APROVAR_DESBLOQ_INADIMPLENTE"));
  // Abort passes through untouched. Any other failure is shown in a box with kErroCopia and the
  // error's message, and the success box appears only when the block returns.
  try {
    bloco.exec();
  } catch (const Abort&) {
    throw;
  } catch (const std::exception& erro) {
    ui::messageDlg(std::string(kErroCopia) + "\r\n" + erro.what(), ui::MessageIcon::Error,
                   ui::MessageButtons::ok());
    return;
  }
  ui::messageDlg(kCopiaRealizada, ui::MessageIcon::Information, ui::MessageButtons::ok());
}

// ---- save ---------------------------------------------------------------------------------

void AnaliseCredito::GravaPendentes() {
  // The child that is already being saved is skipped, so it is not posted a second time. Levels
  // are posted before users, so a user's new level is stored first.
  const db::Dataset* emGravacao = editor_.FilhoEmGravacao();
  for (ChildDataset* d : {Qr_Alcada_Limite_Credito.get(), Qr_Alcada_Limite_Credito_Usuario.get()}) {
    if (d != emGravacao && editando(*d)) d->post();
  }
}

}  // namespace korva::editor
