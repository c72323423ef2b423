/*
 * Shows the change log of the sales parameters for the record's company and can put a logged
 * earlier value back into the open record. The dialog reads the log rows under the company key,
 * optionally narrowed by a caption filter, and keeps a list of each row's column name that is used
 * to mask secret values. A restore is allowed only for a written, non-secret column when the
 * editor's gate permits writing; it changes the record or the DANFE memo, remembers the column and
 * closes with OK. HistoricoConfiguracoes adds a toolbar button and a Ctrl+H menu item that open
 * the dialog modally and then move the editor to the restored configuration.
 */
#include "editor/historico_configuracoes.h"

#include <vector>

#include "editor/parametros_venda_detalhe.h"
#include "framework/toolbar.h"
#include "parameters/historico_gravacao.h"
#include "parameters/parametros_columns.h"
#include "platform/core/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// The DANFE text lives in its own memo in the editor, so it is restored into the memo rather than
// into the field.
constexpr std::string_view kColunaDanfe = "DADOS_ADICIONAIS_DANFE";

// A column is secret when the history does not keep its values; such values are masked in the list
// and never restored.
bool segredo(std::string_view coluna) {
  return !parameters::historicoGuardaValores(coluna);
}

// A column whose value the record writes back: the only ones a restore may put a value into.
bool gravavel(std::string_view coluna) {
  // A column not found in the parameter columns counts as not writable.
  const parameters::RecordColumn* c = parameters::findParametrosColumn(coluna);
  return c && c->isWritten();
}

}  // namespace

