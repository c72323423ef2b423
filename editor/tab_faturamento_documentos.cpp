// The invoicing tab's document sub-tabs: dispatch file, generic import of outgoing notes, DANFE
// additional data, volume products, remarks and freight.

#include "editor/detalhe_historico_dados_adicionais.h"
#include "editor/detalhe_modalidade_frete.h"
#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_faturamento.h"
#include "editor/tab_integracao.h"
#include "editor/write_point.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

constexpr const char* kAutoTextoOutroProcesso =
    "Código Auto Texto informado não pertence ao Processo de Notificação 7 - Comercial!";
constexpr const char* kAlmoxarifadoInexistente =
    "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ";
constexpr const char* kNaturezaNaoEncontrada =
    "Natureza de Operação de Saída informada não foi encontrada!";

// Creates a check box on the window, places it on `pai` and binds it to `coluna` of `fonte`. The
// box is returned by reference, so callers can keep a pointer to it or chain `setHint` on it.
ui::DBCheckBox& caixa(ui::Component& janela, ui::Control& pai, db::DataSource& fonte,
                      const char* nome, const char* legenda, const char* coluna) {
  auto& box = ui::create<ui::DBCheckBox>(&janela, nome);
  box.setCaption(legenda);
  box.setParent(&pai);
  box.setDataSource(&fonte);
  box.setDataField(coluna);
  return box;
}

// Creates a plain button with no data binding. Each caller wires its click itself, or hands the
// button to a grid helper that does.
ui::Button& botao(ui::Component& janela, ui::Control& pai, const char* nome, const char* legenda) {
  auto& b = ui::create<ui::Button>(&janela, nome);
  b.setCaption(legenda);
  b.setParent(&pai);
  return b;
}

}  // namespace

// ---- "Arquivo Expedição" --------------------------------------------------------------------

void TabFaturamento::criaArquivoExpedicao() {
  // The group carries the auto-text code field. Its caption says the dispatch file is sent by
  // e-mail at invoicing.
  auto& grupo = ui::create<ui::GroupBox>(&editor(), "grbArquivoExpedicao");
  grupo.setCaption("Envia Arquivo da Expedição por E-mail no Faturamento");
  grupo.setParent(tbsArquivoExpedicao);
  // The text must belong to the commercial process itself: the process is matched on the text's
  // own column, so that the outer join lets no other process's text through.
  AutoTextoExpedicao = std::make_unique<CodeField>(
      grupo, registro(),
      CodeFieldDefinition{
          .caption = "Auto Texto",
          .codeColumn = "ID_AUTO_TEXTO_EXPED_FAT_EMAIL",
          .descriptionColumn = "DESC_AUTO_TXT_EXPED_FAT_EMAIL",
          .editName = "dbedtAutoTexto",
          .buttonName = "spbPesquisarAutoTexto",
          .searchSql =
              [] {
                return "SELECT AT.ID_AUTO_TEXTO \"Código\", AT.NOME \"Nome\",\n"
                       "       AT.ASSUNTO \"Assunto\", AT.MENSAGEM \"Mensagem\",\n"
                       "       AT.ID_PROCESSO_NOTIFICACAO \"Id Processo Notificação\",\n"
                       "       PN.DESCRICAO \"Descrição\"\n"
                       "  FROM KORVA.AUTO_TEXTO AT\n"
                       "  LEFT JOIN KORVA.PROCESSO_NOTIFICACAO PN\n"
                       "    ON PN.ID_PROCESSO_NOTIFICACAO = AT.ID_PROCESSO_NOTIFICACAO\n"
                       " WHERE AT.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO_NOTIFICACAO";
              },
          .defaultOperator = 1,
          .f3 = F3Key::Never,
          .lookupTable = "KORVA.AUTO_TEXTO",
          .lookupColumn = "NOME",
          .lookupKey = "ID_AUTO_TEXTO",
          .lookupCondition = "ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO_NOTIFICACAO",
          .boundValues =
              [] {
                // This value fills `:ID_PROCESSO_NOTIFICACAO`, the parameter named in both the
                // search query and the lookup condition. A typed code of another process therefore
                // fails the lookup and gets the refusal above. With `clearDescription` false, that
                // refusal leaves the description column as it was.
                return db::BoundValues{{"ID_PROCESSO_NOTIFICACAO", Value(7)}};
              },
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = kAutoTextoOutroProcesso,
                              .icon = ui::MessageIcon::Error,
                              .clearDescription = false},
      });
}

// ---- "Importação Nota Saída (Genérica)" -----------------------------------------------------

