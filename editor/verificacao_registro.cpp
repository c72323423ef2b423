/*
 * Runs every check of the save on the open record without writing and shows each refusal in a
 * modal list. verificaRegistro collects the refusals from the editor's list and tags each with the
 * setting that shows it, looked up in the editor's catalogue. TF_VerificacaoRegistro lays them out
 * one grid row each, keeping rows and refusals in parallel vectors. VerificacaoRegistro hooks the
 * toolbar button, the popup entry and Ctrl+K to Verifica, which shows the window and, after OK,
 * moves the editor to the chosen setting.
 */
#include "editor/verificacao_registro.h"

#include "editor/parametros_venda_detalhe.h"
#include "framework/toolbar.h"
#include "platform/core/text.h"
#include "platform/ui/keys.h"

namespace korva::editor {

namespace {

// A control named by the refusal wins: the first catalogue entry with that control, and also that
// grid line when the refusal names one. A named control with no matching entry falls through to
// the column. With neither, there is no setting and the place comes from the check's step.
std::optional<Configuracao> configuracaoDaFalha(TF_ParametrosVendaDetalhe& editor,
                                                const std::vector<Configuracao>& catalogo,
                                                const parameters::FalhaVerificacao& falha) {
  if (!falha.controle.empty()) {
    for (const Configuracao& c : catalogo) {
      if (c.controle && sameText(c.controle->name(), falha.controle) &&
          (falha.linha.empty() || sameText(c.linhaGrade, falha.linha))) {
        return c;
      }
    }
  }
  if (!falha.coluna.empty()) return configuracaoDaColuna(editor, falha.coluna);
  return std::nullopt;
}

}  // namespace

std::vector<FalhaRegistro> verificaRegistro(TF_ParametrosVendaDetalhe& editor) {
  std::vector<FalhaRegistro> falhas;
  std::vector<parameters::FalhaVerificacao> encontradas =
      editor.lista().VerificaRegistro(editor.tabela());
  // With nothing refused, the catalogue is never built.
  if (encontradas.empty()) return falhas;
  const std::vector<Configuracao> catalogo = catalogoConfiguracoes(editor);
  for (parameters::FalhaVerificacao& f : encontradas) {
    // The found refusal is moved into the record, so only r.falha is read afterwards.
    FalhaRegistro r{std::move(f), std::nullopt, {}};
    r.configuracao = configuracaoDaFalha(editor, catalogo, r.falha);
    r.lugar = r.configuracao ? r.configuracao->lugar : r.falha.passo;
    falhas.push_back(std::move(r));
  }
  return falhas;
}

// ---- the window ---------------------------------------------------------------------------

TF_VerificacaoRegistro::TF_VerificacaoRegistro(ui::Component* owner,
                                               std::vector<FalhaRegistro> falhas)
    : ui::Form(owner, "F_VerificacaoRegistro"), falhas_(std::move(falhas)) {
  setClassName("TF_VerificacaoRegistro");
  setCaption(kLegenda);
  setBorderStyle(ui::BorderStyle::Sizeable);
  setPosition(ui::FormPosition::OwnerFormCenter);
  // The messages are long: room for them beside the places.
  setSize(1180, 440);

  pnlResumo = &ui::create<ui::Panel>(this, "pnlResumo");
  pnlResumo->setParent(this);
  pnlResumo->setAlign(ui::Align::Top);
  lblResumo = &ui::create<ui::Label>(this, "lblResumo");
  lblResumo->setParent(pnlResumo);
  // The caption follows the count: none gives kNenhuma, one gives the singular sentence, and 3
  // gives "3 inconsistências impedem a gravação."
  if (falhas_.empty()) {
    lblResumo->setCaption(kNenhuma);
  } else if (falhas_.size() == 1) {
    lblResumo->setCaption("1 inconsistência impede a gravação.");
  } else {
    lblResumo->setCaption(std::to_string(falhas_.size()) + " inconsistências impedem a gravação.");
  }

  pnlBotoes = &ui::create<ui::Panel>(this, "pnlBotoes");
  pnlBotoes->setParent(this);
  pnlBotoes->setAlign(ui::Align::Bottom);
  pnlBotoes->setArrange(ui::Arrange::Line);
  btnIrPara = &ui::create<ui::Button>(this, "btnIrPara");
  btnIrPara->setCaption("&Ir para");
  // Enter presses Ir para, which is disabled when nothing is listed. Escape presses Fechar, which
  // closes with Cancel.
  btnIrPara->setDefault(true);
  btnIrPara->setEnabled(!falhas_.empty());
  btnIrPara->setParent(pnlBotoes);
  btnFechar = &ui::create<ui::Button>(this, "btnFechar");
  btnFechar->setCaption("&Fechar");
  btnFechar->setCancel(true);
  btnFechar->setModalResult(ui::ModalResult::Cancel);
  btnFechar->setParent(pnlBotoes);

  grdFalhas = &ui::create<ui::DBPropertyGrid>(this, "grdFalhas");
  grdFalhas->setParent(this);
  grdFalhas->setAlign(ui::Align::Client);
  // Tab goes from the list to the buttons below it, as they are seen.
  grdFalhas->setTabOrder(pnlBotoes->tabOrder());
  for (std::size_t i = 0; i < falhas_.size(); ++i) {
    auto& linha = ui::create<ui::EditorRow>(this, "Falha" + std::to_string(i + 1));
    linha.setCaption(falhas_[i].lugar);
    linha.setReadOnly(true);
    // The text is read from falhas_ by index when the row is drawn. falhas_ is not changed after
    // this constructor, so i keeps naming the refusal of row i, and linhas_[i] pairs with
    // falhas_[i].
    linha.onGetDisplayText = [this, i](ui::EditorRow&, std::string& texto) {
      texto = falhas_[i].falha.mensagem;
    };
    grdFalhas->addRow(linha);
    linhas_.push_back(&linha);
  }
  if (!linhas_.empty()) grdFalhas->setFocusedRow(linhas_.front());

  btnIrPara->onClick = [this](ui::Component&) { escolhe(); };
  grdFalhas->onDblClick = [this](ui::Component&) { escolhe(); };
  onShow = [this](ui::Component&) {
    if (!linhas_.empty()) {
      grdFalhas->setFocus();
    } else {
      btnFechar->setFocus();
    }
  };
}

// Maps the focused row back to its refusal by its position in linhas_. If no listed row is
// focused, nothing is chosen and the window stays open.
void TF_VerificacaoRegistro::escolhe() {
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    if (grdFalhas->focusedRow() != linhas_[i]) continue;
    escolhida_ = &falhas_[i];
    setModalResult(ui::ModalResult::OK);
    return;
  }
}

