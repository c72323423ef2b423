/*
 * Builds three modal dialogs. The first lists the companies that no KORVA_FIS.FILIAL row names as
 * a branch. Each click on a row's "Incluir" box writes the inverted PARTICIPA_CREDITO_COBRANCA
 * flag straight to KORVA_FIS.EMPRESA with its own UPDATE, then reloads the list.
 * ReprocessamentoCliente gives the two reprocessing dialogs their shared parts: a client edit (0
 * means all clients) with search and name label, and a "Reprocessar" click. That click runs the
 * subclass's verifica, checks that the client exists and that writing is allowed, then runs the
 * subclass's PL/SQL block (bloco) with the client and the subclass's dates (vinculaDatas) behind a
 * wait panel.
 */
#include "editor/detalhe_credito_cobranca.h"

#include <cmath>

#include "editor/write_point.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"
#include "session/global_library.h"
#include "session/server_queries.h"

namespace korva::editor {

namespace {

// Edit mask used by every date field of both reprocessing dialogs, so data() always parses text of
// the same shape.
constexpr const char* kMascaraData = "!99/99/0000;1;_";

// Keeps the whole day and drops the time of day by flooring the day count: 45000.75 gives 45000.
// Every date comparison in this file goes through it, so a time part never makes today count as
// later than today.
double dia(DateTime valor) {
  return std::floor(valor.days);
}

}  // namespace

// ---- participation --------------------------------------------------------------------------

TF_ParametrosVendaDetalheParticipaCreditoCobranca::
    TF_ParametrosVendaDetalheParticipaCreditoCobranca(ui::Component* owner,
                                                      const ui::Component& editor)
    : TCF_Single_FormXE(owner, "F_ParametrosVendaDetalheParticipaCreditoCobranca"),
      editor_(editor) {
  setClassName("TF_ParametrosVendaDetalheParticipaCreditoCobranca");
  setCaption("Participa Crédito e Cobrança");
  // The WHERE keeps only companies that no FILIAL row names as a branch. The list runs on the
  // session's main connection, the same one Marca's UPDATE uses.
  Q_Empresas = std::make_unique<db::Dataset>(session::mainConnection());
  Q_Empresas->setSqlLines(
      {"SELECT E.CODIGO_EMPRESA \"Codigo\", E.RAZAO_SOCIAL \"Razão_Social\",",
       "       E.NOME_FANTASIA \"Nome Fantasia\", E.CGC \"CGC\", E.PARTICIPA_CREDITO_COBRANCA",
       "  FROM KORVA_FIS.EMPRESA E",
       "  LEFT JOIN KORVA_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = E.EMPRESA_PLANO_CONTAS_ESPELHO",
       " WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIS.FILIAL F",
       "                    WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)",
       " ORDER BY E.CODIGO_EMPRESA"});
  DS_Empresas = std::make_unique<db::DataSource>(Q_Empresas.get());

  cxGridEmpresas = &ui::create<ui::DBTableView>(this, "cxGridEmpresas");
  cxGridEmpresas->setParent(this);
  cxGridEmpresas->setLayout({.heightLines = 12, .stretch = true});
  cxGridEmpresas->setInserting(false);
  cxGridEmpresas->setDeleting(false);
  cxGridEmpresas->setShowGroupBox(false);
  auto coluna = [&](const char* nome, const char* campo, const char* legenda) {
    auto& c = ui::create<ui::TableColumn>(this, nome);
    c.setFieldName(campo);
    c.setCaption(legenda);
    c.setEditing(false);
    cxGridEmpresas->addColumn(c);
    return &c;
  };
  // The "Codigo" field is the company key. Both Marca's UPDATE and the reload after a change rely
  // on it to find the row again.
  coluna("cxGridEmpresasCodigo", "Codigo", "Filial");
  coluna("cxGridEmpresasRazao_Social", "Razão_Social", "Razão_Social");
  coluna("cxGridEmpresasCGC", "CGC", "CGC");
  cxGridEmpresasPARTICIPA_CREDITO_COBRANCA =
      &ui::create<ui::TableColumn>(this, "cxGridEmpresasPARTICIPA_CREDITO_COBRANCA");
  ui::TableColumn& incluir = *cxGridEmpresasPARTICIPA_CREDITO_COBRANCA;
  incluir.setFieldName("PARTICIPA_CREDITO_COBRANCA");
  incluir.setCaption("Incluir");
  ui::CellEditor caixa;
  caixa.kind = ui::EditorKind::Check;
  incluir.setEditor(caixa);
  // Marca decides and stores the new flag, then overwrites the value being validated. The grid
  // therefore shows the stored state, not whatever the check box produced.
  incluir.onValidate = [this](ui::TableColumn&, Value& valor, std::string&, bool&) {
    Marca(valor);
  };
  // The list shows what is stored: the row's edit is dropped and the list read again.
  incluir.onEditValueChanged = [this](ui::TableColumn&) {
    // The code is read before close(), because the row's fields are gone once the dataset is
    // closed. locate() then puts the cursor back on the same company.
    const Value codigo = Q_Empresas->fieldByName("Codigo").value();
    // Clicking the box leaves the dataset in an editing state. Cancelling it means the grid never
    // posts the row, so Marca's UPDATE is the only write.
    if (Q_Empresas->state() != db::DatasetState::Browse) Q_Empresas->cancel();
    Q_Empresas->close();
    Q_Empresas->open();
    Q_Empresas->locate("Codigo", codigo);
  };
  cxGridEmpresas->addColumn(incluir);
  cxGridEmpresas->setDataSource(DS_Empresas.get());
  Q_Empresas->open();
}

TF_ParametrosVendaDetalheParticipaCreditoCobranca::
    ~TF_ParametrosVendaDetalheParticipaCreditoCobranca() = default;

// VerificaEscrita runs before the flag is read and before any UPDATE is sent. Its check therefore
// comes ahead of every database change made here.
void TF_ParametrosVendaDetalheParticipaCreditoCobranca::Marca(Value& valor) {
  VerificaEscrita(editor_);
  const Value antes = Q_Empresas->fieldByName("PARTICIPA_CREDITO_COBRANCA").value();
  // The flag is inverted from its stored value: 1 gives 0, 2 gives 0, 0 gives 1, and null gives 1.
  // Any non-zero value counts as taking part.
  const int novo = !antes.isNull() && antes.asFloat() != 0 ? 0 : 1;
  db::Query update(session::mainConnection());
  update.setSql(
      "UPDATE KORVA_FIS.EMPRESA SET PARTICIPA_CREDITO_COBRANCA = :PARTICIPA "
      "WHERE CODIGO_EMPRESA = :CODIGO");
  update.paramByName("PARTICIPA").setValue(Value(novo));
  // The company is the current row of Q_Empresas, which is the row whose box was clicked.
  update.paramByName("CODIGO").setValue(Q_Empresas->fieldByName("Codigo").value());
  update.exec();
  valor = Value(novo);
}

// ---- reprocessing ---------------------------------------------------------------------------

ReprocessamentoCliente::ReprocessamentoCliente(ui::Component* owner, std::string name,
                                               std::string caption, const ui::Component& editor)
    : TCF_Single_FormXE(owner, std::move(name)), editor_(editor) {
  setCaption(std::move(caption));
  B_Reprocessar = &addToolButton("B_Reprocessar", "&Reprocessar", "Reprocessar", "reprocessar");
  B_Reprocessar->onClick = [this](ui::Component&) { B_ReprocessarClick(); };

  ui::FieldRow linha(*this, "Cliente");
  edtClienteMac = &linha.add<ui::Edit>("edtClienteMac", {.widthChars = 10});
  // "0" means all clients, which is why the label below starts as kTodos.
  edtClienteMac->setText("0");
  edtClienteMac->setAlignment(ui::TextAlignment::Right);
  edtClienteMac->onExit = [this](ui::Component&) { edtClienteMacExit(); };
  // F3 opens the same search as the button. Setting the key to 0 stops the keystroke from being
  // handled any further.
  edtClienteMac->onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    if (key == ui::keys::F3) {
      key = 0;
      btn_ClienteMacClick();
    }
  };
  btn_ClienteMac = &linha.addSearchButton("btn_ClienteMac");
  btn_ClienteMac->onClick = [this](ui::Component&) { btn_ClienteMacClick(); };
  lblClienteMac = &linha.add<ui::Label>("lblClienteMac", {.stretch = true});
  lblClienteMac->setCaption(kTodos);