void TabFaturamento::criaImportacao() {
  TF_ParametrosVendaDetalhe& janela = editor();
  // The box is bound to GERA_ESTOQUE_IMPORTACAO_NOTA. At the end of this method it becomes the
  // switch that `saidaEstoque_` follows for the warehouse, the movement type, the bulk buttons and
  // the group grid.
  DBCheckBox63 = &caixa(janela, *tbsImportacaoNotaSaida, registro(), "DBCheckBox63",
                        "Gerar Saída do Estoque", "GERA_ESTOQUE_IMPORTACAO_NOTA");
  // The search is limited to the record's own company: the bound column fills `:EMPRESA` from
  // CODIGO_EMPRESA. A code the lookup does not find shows the refusal and, with `clearCode`,
  // empties the code. An emptied code clears the description as well.
  AlmoxarifadoImportacao = std::make_unique<CodeField>(
      *tbsImportacaoNotaSaida, registro(),
      CodeFieldDefinition{
          .caption = "Almoxarifado",
          .codeColumn = "ALMOXARIFADO_ESTOQUE_NOTA",
          .descriptionColumn = "NOME_ALMOXARIFADO_ESTOQUE_NOTA",
          .editName = "DBEdit93",
          .buttonName = "SpeedButton42",
          .searchSql =
              [] {
                return "SELECT a.codigo_almoxarifado \"Código\", a.nome \"Almoxarifado\"\n"
                       "  FROM korva_mat.v_almoxarifado a\n"
                       " WHERE a.codigo_empresa = :EMPRESA";
              },
          .defaultOperator = 1,
          .lookupTable = "korva_mat.v_almoxarifado",
          .lookupColumn = "Nome",
          .lookupKey = "Codigo_Almoxarifado",
          .boundColumns = {{.name = "EMPRESA", .column = "CODIGO_EMPRESA"}},
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = kAlmoxarifadoInexistente,
                              .icon = ui::MessageIcon::Error,
                              .clearCode = true},
          .disabledColor = ui::Color::Menu,
      });
  // The search list offers only movement types whose operation is 'S'. The lookup carries no
  // condition, and on a not-found code this field shows no refusal message of its own.
  TipoMovImportacao = std::make_unique<CodeField>(
      *tbsImportacaoNotaSaida, registro(),
      CodeFieldDefinition{
          .caption = "Tipo Movimentação",
          .codeColumn = "TIPO_MOVIMENTACAO_IMPORTACAO",
          .descriptionColumn = "DESCRICAO_TIPO_MOV_IMPORTACAO",
          .editName = "DBEdit94",
          .buttonName = "SpeedButton43",
          .searchSql =
              [] {
                return "SELECT M.CODIGO_TIPO_MOVIMENTACAO \"Código\", M.DESCRICAO \"Descrição\",\n"
                       "       M.OPERACAO \"Operação\"\n"
                       "  FROM KORVA_MAT.TIPO_MOVIMENTACAO M\n"
                       " WHERE M.OPERACAO = 'S'";
              },
          .defaultOperator = 1,
          .lookupTable = "KORVA_MAT.TIPO_MOVIMENTACAO",
          .lookupColumn = "descricao",
          .lookupKey = "codigo_tipo_movimentacao",
          .disabledColor = ui::Color::Menu,
      });

  // Each group is listed with its family name, and only where the family's warehouse exists,
  // because of the two inner joins. The empty company parameter and the null company value make
  // the list the same for every record. Posts update KORVA_MAT.GRUPO, keyed by family and group,
  // and the two name columns are never written.
  Q_GeraSaidaEstoque = std::make_unique<ChildDataset>(
      janela.tabela().connection(),
      ChildTable{.name = "Q_GeraSaidaEstoque",
                 .sql = {"SELECT G.CODIGO_FAMILIA, F.NOME NOME_FAMILIA, G.CODIGO_GRUPO,",
                         "       G.NOME NOME_GRUPO, G.BAIXA_ESTOQUE_IMPORTACAO_NOTA",
                         "  FROM KORVA_MAT.GRUPO G",
                         " INNER JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA",
                         " INNER JOIN KORVA_MAT.ALMOXARIFADO A",
                         "    ON A.CODIGO_ALMOXARIFADO = F.CODIGO_ALMOXARIFADO",
                         " ORDER BY G.CODIGO_FAMILIA, G.CODIGO_GRUPO"},
                 .companyParam = "",
                 .updateTable = "KORVA_MAT.GRUPO",
                 .keys = {"CODIGO_FAMILIA", "CODIGO_GRUPO"},
                 .companyColumn = "",
                 .readOnly = {"NOME_FAMILIA", "NOME_GRUPO"}},
      [] { return Value(); });
  // Groups are only flagged here, never added.
  Q_GeraSaidaEstoque->beforeInsert = [](db::Dataset&) { throw Abort(); };
  // Each flag is written at once: not by a user who may not write.
  Q_GeraSaidaEstoque->beforePost = [this](db::Dataset&) { VerificaEscrita(editor()); };
  DS_GeraSaidaEstoque = std::make_unique<db::DataSource>(Q_GeraSaidaEstoque.get());

  // Rows can be neither inserted nor deleted from the view. Together with the `beforeInsert`
  // abort, this keeps the grid to flagging existing groups.
  cxGrid1 = &ui::create<ui::DBTableView>(&janela, "cxGrid1");
  cxGrid1->setParent(tbsImportacaoNotaSaida);
  cxGrid1->setLayout({.heightLines = 10, .stretch = true});
  cxGrid1->setInserting(false);
  cxGrid1->setDeleting(false);
  cxGrid1->setShowGroupBox(false);
  // Builds one view column. A text column is read-only. The flag column gets a check-box editor
  // whose change posts the row at once, so each click reaches the database without waiting for the
  // record's save.
  auto coluna = [&](const char* nome, const char* campo, const char* legenda, bool texto) {
    auto& c = ui::create<ui::TableColumn>(&janela, nome);
    c.setFieldName(campo);
    c.setCaption(legenda);
    if (texto) {
      c.setEditing(false);
    } else {
      ui::CellEditor e;
      e.kind = ui::EditorKind::Check;
      c.setEditor(e);
      // The box posts at once.
      c.onEditValueChanged = [this](ui::TableColumn&) {
        // A post is made only when the click actually put the dataset into Edit. Otherwise nothing
        // is written.
        if (Q_GeraSaidaEstoque->state() == db::DatasetState::Edit) Q_GeraSaidaEstoque->post();
      };
    }
    cxGrid1->addColumn(c);
    return &c;
  };
  // The unlabelled flag column comes first, so the check box leads each row.
  coluna("cxGrid1DBTableView1BAIXA_ESTOQUE_IMPORTACAO_NOTA", "BAIXA_ESTOQUE_IMPORTACAO_NOTA", "",
         false);
  coluna("cxGrid1DBTableView1CODIGO_FAMILIA", "CODIGO_FAMILIA", "Famíla", true);
  coluna("cxGrid1DBTableView1NOME_FAMILIA", "NOME_FAMILIA", "Descrição", true);
  coluna("cxGrid1DBTableView1CODIGO_GRUPO", "CODIGO_GRUPO", "Grupo", true);
  coluna("cxGrid1DBTableView1NOME_GRUPO", "NOME_GRUPO", "Descrição", true);
  // The data source is set after all columns exist, so every column binds to its field when the
  // grid is attached.
  cxGrid1->setDataSource(DS_GeraSaidaEstoque.get());
  // Leaving the grid posts a pending edit.
  cxGrid1->onExit = [this](ui::Component&) { GravaGeraSaidaEstoque(); };
  janela.portao().registraGradeFilha(*cxGrid1);

  pnlEtqOV = &ui::create<ui::Panel>(&janela, "pnlEtqOV");
  pnlEtqOV->setParent(tbsImportacaoNotaSaida);
  // Makes one bulk button on the panel. Its click runs `MarcaGrupos` with the button's own rule.
  // The hint doubles as the caption, and the button is registered with the window's `portao`
  // through `registraEscrita`.
  auto massa = [&](const char* nome, const char* dica, std::optional<int> (*novo)(const Value&)) {
    auto& b = ui::create<ui::SpeedButton>(&janela, nome);
    b.setHint(dica);
    b.setCaption(dica);
    b.setParent(pnlEtqOV);
    b.onClick = [this, novo](ui::Component&) { MarcaGrupos(novo); };
    janela.portao().registraEscrita(b);
    return &b;
  };
  // Marks only rows whose flag reads 0, turning them to 1. A null flag and a flag already 1 give
  // nullopt and are left untouched. For example, flags 0, null and 1 end as 1, null and 1.
  btnMarcarTodas = massa("btnMarcarTodas", "Marcar todas etiquetas da Linha de Produção",
                         [](const Value& f) -> std::optional<int> {
                           if (f.isNull() || ValorInteiro(f) != 0) return std::nullopt;
                           return 1;
                         });
  // Clears only rows whose flag reads as 1, setting them to 0. Every other value is left as it is.
  btnDesmarcarTodas = massa("btnDesmarcarTodas", "Desmarcar todas etiquetas da Linha de Produção",
                            [](const Value& f) -> std::optional<int> {
                              if (ValorInteiro(f) != 1) return std::nullopt;
                              return 0;
                            });
  // Inversion never skips a row: a flag reading 1 becomes 0, and any other reading becomes 1. For
  // example, flags 1, 0 and 5 end as 0, 1 and 1.
  btnInverterMarcacao =
      massa("btnInverterMarcacao", "Inverter marcação das etiquetas da Linha de Produção",
            [](const Value& f) -> std::optional<int> { return ValorInteiro(f) == 1 ? 0 : 1; });

  // The eight controls are enabled or disabled with the stock-exit box, and shown in the Menu
  // colour while it is off. This definition lists no columns to clear.
  saidaEstoque_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&AlmoxarifadoImportacao->edit, &AlmoxarifadoImportacao->button,
                   &TipoMovImportacao->edit, &TipoMovImportacao->button, btnMarcarTodas,
                   btnDesmarcarTodas, btnInverterMarcacao, cxGrid1},
      .offColor = ui::Color::Menu});
  saidaEstoque_->follow(*DBCheckBox63);
}

