/*
 * Finds the editor's settings by their captions: the typed text is split into words, and a setting
 * matches when every word appears in its caption. BuscaConfiguracao adds a box, a button and a
 * Ctrl+F menu item to the editor. Each of them opens a TF_BuscaConfiguracao window with the
 * editor's catalogue and the box's text, and hands the setting picked there to
 * vaiParaConfiguracao. The window rebuilds its list on every change of its text and reuses its
 * rows. escolhe stores the focused result and closes the window, and Localiza releases the window
 * when it returns.
 */
#include "editor/busca_configuracao.h"

#include "editor/parametros_venda_detalhe.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Cuts the search key of the text at every byte up to space, control bytes included, and drops
// empty pieces: "  a  b " gives "a" and "b".
std::vector<std::string> palavras(std::string_view texto) {
  std::vector<std::string> lista;
  std::string atual;
  for (char c : searchKey(texto)) {
    // The cast matters: a byte above 127 read as a signed char would be negative and so count as a
    // separator, splitting words that hold non-ASCII letters.
    if (static_cast<unsigned char>(c) <= ' ') {
      if (!atual.empty()) lista.push_back(std::move(atual));
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.empty()) lista.push_back(std::move(atual));
  return lista;
}

// The text shown in a result row is its place, followed by kOculta when the setting is hidden and
// by kDesabilitada when it is disabled.
std::string textoDoResultado(const Configuracao& c) {
  std::string texto = c.lugar;
  if (!c.visivel) texto += TF_BuscaConfiguracao::kOculta;
  if (!c.habilitado) texto += TF_BuscaConfiguracao::kDesabilitada;
  return texto;
}

}  // namespace

// The words may appear in the caption in any order and inside other words, and results keep the
// catalogue's order. Text with no words gives no results, not the whole catalogue.
std::vector<Configuracao> buscaConfiguracoes(const std::vector<Configuracao>& catalogo,
                                             std::string_view texto) {
  const std::vector<std::string> procuradas = palavras(texto);
  std::vector<Configuracao> achadas;
  if (procuradas.empty()) return achadas;
  for (const Configuracao& c : catalogo) {
    const std::string legenda = searchKey(c.legenda);
    bool todas = true;
    // Once one word is missing, the && skips the remaining searches in this caption.
    for (const std::string& p : procuradas) todas = todas && legenda.find(p) != std::string::npos;
    if (todas) achadas.push_back(c);
  }
  return achadas;
}

// ---- the window ---------------------------------------------------------------------------

TF_BuscaConfiguracao::TF_BuscaConfiguracao(ui::Component* owner, std::vector<Configuracao> catalogo)
    : ui::Form(owner, "F_BuscaConfiguracao"), catalogo_(std::move(catalogo)) {
  setClassName("TF_BuscaConfiguracao");
  setCaption(kLegenda);
  setBorderStyle(ui::BorderStyle::Sizeable);
  setPosition(ui::FormPosition::OwnerFormCenter);
  // Wide enough for a place of four levels beside its caption.
  setSize(1000, 460);

  pnlBusca = &ui::create<ui::Panel>(this, "pnlBusca");
  pnlBusca->setParent(this);
  pnlBusca->setAlign(ui::Align::Top);
  ui::FieldRow linha(*pnlBusca, "&Localizar", "lblTextoBusca");
  edtTextoBusca = &linha.add<ui::Edit>("edtTextoBusca", {.widthChars = 50, .stretch = true});
  lblResultado = &ui::create<ui::Label>(this, "lblResultado");
  lblResultado->setParent(pnlBusca);

  pnlBotoes = &ui::create<ui::Panel>(this, "pnlBotoes");
  pnlBotoes->setParent(this);
  pnlBotoes->setAlign(ui::Align::Bottom);
  pnlBotoes->setArrange(ui::Arrange::Line);
  btnIrPara = &ui::create<ui::Button>(this, "btnIrPara");
  btnIrPara->setCaption("&Ir para");
  btnIrPara->setDefault(true);
  btnIrPara->setParent(pnlBotoes);
  btnCancelar = &ui::create<ui::Button>(this, "btnCancelar");
  btnCancelar->setCaption("&Cancelar");
  btnCancelar->setCancel(true);
  btnCancelar->setModalResult(ui::ModalResult::Cancel);
  btnCancelar->setParent(pnlBotoes);

  grdResultados = &ui::create<ui::DBPropertyGrid>(this, "grdResultados");
  grdResultados->setParent(this);
  grdResultados->setAlign(ui::Align::Client);
  // Tab goes from the list to the buttons below it, as they are seen.
  grdResultados->setTabOrder(pnlBotoes->tabOrder());

  edtTextoBusca->onChange = [this](ui::Component&) { atualiza(); };
  // Down leaves the box for the list, as in a browser's address bar.
  edtTextoBusca->onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    // With no results the key is left alone and still acts in the box. Otherwise it is cleared so
    // the box does not also handle it.
    if (key != ui::keys::Down || resultados_.empty()) return;
    key = 0;
    grdResultados->setFocus();
    grdResultados->setFocusedRow(linhas_.front());
  };
  btnIrPara->onClick = [this](ui::Component&) { escolhe(); };
  grdResultados->onDblClick = [this](ui::Component&) { escolhe(); };
  onShow = [this](ui::Component&) {
    edtTextoBusca->setFocus();
    edtTextoBusca->selectAll();
  };
}