TF_HistoricoConfiguracoes::TF_HistoricoConfiguracoes(ui::Component* owner,
                                                     TF_ParametrosVendaDetalhe& editor)
    : ui::Form(owner, "F_HistoricoConfiguracoes"),
      Q_Historico(std::make_unique<db::Dataset>(editor.tabela().connection())),
      editor_(editor) {
  setClassName("TF_HistoricoConfiguracoes");
  setCaption(kLegenda);
  setBorderStyle(ui::BorderStyle::Sizeable);
  setPosition(ui::FormPosition::OwnerFormCenter);
  setSize(900, 480);

  // Captions are keyed by the upper-case column name, so the log's NOME_CAMPO matches whatever its
  // case; entries that have no column are skipped.
  for (const Configuracao& c : catalogoConfiguracoes(editor)) {
    if (!c.coluna.empty()) legendas_.emplace(upperCase(c.coluna), c.legenda);
  }

  pnlFiltro = &ui::create<ui::Panel>(this, "pnlFiltro");
  pnlFiltro->setParent(this);
  pnlFiltro->setAlign(ui::Align::Top);
  ui::FieldRow linha(*pnlFiltro, "&Filtrar por configuração", "lblFiltroHistorico");
  edtFiltroHistorico =
      &linha.add<ui::Edit>("edtFiltroHistorico", {.widthChars = 40, .stretch = true});

  pnlBotoes = &ui::create<ui::Panel>(this, "pnlBotoes");
  pnlBotoes->setParent(this);
  pnlBotoes->setAlign(ui::Align::Bottom);
  pnlBotoes->setArrange(ui::Arrange::Line);
  btnRestaurar = &ui::create<ui::Button>(this, "btnRestaurar");
  btnRestaurar->setCaption("&Restaurar");
  btnRestaurar->setHint("Volta o valor anterior da alteração escolhida para o registro aberto");
  btnRestaurar->setShowHint(true);
  btnRestaurar->setParent(pnlBotoes);
  btnFechar = &ui::create<ui::Button>(this, "btnFechar");
  btnFechar->setCaption("&Fechar");
  btnFechar->setCancel(true);
  btnFechar->setModalResult(ui::ModalResult::Cancel);
  btnFechar->setParent(pnlBotoes);

  DS_Historico = std::make_unique<db::DataSource>(Q_Historico.get());
  grdHistorico = &ui::create<ui::DBTableView>(this, "grdHistorico");
  grdHistorico->setParent(this);
  grdHistorico->setAlign(ui::Align::Client);
  // Tab goes from the list to the buttons below it, as they are seen.
  grdHistorico->setTabOrder(pnlBotoes->tabOrder());
  grdHistorico->setDataSource(DS_Historico.get());
  grdHistorico->setEditing(false);
  grdHistorico->setInserting(false);
  grdHistorico->setDeleting(false);
  grdHistorico->setShowGroupBox(false);
  // Each column is created owned by the form, named after its field and made read-only, then added
  // to the grid; the returned pointer fills the designed member.
  auto coluna = [this](const std::string& campo, std::string legenda, int largura) {
    auto& c = ui::create<ui::TableColumn>(this, "grdHistorico" + campo);
    c.setFieldName(campo);
    c.setCaption(std::move(legenda));
    c.setWidthChars(largura);
    c.setEditing(false);
    grdHistorico->addColumn(c);
    return &c;
  };
  grdHistoricoDATA_ALTERACAO = coluna("DATA_ALTERACAO", "Data Alteração", 20);
  grdHistoricoUSUARIO = coluna("USUARIO", "Usuário", 14);
  grdHistoricoCONFIGURACAO = coluna("CONFIGURACAO", "Configuração", 36);
  grdHistoricoVALOR_ANTERIOR = coluna("VALOR_ANTERIOR", "Valor Anterior", 24);
  grdHistoricoVALOR_ATUAL = coluna("VALOR_ATUAL", "Valor Novo", 24);
  // CONFIGURACAO holds the raw column name, and the grid shows its caption instead, or the name
  // itself when no caption is known.
  grdHistoricoCONFIGURACAO->onGetDisplayText = [this](ui::TableColumn&, int, std::string& texto) {
    texto = legendaDaColuna(texto);
  };
  // A password is never shown, whatever another writer put into the log.
  auto mascara = [this](ui::TableColumn&, int linha, std::string& texto) {
    // Rows are matched by index to colunasDasLinhas_, which filtra fills in the dataset's order,
    // so both must come from the same opening of the query.
    if (linha >= 0 && static_cast<std::size_t>(linha) < colunasDasLinhas_.size() &&
        segredo(colunasDasLinhas_[static_cast<std::size_t>(linha)])) {
      texto = std::string(parameters::kMascaraSegredo);
    }
  };
  grdHistoricoVALOR_ANTERIOR->onGetDisplayText = mascara;
  grdHistoricoVALOR_ATUAL->onGetDisplayText = mascara;

  edtFiltroHistorico->onChange = [this](ui::Component&) { filtra(); };
  // Down leaves the filter for the list.
  edtFiltroHistorico->onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    // The focus moves only when there is a row to land on; the key is zeroed so the edit does not
    // handle it as well.
    if (key != ui::keys::Down || Q_Historico->isEmpty()) return;
    key = 0;
    grdHistorico->setFocus();
  };
  grdHistorico->onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    // Enter in the list restores the focused row, as a double click or the button does.
    if (key != ui::keys::Return) return;
    key = 0;
    restaura();
  };
  grdHistorico->onCellDblClick = [this](ui::Component&) { restaura(); };
  // The button follows the focused row, because whether a restore is allowed depends on that row's
  // column.
  grdHistorico->onFocusedRecordChanged = [this](ui::Component&) { atualizaBotoes(); };
  btnRestaurar->onClick = [this](ui::Component&) { restaura(); };
  onShow = [this](ui::Component&) { edtFiltroHistorico->setFocus(); };
  // Loads the unfiltered list once, before the first showing.
  filtra();
}

TF_HistoricoConfiguracoes::~TF_HistoricoConfiguracoes() {
  // The grid goes before the dataset it shows.
  beginDestroy();
}

std::string TF_HistoricoConfiguracoes::legendaDaColuna(const std::string& coluna) const {
  // Looks up by the upper-case name, as legendas_ was filled; a column without a caption shows its
  // raw name.
  const auto it = legendas_.find(upperCase(coluna));
  return it == legendas_.end() ? coluna : it->second;
}