// Applies one of the three bulk rules to every group row in the dataset. Each changed row is
// posted on its own, so each change is written at once.
void TabFaturamento::MarcaGrupos(std::optional<int> (*novo)(const Value& flag)) {
  db::Dataset& grupos = *Q_GeraSaidaEstoque;
  // While the list is not open (for example before its sub-tab was first shown), the button does
  // nothing.
  if (!grupos.active()) return;
  // The same write check that `beforePost` runs is made once before any row is touched. A refused
  // user therefore changes no flag at all, rather than being stopped partway through.
  VerificaEscrita(editor());
  // A pending check-box edit is posted first, so the key walk below starts from a browsing
  // dataset, and that edit is not lost or mixed into the bulk change.
  GravaGeraSaidaEstoque();
  // The rows shown, walked by their keys: each post writes its row and may move the cursor.
  std::vector<std::pair<Value, Value>> chaves;
  for (grupos.first(); !grupos.eof(); grupos.next()) {
    chaves.emplace_back(grupos.fieldByName("CODIGO_FAMILIA").value(),
                        grupos.fieldByName("CODIGO_GRUPO").value());
  }
  for (const auto& [familia, grupo] : chaves) {
    // A key that can no longer be located is skipped, and the remaining rows still get their
    // flags.
    if (!grupos.locate({"CODIGO_FAMILIA", "CODIGO_GRUPO"}, {familia, grupo})) continue;
    const std::optional<int> valor =
        novo(grupos.fieldByName("BAIXA_ESTOQUE_IMPORTACAO_NOTA").value());
    if (!valor) continue;
    grupos.edit();
    grupos.fieldByName("BAIXA_ESTOQUE_IMPORTACAO_NOTA").setValue(Value(*valor));
    grupos.post();
  }
}