  // The panel stays hidden until B_ReprocessarClick shows it for the duration of the block.
  pnlReprocesso = &ui::create<ui::Panel>(this, "pnlReprocesso");
  pnlReprocesso->setParent(this);
  pnlReprocesso->setCaption("Reprocessando, aguarde...");
  pnlReprocesso->setVisible(false);
}

// Focus is moved to the edit before the search opens. After a pick, edtClienteMacExit is called
// directly, because setting the text from code does not fire the edit's exit event.
void ReprocessamentoCliente::btn_ClienteMacClick() {
  edtClienteMac->setFocus();
  const Value codigo = framework::F_PesquisaGlobalXE->Open(
      "SELECT C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\",\n"
      "       C.NOME_FANTAZIA \"Fantasia\"\n"
      "  FROM KORVA_FIN.CLIENTE C\n"
      " ORDER BY C.CODIGO_CLIENTE",
      1, 2, 3, framework::pgWordSearch);
  // A null result leaves the edit and the label as they were.
  if (codigo.isNull()) return;
  edtClienteMac->setText(codigo.asText());
  edtClienteMacExit();
}

// A blank or 0 client shows kTodos. Otherwise the label shows the client's NOME_FANTAZIA, or stays
// empty when no such client exists. An unknown code is only refused later, in B_ReprocessarClick.
void ReprocessamentoCliente::edtClienteMacExit() {
  const double codigo = cliente();
  if (codigo == 0) {
    lblClienteMac->setCaption(kTodos);
    return;
  }
  const Value nome =
      BuscaCampo("KORVA_FIN.CLIENTE", "NOME_FANTAZIA", "CODIGO_CLIENTE", "", Value(codigo));
  lblClienteMac->setCaption(nome.isNull() ? std::string() : nome.asText());
}