void TF_HistoricoConfiguracoes::filtra() {
  // The columns whose caption holds the text (case and accents ignored), bound one by one;
  // every column without a text.
  const std::string texto = searchKey(trim(edtFiltroHistorico->text()));
  std::vector<std::string> colunas;
  // The filter matches captions, not column names. So the distinct column names in this company's
  // log are read first and tested one by one in memory.
  if (!texto.empty()) {
    db::Query nomes(editor_.tabela().connection());
    nomes.setSqlLines({"SELECT DISTINCT NOME_CAMPO FROM KORVA.PARAMETRO_LOG",
                       " WHERE NOME_TABELA = 'KORVA_VEN.PARAMETROS'",
                       "   AND CHAVE_TABELA = :CHAVE_TABELA"});
    // The key comes from the record's current CODIGO_EMPRESA through chaveHistorico, so the list
    // follows the company open in the editor.
    nomes.paramByName("CHAVE_TABELA") =
        Value(parameters::chaveHistorico(editor_.tabela().fieldByName("CODIGO_EMPRESA").value()));
    nomes.open();
    for (nomes.first(); !nomes.eof(); nomes.next()) {
      const std::string nome = nomes.field(0).asText();
      if (searchKey(legendaDaColuna(nome)).find(texto) != std::string::npos) {
        colunas.push_back(nome);
      }
    }
  }
  std::vector<std::string> sql = {
      "SELECT L.ID_PARAMETRO_LOG, L.DATA_ALTERACAO, L.USUARIO, L.NOME_CAMPO AS CONFIGURACAO,",
      "       L.NOME_CAMPO, L.VALOR_ANTERIOR, L.VALOR_ATUAL", "  FROM KORVA.PARAMETRO_LOG L",
      " WHERE L.NOME_TABELA = 'KORVA_VEN.PARAMETROS'", "   AND L.CHAVE_TABELA = :CHAVE_TABELA"};
  if (!texto.empty()) {
    std::string lista;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
      // Builds one placeholder per matched column; for example, three columns give ':C0, :C1,
      // :C2', which are bound below by the same index.
      lista += (i ? ", :C" : ":C") + std::to_string(i);
    }
    // When the filter matches no caption, 'AND 1 = 0' yields an empty list and avoids writing an
    // empty IN list.
    sql.push_back(colunas.empty() ? "   AND 1 = 0" : "   AND L.NOME_CAMPO IN (" + lista + ")");
  }
  sql.push_back(" ORDER BY L.DATA_ALTERACAO DESC, L.ID_PARAMETRO_LOG DESC");
  // The query is closed before its SQL changes, and the parameters are bound after the new SQL is
  // set, so the placeholders exist when bound.
  Q_Historico->close();
  Q_Historico->setSqlLines(sql);
  Q_Historico->paramByName("CHAVE_TABELA") =
      Value(parameters::chaveHistorico(editor_.tabela().fieldByName("CODIGO_EMPRESA").value()));
  for (std::size_t i = 0; i < colunas.size(); ++i) {
    Q_Historico->paramByName("C" + std::to_string(i)) = Value(colunas[i]);
  }
  Q_Historico->open();
  colunasDasLinhas_.clear();
  // Walks every row once to record its column name for masking, then returns to the first row.
  for (Q_Historico->first(); !Q_Historico->eof(); Q_Historico->next()) {
    colunasDasLinhas_.push_back(Q_Historico->fieldByName("NOME_CAMPO").asText());
  }
  Q_Historico->first();
  // Enables the restore for the now focused first row, or disables it when the result is empty.
  atualizaBotoes();
}

bool TF_HistoricoConfiguracoes::restauravel() const {
  // There is nothing to restore while the log is closed or empty.
  if (!Q_Historico->active() || Q_Historico->isEmpty()) return false;
  const std::string coluna = Q_Historico->fieldByName("NOME_CAMPO").asText();
  // All three must hold: the record writes the column back, the log keeps its values, and the
  // editor's gate allows writing.
  return gravavel(coluna) && !segredo(coluna) && editor_.portao().permiteEscrita();
}