// Posts only an edit in progress. The Insert state cannot arise here, because `beforeInsert`
// aborts every insert.
void TabFaturamento::GravaGeraSaidaEstoque() {
  if (Q_GeraSaidaEstoque->state() == db::DatasetState::Edit) Q_GeraSaidaEstoque->post();
}

void TabFaturamento::RegraSaidaEstoqueImportacao() {
  // The eight dependent controls are set from the stored flag of the record being shown, not from
  // a click.
  saidaEstoque_->apply(ligado("GERA_ESTOQUE_IMPORTACAO_NOTA"));
}

// ---- "Dados Adicionais Danfe" ---------------------------------------------------------------

void TabFaturamento::criaDadosAdicionais() {
  TF_ParametrosVendaDetalhe& janela = editor();
  grbDadosAdicionaisDanfe = &ui::create<ui::GroupBox>(&janela, "grbDadosAdicionaisDanfe");
  grbDadosAdicionaisDanfe->setCaption("Dados Adicionais Danfe");
  grbDadosAdicionaisDanfe->setParent(tbsDadosAdicionaisDanfe);
  grbDadosAdicionaisDanfe->setLayout({.stretch = true});
  // The memo holds the whole DADOS_ADICIONAIS_DANFE text of the record.
  mmDados = &ui::create<ui::DBMemo>(&janela, "mmDados");
  mmDados->setParent(grbDadosAdicionaisDanfe);
  mmDados->setLayout({.heightLines = 8, .stretch = true});
  mmDados->setDataSource(&registro());
  mmDados->setDataField("DADOS_ADICIONAIS_DANFE");
  // F3 inside the memo opens the same list of substitution fields as the "..." button.
  mmDados->onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    if (key == ui::keys::F3) btnCamposSubstituicaoClick();
  };
  btnCamposSubstituicao = &ui::create<ui::SpeedButton>(&janela, "btnCamposSubstituicao");
  btnCamposSubstituicao->setHint("Campos de Substituição   F3 ");
  btnCamposSubstituicao->setCaption("...");
  btnCamposSubstituicao->setParent(grbDadosAdicionaisDanfe);
  btnCamposSubstituicao->onClick = [this](ui::Component&) { btnCamposSubstituicaoClick(); };
  btnHistorico = &ui::create<ui::SpeedButton>(&janela, "btnHistorico");
  btnHistorico->setHint("Histórico");
  btnHistorico->setCaption("Histórico");
  btnHistorico->setParent(grbDadosAdicionaisDanfe);
  btnHistorico->onClick = [this](ui::Component&) { btnHistoricoClick(); };
  chkIncluirLinhaDigitavel =
      &caixa(janela, *tbsDadosAdicionaisDanfe, registro(), "chkIncluirLinhaDigitavel",
             "Incluir Linha Digitável do Boleto (Disponível para Boletos Velontra)",
             "INCLUIR_LINHA_DIGITAVEL_DANFE");
  chkNaoImprimirInfCompImpostos =
      &caixa(janela, *tbsDadosAdicionaisDanfe, registro(), "chkNaoImprimirInfCompImpostos",
             "Não incluir resumo de impostos nas informações complementares (ICMS,PIS/COFINS)",
             "NAO_IMPRIMIR_INF_COMP_IMPOSTOS");
}

void TabFaturamento::btnCamposSubstituicaoClick() {
  // Focus returns to the memo first, so the chosen field is inserted at its caret and the user can
  // keep typing there.
  if (mmDados->canFocus()) mmDados->setFocus();
  // Without the global search dialog, an Error is thrown and nothing is inserted.
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  const Value campo = framework::F_PesquisaGlobalXE->Open(
      "SELECT T.CAMPO \"Campo\", T.SIGNIFICADO \"Significado\"\n"
      "  FROM TABLE(KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL) T",
      1, 2, 1, framework::pgWordSearch);
  // A null result from the dialog leaves the memo unchanged.
  if (campo.isNull()) return;
  InsereCampoSubstituicao(campo.asText());
}

void TabFaturamento::InsereCampoSubstituicao(const std::string& campo) {
  // A read-only or disabled memo takes no insertion, even from F3.
  if (mmDados->readOnly() || !mmDados->enabled()) return;
  const bool par = campo == kMarcaConsumidorFinal;
  // The final-consumer marker itself is never inserted. It is replaced by the start and end
  // markers, separated by one space.
  const std::string inserido =
      par ? std::string(kInicioConsumidorFinal) + " " + kFinalConsumidorFinal : campo;
  // The caret position is read before the replacement, because `setSelText` moves the caret past
  // the inserted text.
  const std::size_t inicio = mmDados->selStart();
  mmDados->setSelText(inserido);
  // The caret goes between the two markers just inserted, whatever pairs the text holds.
  if (par) mmDados->setSelStart(inicio + std::string(kInicioConsumidorFinal).size() + 1);
}