// ---- in the editor ------------------------------------------------------------------------

VerificacaoRegistro::VerificacaoRegistro(TF_ParametrosVendaDetalhe& editor)
    : btnVerificar(framework::addToolButton(
          *editor.ToolBar1, "btnVerificar", "Verificar",
          "Lista tudo o que impede a gravação deste registro, sem gravar (Ctrl+K)", "verificar")),
      Verificar1(ui::create<ui::MenuItem>(&editor, "Verificar1")),
      editor_(editor) {
  btnVerificar.onClick = [this](ui::Component&) { Verifica(); };
  Verificar1.setCaption("&Verificar Registro");
  Verificar1.setShortCut(*ui::parseShortCut("Ctrl+K"));
  Verificar1.onClick = [this](ui::Component&) { Verifica(); };
  editor.Main_PopupMenu->add(Verificar1);
  // The check writes nothing: open to a user who may not change the record.
  editor.registraLeitura(btnVerificar);
  editor.registraLeitura(Verificar1);
}

void VerificacaoRegistro::Verifica() {
  // The refusals are gathered before the window is made, so the list reflects the record at this
  // moment.
  auto& janela = ui::create<TF_VerificacaoRegistro>(&editor_, verificaRegistro(editor_));
  // Releases the window on every way out of this method, including an exception from showModal or
  // from the navigation.
  struct Libera {
    ui::Form& form;
    ~Libera() { form.release(); }
  } libera{janela};
  if (janela.showModal() != ui::ModalResult::OK || !janela.escolhida()) return;
  const FalhaRegistro escolhida = *janela.escolhida();
  // A refusal without a setting closes the window and leaves the editor where it was.
  if (escolhida.configuracao) vaiParaConfiguracao(editor_, *escolhida.configuracao);
}

}  // namespace korva::editor