void TF_HistoricoConfiguracoes::atualizaBotoes() {
  btnRestaurar->setEnabled(restauravel());
}

void TF_HistoricoConfiguracoes::restaura() {
  // Checked again here because Enter and a double click reach this method whatever the button's
  // enabled state.
  if (!restauravel()) return;
  const std::string coluna = Q_Historico->fieldByName("NOME_CAMPO").asText();
  // VALOR_ANTERIOR is the value from before the chosen change, and that is the value put back.
  const Value antes = Q_Historico->fieldByName("VALOR_ANTERIOR").value();
  if (coluna == kColunaDanfe) {
    // The DANFE text is stored from its memo, as its own history dialog restores it.
    if (auto* memo = dynamic_cast<ui::Memo*>(editor_.findComponentDeep("mmDados"))) {
      // A null logged value empties the memo. If no memo named mmDados is found, nothing changes,
      // yet the dialog still closes with OK.
      memo->setText(antes.isNull() ? std::string() : antes.asText());
    }
  } else {
    db::Dataset& registro = editor_.tabela();
    // The record is put into edit only from browse; a record already inserting or editing stays as
    // it is. Nothing is posted here, so saving is left to the editor.
    if (registro.state() == db::DatasetState::Browse) registro.edit();
    db::Field& campo = registro.fieldByName(coluna);
    // Null and empty text both clear the field, so an empty logged value becomes null rather than
    // an empty string.
    if (antes.isNull() || antes.asText().empty()) {
      campo.clear();
    } else {
      campo.setValue(antes);
    }
  }
  // Kept for the caller, which reads it through restaurada() after OK.
  restaurada_ = coluna;
  setModalResult(ui::ModalResult::OK);
}

// ---- in the editor ------------------------------------------------------------------------

HistoricoConfiguracoes::HistoricoConfiguracoes(TF_ParametrosVendaDetalhe& editor)
    : btnHistoricoConfiguracoes(framework::addToolButton(
          *editor.ToolBar1, "btnHistoricoConfiguracoes", "Histórico",
          "Histórico das alterações das configurações desta empresa (Ctrl+H)", "historico")),
      HistoricoConfiguracoes1(ui::create<ui::MenuItem>(&editor, "HistoricoConfiguracoes1")),
      editor_(editor) {
  // The button and the menu item run the same action.
  btnHistoricoConfiguracoes.onClick = [this](ui::Component&) { Mostra(); };
  HistoricoConfiguracoes1.setCaption("&Histórico de Configurações");
  HistoricoConfiguracoes1.setShortCut(*ui::parseShortCut("Ctrl+H"));
  HistoricoConfiguracoes1.onClick = [this](ui::Component&) { Mostra(); };
  editor.Main_PopupMenu->add(HistoricoConfiguracoes1);
  // Looking is open to every user; "Restaurar" asks for the write permission itself.
  editor.registraLeitura(btnHistoricoConfiguracoes);
  editor.registraLeitura(HistoricoConfiguracoes1);
}

void HistoricoConfiguracoes::Mostra() {
  // A new dialog is created for each showing, owned by the editor and bound to it.
  auto& janela = ui::create<TF_HistoricoConfiguracoes>(&editor_, editor_);
  // Libera releases the dialog however Mostra returns, including an exception from showModal or
  // from the navigation.
  struct Libera {
    ui::Form& form;
    ~Libera() { form.release(); }
  } libera{janela};
  // On cancel or close there is nothing more to do.
  if (janela.showModal() != ui::ModalResult::OK) return;
  // The restored column is mapped back to its configuration entry; when none is found, the value
  // stays restored but the editor does not move.
  if (const auto configuracao = configuracaoDaColuna(editor_, janela.restaurada())) {
    vaiParaConfiguracao(editor_, *configuracao);
  }
}

}  // namespace korva::editor