void TabFaturamento::btnHistoricoClick() {
  TF_ParametrosVendaDetalheHistoricoDadosAdicionais& historico =
      *editor().F_ParametrosVendaDetalheHistoricoDadosAdicionais;
  // The history is reread for the company of the record being edited, so only that company's
  // earlier texts are offered.
  historico.Reabre(editor().tabela().fieldByName("CODIGO_EMPRESA").value());
  if (historico.showModal() != ui::ModalResult::OK) return;
  const std::optional<std::string> escolhido = historico.VersaoEscolhida();
  // Cancelling, choosing no version, or a record that cannot enter Edit leaves the text unchanged.
  if (!escolhido || !registro().edit()) return;
  // The chosen version replaces the whole DANFE text. It is kept only when the record is saved.
  editor().tabela().fieldByName("DADOS_ADICIONAIS_DANFE").setValue(Value(*escolhido));
}

// ---- "Volume por Produto" -------------------------------------------------------------------

void TabFaturamento::criaVolumeProduto() {
  TF_ParametrosVendaDetalhe& janela = editor();
  auto& legenda = ui::create<ui::Label>(&janela, "lblVolumeProduto");
  legenda.setCaption(
      "Inclua aqui os produtos que devem assumir a quantidade de volume da Nota Fiscal");
  legenda.setParent(tbsVolumeProduto);
  // The list is not per company: the company parameter is empty. PRODUTO 0 passes every product
  // through the first condition, and ASSUME 1 keeps only products already marked to take the
  // invoice's volume count.
  Q_VolumeProduto = std::make_unique<ChildDataset>(
      janela.tabela().connection(),
      ChildTable{.name = "Q_VolumeProduto",
                 .sql = {"SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,",
                         "       ASSUME_VOLUME_NOTA", "  FROM korva_ven.produto",
                         " WHERE (:PRODUTO = 0 OR SEQUENCIAL_PRODUTO = :PRODUTO)",
                         "   AND assume_volume_nota = :ASSUME", " ORDER BY DESCRICAO"},
                 .companyParam = ""},
      [] { return Value(); });
  Q_VolumeProduto->paramByName("PRODUTO").setValue(Value(0));
  Q_VolumeProduto->paramByName("ASSUME").setValue(Value(1));
  DS_VolumeProduto = std::make_unique<db::DataSource>(Q_VolumeProduto.get());
  grdVolumeProduto = &ui::create<ui::DBGrid>(&janela, "grdVolumeProduto");
  grdVolumeProduto->setParent(tbsVolumeProduto);
  grdVolumeProduto->setLayout({.heightLines = 10, .stretch = true});
  grdVolumeProduto->setDataSource(DS_VolumeProduto.get());
  // The grid itself is read-only. Products are added and removed only through the two buttons
  // below.
  grdVolumeProduto->setReadOnly(true);
  grdVolumeProduto->setColumns(
      {{.fieldName = "CODIGO_PRODUTO", .title = "Código", .widthChars = 12},
       {.fieldName = "DESCRICAO", .title = "Descrição", .widthChars = 60, .readOnly = true}});
  btnAdicionaVolume = &botao(janela, *tbsVolumeProduto, "btnAdicionaVolume", "Ad&iciona");
  btnExcluiVolume = &botao(janela, *tbsVolumeProduto, "btnExcluiVolume", "Excl&ui");
  janela.portao().registraEscrita(*btnAdicionaVolume);
  janela.portao().registraEscrita(*btnExcluiVolume);
  // The add search offers only products not yet marked (ASSUME_VOLUME_NOTA = 0). The choice is
  // kept as a mark in ASSUME_VOLUME_NOTA of KORVA_VEN.PRODUTO, keyed by SEQUENCIAL_PRODUTO, rather
  // than as a row of a table of its own. Delete asks before it acts.
  gradeVolume = std::make_unique<ChildGrid>(
      *Q_VolumeProduto, janela,
      GradeEscolha{
          .adiciona = {.sql = {"SELECT SEQUENCIAL_PRODUTO \"Produto\", CODIGO_PRODUTO \"Código\",",
                               "       DESCRICAO \"Descrição\"", "  FROM KORVA_VEN.PRODUTO",
                               " WHERE ASSUME_VOLUME_NOTA = 0"},
                       .resultField = 1,
                       .defaultField = 1,
                       .defaultOperator = 2,
                       .coluna = "SEQUENCIAL_PRODUTO",
                       .marca = MarcaOutraTabela{.tabela = "KORVA_VEN.PRODUTO",
                                                 .colunaChave = "SEQUENCIAL_PRODUTO",
                                                 .colunaMarca = "ASSUME_VOLUME_NOTA"}},
          .exclui = {.pergunta = "Deseja excluir o registro?"}});
  gradeVolume->botoes(*btnAdicionaVolume, *btnExcluiVolume);
}

// ---- "Observações Nota" ---------------------------------------------------------------------