void TF_BuscaConfiguracao::atualiza() {
  resultados_ = buscaConfiguracoes(catalogo_, edtTextoBusca->text());
  // Rows are kept and reused: the list changes with every character typed.
  while (linhas_.size() < resultados_.size()) {
    const std::size_t i = linhas_.size();
    auto& linha = ui::create<ui::EditorRow>(this, "Resultado" + std::to_string(i + 1));
    linha.setReadOnly(true);
    // The callback holds the index, not the result, so a reused row shows whatever result sits at
    // that index now. A row past the current results shows empty text.
    linha.onGetDisplayText = [this, i](ui::EditorRow&, std::string& texto) {
      texto = i < resultados_.size() ? textoDoResultado(resultados_[i]) : std::string();
    };
    grdResultados->addRow(linha);
    linhas_.push_back(&linha);
  }
  // Rows past the results are hidden, not destroyed, and come back when a later search finds more.
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    ui::EditorRow& linha = *linhas_[i];
    const bool usada = i < resultados_.size();
    linha.setVisible(usada);
    if (!usada) continue;
    const Configuracao& c = resultados_[i];
    linha.setCaption(c.legenda);
    // A disabled setting is listed greyed, so the user knows why it cannot be changed there.
    linha.setEditing(c.habilitado);
    linha.setFontColor(c.habilitado ? ui::Color::Default : ui::Color::GrayText);
    linha.setHeaderFontColor(c.habilitado ? ui::Color::Default : ui::Color::GrayText);
  }
  // Focusing the first result lets Enter, through the default button, pick it without moving into
  // the list.
  grdResultados->setFocusedRow(resultados_.empty() ? nullptr : linhas_.front());
  if (edtTextoBusca->text().empty()) {
    lblResultado->setCaption("");
  } else if (resultados_.empty()) {
    lblResultado->setCaption(kNenhuma);
  } else if (resultados_.size() == 1) {
    lblResultado->setCaption("1 configuração encontrada.");
  } else {
    lblResultado->setCaption(std::to_string(resultados_.size()) + " configurações encontradas.");
  }
}

// When the focused row is none of the used rows, the index stays 0 and the first result is picked.
void TF_BuscaConfiguracao::escolhe() {
  if (resultados_.empty()) return;
  std::size_t indice = 0;
  for (std::size_t i = 0; i < resultados_.size(); ++i) {
    if (grdResultados->focusedRow() == linhas_[i]) indice = i;
  }
  // This points into resultados_, so the next atualiza would leave it dangling.
  escolhida_ = &resultados_[indice];
  setModalResult(ui::ModalResult::OK);
}