// An all-space text counts as 0, meaning all clients. Otherwise the number is truncated toward
// zero: "12.7" gives 12 and "-3.5" gives -3.
double ReprocessamentoCliente::cliente() const {
  std::string texto = edtClienteMac->text();
  if (texto.find_first_not_of(' ') == std::string::npos) return 0;
  const Value valor(texto);
  const double numero = valor.asFloat();  // an invalid number is the conversion's error
  return std::trunc(numero);
}

// parseDate returns an empty result for text that is not a date, which is turned into an Error
// quoting the text. A valid date is cut down to its day by dia().
DateTime ReprocessamentoCliente::data(const ui::Edit& edit) {
  const auto lida = parseDate(edit.text());
  if (!lida) throw Error("'" + edit.text() + "' não é uma data válida.");
  return DateTime(dia(*lida));
}

// Shows the message, then throws Abort, so none of the caller's later steps run. No state is
// changed before the throw.
void ReprocessamentoCliente::recusa(const char* mensagem) {
  ui::messageDlg(mensagem, ui::MessageIcon::Information, ui::MessageButtons::ok());
  throw Abort();
}

void ReprocessamentoCliente::B_ReprocessarClick() {
  // Leaving the focused edit runs its exit first, as the toolkit does when focus is removed.
  if (edtClienteMac->focused()) edtClienteMacExit();
  // The subclass's date checks run first, then the client check, then the write permission check.
  // A refusal at any step stops everything before the block is built.
  verifica();
  const double codigo = cliente();
  // A client that does not exist would recalculate nothing and still report success.
  if (codigo != 0 &&
      BuscaCampo("KORVA_FIN.CLIENTE", "CODIGO_CLIENTE", "CODIGO_CLIENTE", "", Value(codigo))
          .isNull()) {
    recusa(kClienteNaoCadastrado);
  }
  VerificaEscrita(editor_);

  db::Query bloco(session::mainConnection());
  bloco.setSql(this->bloco());
  // A client of 0 is bound as 0 and passed to the procedure for all clients.
  bloco.paramByName("CLIENTE").setValue(Value(codigo));
  // The subclass binds its dates by parsing the edits again with data(). verifica has already
  // confirmed that they parse.
  vinculaDatas(bloco);
  ui::Application& app = ui::Application::instance();
  pnlReprocesso->setVisible(true);
  app.setCursor(ui::Cursor::HourGlass);
  // The routine holds the thread: the panel is painted before it starts.
  app.windows().processPaint();
  // The destructor hides the panel and restores the cursor when the block finishes and also when
  // exec throws. In the throwing case the success message below is skipped.
  struct Esconde {
    ui::Panel& painel;
    ui::Application& app;
    ~Esconde() {
      painel.setVisible(false);
      app.setCursor(ui::Cursor::Default);
    }
  };
  {
    Esconde esconde{*pnlReprocesso, app};
    // The block ends with its own COMMIT, so the recalculation is saved by the procedure call
    // itself.
    bloco.exec();
  }
  ui::messageDlg(kConcluido, ui::MessageIcon::Information, ui::MessageButtons::ok());
}

// ---- largest accumulation -------------------------------------------------------------------

TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::TF_ParametrosVendaDetalheReprocessarMaiorAcumulo(
    ui::Component* owner, const ui::Component& editor)
    : ReprocessamentoCliente(owner, "F_ParametrosVendaDetalheReprocessarMaiorAcumulo",
                             "Reprocessar Maior Acúmulo", editor) {
  setClassName("TF_ParametrosVendaDetalheReprocessarMaiorAcumulo");
  ui::FieldRow linha(*this, "Período");
  edtDataInicial = &linha.add<ui::MaskEdit>("edtDataInicial", {.widthChars = 10});
  edtDataInicial->setEditMask(kMascaraData);
  auto& ate = linha.add<ui::Label>("lblAte");
  ate.setCaption("até");
  edtDataFinal = &linha.add<ui::MaskEdit>("edtDataFinal", {.widthChars = 10});
  edtDataFinal->setEditMask(kMascaraData);
  const std::string proposta = formatDate(DataProposta(DataHoraServidor()));
  edtDataInicial->setText(proposta);
  edtDataFinal->setText(proposta);
}

// Proposes a day counted back from the server date: two days back on Wednesday through Saturday,
// three on Sunday and four on Monday or Tuesday. For example, with d = 9, (9+6) mod 7 = 1, so
// semana = 2 (Monday), atras = 4, and the result is day 5, a Thursday. The proposal therefore
// never falls on a weekend.
DateTime TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::DataProposta(DateTime hoje) {
  const double d = dia(hoje);
  // 1 = Sunday ... 7 = Saturday; day 0 of the calendar is a Saturday.
  const int semana = static_cast<int>(std::fmod(std::fmod(d + 6, 7) + 7, 7)) + 1;
  const int atras = semana == 1 ? 3 : (semana <= 3 ? 4 : 2);
  return DateTime(d - atras);
}

// Both dates must be strictly before today, and the start may equal the end but not come after it.
// Today here comes from the local clock ui::now(), while the proposed dates come from
// DataHoraServidor.
void TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::verifica() {
  const DateTime inicio = data(*edtDataInicial);
  const DateTime fim = data(*edtDataFinal);
  const double hoje = dia(ui::now());
  if (inicio.days >= hoje || fim.days >= hoje) recusa(kDataDeHoje);
  if (inicio.days > fim.days) recusa(kPeriodoInvertido);
}

// The client is bound by the base class, and vinculaDatas below binds the two dates.
std::string TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::bloco() const {
  return "BEGIN\n"
         "  KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(:CLIENTE, :DATA_INICIO, "
         ":DATA_FIM);\n"
         "  COMMIT;\n"
         "END;";
}

void TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::vinculaDatas(db::Query& bloco) const {
  bloco.paramByName("DATA_INICIO").setValue(Value(data(*edtDataInicial)));
  bloco.paramByName("DATA_FIM").setValue(Value(data(*edtDataFinal)));
}

// ---- largest exposure -----------------------------------------------------------------------

TF_ParametrosVendaDetalheReprocessarMaiorExposicao::
    TF_ParametrosVendaDetalheReprocessarMaiorExposicao(ui::Component* owner,
                                                       const ui::Component& editor)
    : ReprocessamentoCliente(owner, "F_ParametrosVendaDetalheReprocessarMaiorExposicao",
                             "Reprocessar Maior Exposição Cliente", editor) {
  setClassName("TF_ParametrosVendaDetalheReprocessarMaiorExposicao");
  ui::FieldRow linha(*this, "Data Base");
  edtDataBase = &linha.add<ui::MaskEdit>("edtDataBase", {.widthChars = 10});
  edtDataBase->setEditMask(kMascaraData);
  // Proposes the server's current day, which verifica accepts.
  edtDataBase->setText(formatDate(DateTime(dia(DataHoraServidor()))));
}

void TF_ParametrosVendaDetalheReprocessarMaiorExposicao::verifica() {
  // Only a date after today is refused, so today itself is allowed, unlike the accumulation
  // dialog.
  if (data(*edtDataBase).days > dia(ui::now())) recusa(kDataFutura);
}

std::string TF_ParametrosVendaDetalheReprocessarMaiorExposicao::bloco() const {
  return "BEGIN\n"
         "  KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(:CLIENTE, :DATA_BASE);\n"
         "  COMMIT;\n"
         "END;";
}

void TF_ParametrosVendaDetalheReprocessarMaiorExposicao::vinculaDatas(db::Query& bloco) const {
  bloco.paramByName("DATA_BASE").setValue(Value(data(*edtDataBase)));
}

}  // namespace korva::editor