void TabFaturamento::criaObservacoes() {
  TF_ParametrosVendaDetalhe& janela = editor();
  ui::FieldRow pauta(*tbsObservacoesNota, "Observação para Notas na Pauta");
  edtObservacaoNotaPauta =
      &pauta.add<ui::DBEdit>("edtObservacaoNotaPauta", {.widthChars = 60, .stretch = true});
  edtObservacaoNotaPauta->setDataSource(&registro());
  edtObservacaoNotaPauta->setDataField("OBSERVACAO_NOTA_PAUTA");
  auto& legenda = ui::create<ui::Label>(&janela, "lblObservacaoCorpoNota");
  legenda.setCaption("Observação Corpo Nota");
  legenda.setParent(tbsObservacoesNota);
  mmObservacaoCorpoNota = &ui::create<ui::DBMemo>(&janela, "mmObservacaoCorpoNota");
  mmObservacaoCorpoNota->setParent(tbsObservacoesNota);
  mmObservacaoCorpoNota->setLayout({.heightLines = 5, .stretch = true});
  // The body remark is capped at 400 characters in the memo.
  mmObservacaoCorpoNota->setMaxLength(400);
  mmObservacaoCorpoNota->setDataSource(&registro());
  mmObservacaoCorpoNota->setDataField("OBSERVACAO_CORPO_NOTA");
  // The label's accelerator focuses the memo, because the memo has no field row to give it one.
  legenda.setFocusControl(mmObservacaoCorpoNota);
  ui::FieldRow entrega(*tbsObservacoesNota, "Observação Local de Entrega");
  edtObservacaoLocalEntrega =
      &entrega.add<ui::DBEdit>("edtObservacaoLocalEntrega", {.widthChars = 60, .stretch = true});
  edtObservacaoLocalEntrega->setDataSource(&registro());
  edtObservacaoLocalEntrega->setDataField("OBSERVACAO_LOCAL_ENTREGA");
}

// ---- "Frete" --------------------------------------------------------------------------------