// ---- in the editor ------------------------------------------------------------------------

BuscaConfiguracao::BuscaConfiguracao(TF_ParametrosVendaDetalhe& editor)
    : edtBuscaConfiguracao(ui::create<ui::Edit>(&editor, "edtBuscaConfiguracao")),
      btnBuscaConfiguracao(ui::create<ui::SpeedButton>(&editor, "btnBuscaConfiguracao")),
      LocalizarConfiguracao1(ui::create<ui::MenuItem>(&editor, "LocalizarConfiguracao1")),
      editor_(editor) {
  edtBuscaConfiguracao.setParent(editor.ToolBar1);
  edtBuscaConfiguracao.setLayout({.sameLine = true, .widthChars = 24});
  edtBuscaConfiguracao.setHint("Localizar uma configuração pela legenda (Ctrl+F)");
  edtBuscaConfiguracao.setShowHint(true);
  // The box is a tool of the window, not a field: Tab from the tabs never lands in it.
  edtBuscaConfiguracao.setTabStop(false);
  btnBuscaConfiguracao.setParent(editor.ToolBar1);
  btnBuscaConfiguracao.setCaption("Localizar");
  btnBuscaConfiguracao.setHint("Localizar uma configuração pela legenda (Ctrl+F)");
  btnBuscaConfiguracao.setShowHint(true);
  btnBuscaConfiguracao.setGlyph("localizar");
  btnBuscaConfiguracao.setSize(70, 26);
  btnBuscaConfiguracao.setFontBold(true);
  btnBuscaConfiguracao.setFontColor(ui::Color::Navy);
  // The button and the menu item both search with the box's current text.
  btnBuscaConfiguracao.onClick = [this](ui::Component&) { Localiza(edtBuscaConfiguracao.text()); };

  LocalizarConfiguracao1.setCaption("&Localizar Configuração");
  LocalizarConfiguracao1.setShortCut(*ui::parseShortCut("Ctrl+F"));
  LocalizarConfiguracao1.onClick = [this](ui::Component&) {
    Localiza(edtBuscaConfiguracao.text());
  };
  editor.Main_PopupMenu->add(LocalizarConfiguracao1);
  // Finding only reads: a user who may not change the record still finds its settings.
  editor.registraLeitura(btnBuscaConfiguracao);
  editor.registraLeitura(LocalizarConfiguracao1);

  // Enter in the box searches; elsewhere it keeps moving to the next field.
  auto anterior = editor.onKeyPress;
  // The previous key handler is captured and chained, so the editor's earlier Enter handling stays
  // in place.
  editor.onKeyPress = [this, anterior](ui::Component& sender, char32_t& key) {
    if (key == ui::keys::Return && editor_.activeControl() == &edtBuscaConfiguracao) {
      key = 0;
      Localiza(edtBuscaConfiguracao.text());
      return;
    }
    // Any other key, or Enter outside the box, goes to the earlier handler, if there was one.
    if (anterior) anterior(sender, key);
  };
}

void BuscaConfiguracao::Localiza(std::string texto) {
  // A new window is made for each search, with the catalogue built again by catalogoConfiguracoes.
  auto& janela = ui::create<TF_BuscaConfiguracao>(&editor_, catalogoConfiguracoes(editor_));
  // Libera releases the window on every way out of Localiza: the early return, the normal end, or
  // an exception from vaiParaConfiguracao.
  struct Libera {
    ui::Form& form;
    ~Libera() { form.release(); }
  } libera{janela};
  janela.edtTextoBusca->setText(std::move(texto));
  // The change handler is called directly, so the list already matches the given text when the
  // window appears.
  janela.edtTextoBusca->onChange(*janela.edtTextoBusca);
  if (janela.showModal() != ui::ModalResult::OK || !janela.escolhida()) return;
  // The choice is copied because it points into the window's results, and the window is released
  // when Libera runs.
  const Configuracao escolhida = *janela.escolhida();
  vaiParaConfiguracao(editor_, escolhida);
}

}  // namespace korva::editor