void TabFaturamento::criaFrete() {
  TF_ParametrosVendaDetalhe& janela = editor();
  db::Connection& conexao = janela.tabela().connection();
  pgcFrete = &ui::create<ui::PageControl>(&janela, "pgcFrete");
  pgcFrete->setParent(tbsFrete);
  pgcFrete->setLayout({.stretch = true});
  tbsFreteGeral = &ui::create<ui::TabSheet>(&janela, "tbsFreteGeral");
  tbsFreteGeral->setCaption("Geral");
  tbsFreteGeral->setParent(pgcFrete);
  tbsFreteModalidade = &ui::create<ui::TabSheet>(&janela, "tbsFreteModalidade");
  tbsFreteModalidade->setCaption("Modalidade");
  tbsFreteModalidade->setParent(pgcFrete);

  // The code is turned to text, so it matches the key the combo writes into FRETE_PADRAO. Each
  // description is "code - description", cut to 120 characters, and only the six codes listed are
  // offered.
  Q_ModalidadePadrao = std::make_unique<db::Dataset>(conexao);
  Q_ModalidadePadrao->setSqlLines(
      {"SELECT TO_CHAR(CODIGO_MODALIDADE_FRETE) CODIGO_MODALIDADE_FRETE,",
       "       SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, 120) DESCRICAO",
       "  FROM KORVA_FIS.MODALIDADE_FRETE_NFE",
       " WHERE CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9)",
       " ORDER BY CODIGO_MODALIDADE_FRETE"});
  DS_ModalidadePadrao = std::make_unique<db::DataSource>(Q_ModalidadePadrao.get());
  ui::FieldRow padrao(*tbsFreteGeral, "Modalidade de Frete Padrão");
  dblkModalidadeFrete =
      &padrao.add<ui::DBLookupComboBox>("dblkModalidadeFrete", {.widthChars = 60});
  dblkModalidadeFrete->setDataSource(&registro());
  dblkModalidadeFrete->setDataField("FRETE_PADRAO");
  dblkModalidadeFrete->setListSource(DS_ModalidadePadrao.get());
  dblkModalidadeFrete->setKeyField("CODIGO_MODALIDADE_FRETE");
  dblkModalidadeFrete->setListField("DESCRICAO");
  // Closing the drop-down runs the routing tab's close-up handler, so that tab sees the new
  // default freight modality.
  dblkModalidadeFrete->onCloseUp = [j = &janela](ui::Component&) {
    j->tabRoteirizacao->cbxLayoutIntegracaoCloseUp();
  };

  rgAtribuirModFrete = &ui::create<ui::DBRadioGroup>(&janela, "rgAtribuirModFrete");
  rgAtribuirModFrete->setCaption("Atribuir Modalidade Frete");
  rgAtribuirModFrete->setParent(tbsFreteGeral);
  rgAtribuirModFrete->setColumns(2);
  rgAtribuirModFrete->setItems({"Romaneio", "Pedido"});
  // Choosing "Romaneio" stores "0" in ATRIBUIR_MOD_FRETE, and choosing "Pedido" stores "1".
  rgAtribuirModFrete->setValues({"0", "1"});
  rgAtribuirModFrete->setDataSource(&registro());
  rgAtribuirModFrete->setDataField("ATRIBUIR_MOD_FRETE");

  DBCheckBox37 =
      &caixa(janela, *tbsFreteGeral, registro(), "DBCheckBox37",
             "Realizar Fechamento de Frete no Faturamento", "FECHAMENTO_FRETE_FATURAMENTO");
  DBCheckBox52 = &caixa(janela, *tbsFreteGeral, registro(), "DBCheckBox52",
                        "Calcular valor Frete Automáticamente conforme Tabela de Preço Frete",
                        "CALCULA_FRETE_AUTOMATICO");
  chkRetencaoICMSFrete =
      &caixa(janela, *tbsFreteGeral, registro(), "chkRetencaoICMSFrete",
             "Gerar Retenção ICMS Frete sobre operações Interestaduais", "RETENCAO_ICMS_FRETE");
  ui::FieldRow aliquota(*tbsFreteGeral, "Aliquota", "lblAliquotaICMSFrete");
  edtAliquotaICMSFrete = &aliquota.add<ui::DBEdit>("edtAliquotaICMSFrete", {.widthChars = 8});
  edtAliquotaICMSFrete->setDataSource(&registro());
  edtAliquotaICMSFrete->setDataField("RETENCAO_ICMS_FRETE_ALIQUOTA");
  aliquota.add<ui::Label>("lblPercentualICMSFrete", {.sameLine = true}).setCaption("%");
  // Both the search and the lookup accept only exit natures (operation 'S'). An emptied code is
  // kept as typed. The lookup runs only while the record is being edited, and a code that is not
  // found shows the refusal and is cleared.
  CfopIcmsFrete = std::make_unique<CodeField>(
      *tbsFreteGeral, registro(),
      CodeFieldDefinition{
          .caption = "CFOP",
          .codeColumn = "RETENCAO_ICMS_FRETE_CFOP",
          .descriptionColumn = "RETENCAO_ICMS_FRETE_CFOP_DESC",
          .editName = "edtCFOPICMSFrete",
          .buttonName = "btnCFOPICMSFrete",
          .searchSql =
              [] {
                return "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", UPPER(NOME) \"Descrição\"\n"
                       "  FROM KORVA_MAT.NATUREZA_OPERACAO\n"
                       " WHERE OPERACAO = 'S'\n"
                       " ORDER BY NOME";
              },
          .defaultOperator = 1,
          .lookupTable = "KORVA_MAT.NATUREZA_OPERACAO",
          .lookupColumn = "UPPER(NOME)",
          .lookupKey = "CODIGO_NATUREZA_OPERACAO",
          .lookupCondition = "OPERACAO = 'S'",
          .emptyCode = EmptyCode::Keep,
          .onlyWhileEditing = true,
          .notFound = Refusal{.message = kNaturezaNaoEncontrada,
                              .icon = ui::MessageIcon::Error,
                              .clearCode = true},
      });
  // The boxes from here to the end of the group are bound to the record but kept in no member. No
  // rule refers to them after creation.
  caixa(janela, *tbsFreteGeral, registro(), "chkImprimeICMSFreteNota",
        "Imprime ICMS Frete nas Observações da Nota", "IMPRIME_ICMS_FRETE_NOTA");
  caixa(janela, *tbsFreteGeral, registro(), "chkUtilizaFretePedido",
        "Informar valor Frete no Pedido (Aplicável somente para Modalidade igual 0 e 3)",
        "UTILIZA_FRETE_PEDIDO")
      .setHint(
          "Neste caso o Frete será destacado na Nota Fiscal e só será solicitado para os casos "
          "em que o Frete é cobrado do cliente.");
  caixa(janela, *tbsFreteGeral, registro(), "chkExibeValorFreteNFe",
        "Imprimir Valor Frete nas Observações Adicionais da NFe", "EXIBE_VALOR_FRETE_NFE")
      .setHint("Imprimir Frete nas Observações Adicionais da NFe");
  caixa(janela, *tbsFreteGeral, registro(), "chkValidarTipoFreteRomaneio",
        "Validar Modalidade Frete ao montar Romaneio", "VALIDAR_TIPO_FRETE_ROMANEIO");
  caixa(janela, *tbsFreteGeral, registro(), "chkDesconsideraFreteBaseIPI",
        "Desconsiderar o Valor do Frete na Base de Cálculo do IPI", "DESCONSIDERA_FRETE_BASE_IPI");

  // Freight closing: off by the user, its two flags and the retention rate and CFOP go.
  fechamentoFrete_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {DBCheckBox52, chkRetencaoICMSFrete},
      .clearColumns = {"RETENCAO_ICMS_FRETE_ALIQUOTA", "RETENCAO_ICMS_FRETE_CFOP",
                       "RETENCAO_ICMS_FRETE_CFOP_DESC"},
      .writes =
          [](bool on, db::Dataset& r) {
            // Turning the box back on writes nothing: both flags stay 0 until they are ticked
            // again.
            if (on) return;
            r.fieldByName("CALCULA_FRETE_AUTOMATICO").setValue(Value(0));
            r.fieldByName("RETENCAO_ICMS_FRETE").setValue(Value(0));
          },
      .record = &registro()});
  fechamentoFrete_->follow(*DBCheckBox37);
  // Retention: rate and CFOP writable while checked; by the user, the rate starts at 0 and
  // unchecking clears rate and CFOP.
  retencaoFrete_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {edtAliquotaICMSFrete, &CfopIcmsFrete->edit},
      .mode = DependentControls::Mode::Write,
      .clearColumns = {"RETENCAO_ICMS_FRETE_ALIQUOTA", "RETENCAO_ICMS_FRETE_CFOP",
                       "RETENCAO_ICMS_FRETE_CFOP_DESC"},
      .writes =
          [](bool on, db::Dataset& r) {
            // Ticking starts the rate at 0 instead of leaving it empty. Unticking leaves the
            // clearing to the rate and CFOP columns listed above.
            if (on) r.fieldByName("RETENCAO_ICMS_FRETE_ALIQUOTA").setValue(Value(0));
          },
      .record = &registro()});
  // The CFOP search button is not among the controls. The callback keeps it enabled exactly while
  // the retention box is ticked.
  retencaoFrete_->follow(*chkRetencaoICMSFrete,
                         [this](bool on) { CfopIcmsFrete->button.setEnabled(on); });

  // This is the whole modality table, shared by every company (no company parameter). Posts and
  // deletes go straight to KORVA_FIS.MODALIDADE_FRETE_NFE, keyed by the modality code, not with
  // the record's save.
  Q_ModalidadeFrete = std::make_unique<ChildDataset>(
      conexao,
      ChildTable{
          .name = "Q_ModalidadeFrete",
          .sql = {"SELECT CODIGO_MODALIDADE_FRETE, DESCRICAO, TIPO_TRANSPORTE",
                  "  FROM KORVA_FIS.MODALIDADE_FRETE_NFE", " ORDER BY CODIGO_MODALIDADE_FRETE"},
          .companyParam = "",
          .updateTable = "KORVA_FIS.MODALIDADE_FRETE_NFE",
          .keys = {"CODIGO_MODALIDADE_FRETE"},
          .companyColumn = ""},
      [] { return Value(); });
  Q_ModalidadeFrete->beforePost = [this](db::Dataset& d) {
    // The modality check of the detail dialog runs before the write check. Either one stops the
    // post by throwing.
    TF_ParametrosVendaDetalheModalidadeFrete::VerificaModalidade(d);
    VerificaEscrita(editor());
  };
  Q_ModalidadeFrete->beforeDelete = [this](db::Dataset&) { VerificaEscrita(editor()); };
  DS_ModalidadeFrete = std::make_unique<db::DataSource>(Q_ModalidadeFrete.get());
  grdModalidadeFrete = &ui::create<ui::DBGrid>(&janela, "grdModalidadeFrete");
  btnAdicionaModalidade = &botao(janela, *tbsFreteModalidade, "btnAdicionaModalidade", "Adiciona");
  btnExcluiModalidade = &botao(janela, *tbsFreteModalidade, "btnExcluiModalidade", "Exclui");
  grdModalidadeFrete->setParent(tbsFreteModalidade);
  grdModalidadeFrete->setLayout({.heightLines = 10, .stretch = true});
  grdModalidadeFrete->setDataSource(DS_ModalidadeFrete.get());
  // The grid is read-only, so every change goes through the detail dialog that the grade opens.
  grdModalidadeFrete->setReadOnly(true);
  grdModalidadeFrete->setColumns(
      {{.fieldName = "CODIGO_MODALIDADE_FRETE", .title = "Código", .widthChars = 8},
       {.fieldName = "DESCRICAO", .title = "Descrição", .widthChars = 60},
       {.fieldName = "TIPO_TRANSPORTE", .title = "Tipo Transporte", .widthChars = 14}});
  janela.portao().registraEscrita(*btnAdicionaModalidade);
  janela.portao().registraEscrita(*btnExcluiModalidade);
  // A new detail dialog is built over the modality dataset each time the grade asks for one.
  gradeModalidade = std::make_unique<DetailDialogGrid>(
      *Q_ModalidadeFrete,
      [this]() -> std::unique_ptr<framework::TCF_DetailGridXE> {
        return std::make_unique<TF_ParametrosVendaDetalheModalidadeFrete>(&editor(),
                                                                          *Q_ModalidadeFrete);
      },
      GaranteRegistro{});
  btnAdicionaModalidade->onClick = [this](ui::Component&) { gradeModalidade->Adiciona(); };
  btnExcluiModalidade->onClick = [this](ui::Component&) { gradeModalidade->Exclui(); };
}

void TabFaturamento::DBCheckBox37Click() {
  // The dependent boxes are set from the stored flag of the record being shown. The same
  // definition handles the user's clicks through `follow`.
  fechamentoFrete_->apply(ligado("FECHAMENTO_FRETE_FATURAMENTO"));
}

void TabFaturamento::chkRetencaoICMSFreteClick() {
  const bool on = ligado("RETENCAO_ICMS_FRETE");
  retencaoFrete_->apply(on);
  // The button is set apart from `apply`, because it is not among the controls that
  // `retencaoFrete_` drives.
  CfopIcmsFrete->button.setEnabled(on);
}

void TabFaturamento::ReabreModalidades() {
  // Closing and opening again rereads the default-modality list, so a modality added or changed on
  // the "Modalidade" sub-tab appears in the combo.
  Q_ModalidadePadrao->close();
  Q_ModalidadePadrao->open();
  Q_ModalidadeFrete->reabre();
}

// ---- sub-tab changes ------------------------------------------------------------------------

void TabFaturamento::PageControl4Change() {
  ui::TabSheet* ativa = PageControl4->activePage();
  // The group list and the volume list are reread every time their sub-tab is entered, but only
  // while that tab is shown. Flags written elsewhere are therefore current.
  if (ativa == tbsImportacaoNotaSaida && ativa->tabVisible()) Q_GeraSaidaEstoque->reabre();
  if (ativa == tbsVolumeProduto && ativa->tabVisible()) Q_VolumeProduto->reabre();
  // The freight sub-tab always opens on "Geral", whichever inner page was left open.
  if (ativa == tbsFrete) pgcFrete->setActivePage(tbsFreteGeral);
  if (ativa == tbsFundeinfra) EntraFundeinfra();
}

}  // namespace korva::editor
