/*
 * Builds the data and the form the Qt renderer tests share. makeSampleData opens an in-memory
 * SQLite database with Oracle-style type rules, fills PARAM with three records and EMPRESA with
 * three companies, and opens a dataset and a data source over each. buildSampleForm creates a form
 * owned by the application object with a tool bar, menus, a bottom button bar and a three-page
 * page control whose data-aware controls bind to the two sources passed in. The sources must
 * outlive the form, since its controls link to them; SampleForm only holds pointers to the
 * controls.
 */
#include "sample_form.h"

#include "platform/db/field.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/type_mapping.h"
#include "platform/ui/application.h"
#include "platform/ui/layout.h"

namespace korva::qt::testing {

namespace {

// Unlike the fixture's add helper, the parent is required: the control belongs to the form but
// sits inside parent.
template <class C>
C& place(ui::Form& form, const std::string& name, ui::Control& parent) {
  auto& c = ui::create<C>(&form, name);
  c.setParent(&parent);
  return c;
}

}  // namespace

std::unique_ptr<SampleData> makeSampleData() {
  auto data = std::make_unique<SampleData>();
  data->conn = std::make_unique<db::Connection>(std::make_shared<db::sqlite::SqliteDriver>());
  db::Connection& conn = *data->conn;
  // A ":memory:" database lives only as long as its connection, so every call starts from the same
  // rows.
  conn.setDatabase(":memory:");
  conn.setUser("teste");
  conn.setTypeMappingRules(db::oracleSessionTypeRules());
  conn.open();
  conn.executeDirect(
      "CREATE TABLE PARAM (CODIGO_EMPRESA NUMBER(4,0) PRIMARY KEY, NOME VARCHAR2(40), "
      "ATIVO NUMBER(1,0), TIPO VARCHAR2(1), TAXA NUMBER(10,2), OBS VARCHAR2(200))");
  // Record 1 is what the form shows first: NOME Alfa, ATIVO 1 checks chkAtivo and TIPO 'L' selects
  // Lote; record 3 leaves everything but key and name NULL.
  conn.executeDirect("INSERT INTO PARAM VALUES (1, 'Alfa', 1, 'L', 1.5, NULL)");
  conn.executeDirect("INSERT INTO PARAM VALUES (2, 'Beta', 0, 'B', 2.25, 'nota')");
  conn.executeDirect("INSERT INTO PARAM VALUES (3, 'Gama', NULL, NULL, NULL, NULL)");
  // Three companies give the lookup combo three entries; code 1 matches record 1 of PARAM, so the
  // lookup shows "Empresa Um".
  conn.executeDirect("CREATE TABLE EMPRESA (CODIGO NUMBER(4,0), RAZAO VARCHAR2(40))");
  conn.executeDirect("INSERT INTO EMPRESA VALUES (1, 'Empresa Um')");
  conn.executeDirect("INSERT INTO EMPRESA VALUES (2, 'Empresa Dois')");
  conn.executeDirect("INSERT INTO EMPRESA VALUES (3, 'Empresa Três')");

  data->param = std::make_unique<db::Dataset>(conn);
  data->param->setSql(
      "SELECT CODIGO_EMPRESA, NOME, ATIVO, TIPO, TAXA, OBS FROM PARAM ORDER BY CODIGO_EMPRESA");
  data->param->setUpdateTable("PARAM");
  data->param->open();
  // The key flag is set after open, once the dataset has its fields to look up by name.
  data->param->fieldByName("CODIGO_EMPRESA").setInKey(true);
  data->source = std::make_unique<db::DataSource>(data->param.get());
  data->empresas = std::make_unique<db::Dataset>(conn);
  data->empresas->setSql("SELECT CODIGO, RAZAO FROM EMPRESA ORDER BY CODIGO");
  data->empresas->open();
  data->empresasSource = std::make_unique<db::DataSource>(data->empresas.get());
  return data;
}

SampleForm buildSampleForm(db::DataSource* param, db::DataSource* empresas) {
  SampleForm s;
  // Owned by the application object, so the fixture's reset in TearDown frees it; a test may also
  // delete s.form itself.
  auto& form = ui::create<ui::Form>(&ui::Application::instance().owner(), "TF_Amostra");
  s.form = &form;
  form.setCaption("Parâmetros de Amostra");
  form.setMainDataSource(param);

  // Tool bar of flat buttons with hints.
  s.toolBar = &place<ui::ToolBar>(form, "tbPrincipal", form);
  s.btnNovo = &place<ui::SpeedButton>(form, "btnNovo", *s.toolBar);
  s.btnNovo->setCaption("&Novo");
  s.btnNovo->setGlyph("novo");
  s.btnNovo->setHint("Inclui um registro");
  s.btnGrava = &place<ui::SpeedButton>(form, "B_Grava", *s.toolBar);
  s.btnGrava->setCaption("&Grava");
  s.btnGrava->setGlyph("grava");
  s.btnGrava->setHint("Grava as alterações");
  // The bevel inside the tool bar renders as a QFrame separator between the buttons.
  s.separator = &place<ui::Bevel>(form, "Bevel1", *s.toolBar);

  // Menus with shortcuts.
  s.menu = &ui::create<ui::MainMenu>(&form, "MainMenu1");
  // Menu items are created on the form and linked with add; the order of the add calls is the
  // order of the entries.
  auto& arquivo = ui::create<ui::MenuItem>(&form, "mnuArquivo");
  arquivo.setCaption("&Arquivo");
  s.menu->add(arquivo);
  s.mnuGravar = &ui::create<ui::MenuItem>(&form, "mnuGravar");
  s.mnuGravar->setCaption("&Gravar");
  // The shortcut appears after a tab in the entry's text, giving "&Gravar\tCtrl+G".
  s.mnuGravar->setShortCut(*ui::parseShortCut("Ctrl+G"));
  arquivo.add(*s.mnuGravar);
  auto& sep = ui::create<ui::MenuItem>(&form, "mnuSep");
  // The caption "-" makes this entry a separator, the second action of Arquivo.
  sep.setCaption("-");
  arquivo.add(sep);
  auto& sair = ui::create<ui::MenuItem>(&form, "mnuSair");
  sair.setCaption("&Sair");
  arquivo.add(sair);
  form.setMenu(s.menu);
  s.popup = &ui::create<ui::PopupMenu>(&form, "pmGrade");
  auto& copiar = ui::create<ui::MenuItem>(&form, "mnuCopiar");
  copiar.setCaption("&Copiar linha");
  copiar.setShortCut(*ui::parseShortCut("Ctrl+C"));
  s.popup->add(copiar);

  // Button bar at the bottom.
  s.pnlBotoes = &place<ui::Panel>(form, "pnlBotoes", form);
  // Bottom alignment with a Line arrangement puts the two buttons in one row along the bottom of
  // the form, right of the window's middle.
  s.pnlBotoes->setAlign(ui::Align::Bottom);
  s.pnlBotoes->setArrange(ui::Arrange::Line);
  s.btnOK = &place<ui::Button>(form, "btnOK", *s.pnlBotoes);
  s.btnOK->setCaption("OK");
  // OK is the default button and Cancelar the cancel button; each carries a modal result, so
  // clicking it ends showModal with OK or Cancel.
  s.btnOK->setDefault(true);
  s.btnOK->setModalResult(ui::ModalResult::OK);
  s.btnCancelar = &place<ui::Button>(form, "btnCancelar", *s.pnlBotoes);
  s.btnCancelar->setCaption("Cancelar");
  s.btnCancelar->setCancel(true);
  s.btnCancelar->setModalResult(ui::ModalResult::Cancel);

  // Pages fill the rest.
  s.pages = &place<ui::PageControl>(form, "pgParametros", form);
  // Client alignment gives the pages what the tool bar and the button bar leave.
  s.pages->setAlign(ui::Align::Client);
  // Pages are added as Geral, Opções, Lista, giving tab indexes 0, 1 and 2; Geral comes first, so
  // it is the page in front when the form is shown and the only one whose widgets are made then.
  s.tabGeral = &place<ui::TabSheet>(form, "tsGeral", *s.pages);
  s.tabGeral->setCaption("&Geral");
  s.tabOpcoes = &place<ui::TabSheet>(form, "tsOpcoes", *s.pages);
  s.tabOpcoes->setCaption("&Opções");
  s.tabLista = &place<ui::TabSheet>(form, "tsLista", *s.pages);
  s.tabLista->setCaption("&Lista");

  // General page: captioned fields, a code with its search button and description.
  {
    // The row lays out caption, code, search button and description on one line, left to right;
    // the label's "&E" accelerator focuses the code editor.
    ui::FieldRow row(*s.tabGeral, "&Empresa", "lblEmpresa");
    s.lblEmpresa = &row.label();
    // Six characters here against thirty for edtNome makes the name editor more than three times
    // as wide as the code.
    s.edtEmpresa = &row.add<ui::DBEdit>("DBEdit1", {.widthChars = 6});
    s.btnPesquisaEmpresa = &row.addSearchButton("SpeedButton1");
    s.txtNome = &row.add<ui::DBText>("DBText1", {.stretch = true});
  }
  s.edtEmpresa->setDataSource(param);
  s.edtEmpresa->setDataField("CODIGO_EMPRESA");
  s.txtNome->setDataSource(param);
  s.txtNome->setDataField("NOME");
  {
    ui::FieldRow row(*s.tabGeral, "Nome", "lblNome");
    s.edtNome = &row.add<ui::DBEdit>("DBEdit2", {.widthChars = 30});
  }
  s.edtNome->setDataSource(param);
  s.edtNome->setDataField("NOME");
  {
    ui::FieldRow row(*s.tabGeral, "Taxa (%)", "lblTaxa");
    s.edtTaxa = &row.add<ui::DBEdit>("DBEdit3", {.widthChars = 10});
  }
  s.edtTaxa->setDataSource(param);
  s.edtTaxa->setDataField("TAXA");
  s.edtTaxa->setAlignment(ui::TextAlignment::Right);
  {
    ui::FieldRow row(*s.tabGeral, "Hora de corte", "lblHora");
    s.edtHora = &row.add<ui::MaskEdit>("edtHora", {.widthChars = 6});
  }
  s.edtHora->setEditMask("!90:00;1;_");
  {
    ui::FieldRow row(*s.tabGeral, "Senha da integração", "lblSenha");
    s.edtSenha = &row.add<ui::Edit>("edtSenha", {.widthChars = 16});
  }
  // A password character makes the Qt line edit use Password echo mode.
  s.edtSenha->setPasswordChar(U'*');

  s.grpSituacao = &place<ui::GroupBox>(form, "grpSituacao", *s.tabGeral);
  s.grpSituacao->setCaption("Situação");
  s.chkAtivo = &place<ui::DBCheckBox>(form, "chkAtivo", *s.grpSituacao);
  s.chkAtivo->setCaption("Parâmetro ativo");
  s.chkAtivo->setDataSource(param);
  s.chkAtivo->setDataField("ATIVO");
  s.chkAvisar = &place<ui::CheckBox>(form, "chkAvisar", *s.grpSituacao);
  s.chkAvisar->setCaption("Avisar o responsável");
  // sameLine puts chkAvisar beside chkAtivo inside the group box.
  s.chkAvisar->setLayout({.sameLine = true});

  s.rgTipo = &place<ui::DBRadioGroup>(form, "rgTipo", *s.tabGeral);
  s.rgTipo->setCaption("Tipo de pesagem");
  // Items and values pair by position, Lote with "L" and Balança with "B", so record 1's TIPO 'L'
  // checks the first radio button.
  s.rgTipo->setItems({"Lote", "Balança"});
  s.rgTipo->setValues({"L", "B"});
  s.rgTipo->setColumns(2);
  s.rgTipo->setDataSource(param);
  s.rgTipo->setDataField("TIPO");
  {
    ui::FieldRow row(*s.tabGeral, "Observação", "lblObs");
    s.memObs = &row.add<ui::DBMemo>("DBMemo1", {.heightLines = 3, .stretch = true});
  }
  s.memObs->setDataSource(param);
  s.memObs->setDataField("OBS");

  // Options page: lists, radio buttons, a tab strip.
  {
    ui::FieldRow row(*s.tabOpcoes, "Modo", "lblModo");
    s.cbxModo = &row.add<ui::ComboBox>("cbxModo", {.widthChars = 20});
  }
  s.cbxModo->setStyle(ui::ComboStyle::DropDownList);
  s.cbxModo->setItems({"Automático", "Manual", "Desligado"});
  // Index 0 shows "Automático"; index 2 would show "Desligado".
  s.cbxModo->setItemIndex(0);
  {
    ui::FieldRow row(*s.tabOpcoes, "Empresa", "lblLookup");
    s.lkpEmpresa = &row.add<ui::DBLookupComboBox>("lkpEmpresa", {.widthChars = 24});
  }
  // The lookup shows RAZAO of the EMPRESA row whose CODIGO equals the record's CODIGO_EMPRESA, so
  // record 1 shows "Empresa Um".
  s.lkpEmpresa->setListSource(empresas);
  s.lkpEmpresa->setKeyField("CODIGO");
  s.lkpEmpresa->setListField("RAZAO");
  s.lkpEmpresa->setDataSource(param);
  s.lkpEmpresa->setDataField("CODIGO_EMPRESA");
  s.pnlEscolha = &place<ui::Panel>(form, "pnlEscolha", *s.tabOpcoes);
  s.pnlEscolha->setArrange(ui::Arrange::Line);
  s.rbTodos = &place<ui::RadioButton>(form, "rbTodos", *s.pnlEscolha);
  s.rbTodos->setCaption("Todos");
  s.rbTodos->setChecked(true);
  s.rbAtivos = &place<ui::RadioButton>(form, "rbAtivos", *s.pnlEscolha);
  s.rbAtivos->setCaption("Somente ativos");
  {
    ui::FieldRow row(*s.tabOpcoes, "Notas", "lblNotas");
    s.memNotas = &row.add<ui::Memo>("memNotas", {.heightLines = 2, .stretch = true});
  }
  s.tabFiltro = &place<ui::TabControl>(form, "tabFiltro", *s.tabOpcoes);
  // Two tabs make the strip; lblFiltro, placed inside the tab control, is shown below it.
  s.tabFiltro->setTabs({"Vendas", "Compras"});
  s.lblFiltro = &place<ui::Label>(form, "lblFiltro", *s.tabFiltro);
  s.lblFiltro->setCaption("Filtro das vendas");

  // List page: the classic grid, a table view and a property grid.
  s.grid = &place<ui::DBGrid>(form, "DBGrid1", *s.tabLista);
  s.grid->setDataSource(param);
  // Column 0 is headed "Empresa" and column 1 shows NOME, so row 1, column 1 reads "Beta".
  s.grid->setColumns({{.fieldName = "CODIGO_EMPRESA", .title = "Empresa", .widthChars = 8},
                      {.fieldName = "NOME", .title = "Nome", .widthChars = 20},
                      {.fieldName = "TAXA",
                       .title = "Taxa",
                       .widthChars = 8,
                       .alignment = ui::TextAlignment::Right}});
  // Four lines give the grid a starting height; it grows beyond that when the window does.
  s.grid->setLayout({.heightLines = 4});
  s.grid->setPopupMenu(s.popup);
  s.tableView = &place<ui::DBTableView>(form, "cxGridDBTV", *s.tabLista);
  s.tableView->setDataSource(param);
  // Columns are created on the form and attached by addColumn in the order Nome, Tipo, Ativo,
  // giving indexes 0, 1 and 2; the Check editor on Ativo is read through the check-state role.
  s.colNome = &ui::create<ui::TableColumn>(&form, "cxGridDBTVNOME");
  s.colNome->setFieldName("NOME");
  s.colNome->setCaption("Nome");
  s.colTipo = &ui::create<ui::TableColumn>(&form, "cxGridDBTVTIPO");
  s.colTipo->setFieldName("TIPO");
  s.colTipo->setCaption("Tipo");
  // Each combo item pairs the caption shown with the value stored in the field.
  s.colTipo->setEditor({.kind = ui::EditorKind::Combo, .items = {{"Lote", "L"}, {"Balança", "B"}}});
  s.colAtivo = &ui::create<ui::TableColumn>(&form, "cxGridDBTVATIVO");
  s.colAtivo->setFieldName("ATIVO");
  s.colAtivo->setCaption("Ativo");
  s.colAtivo->setEditor({.kind = ui::EditorKind::Check});
  s.tableView->addColumn(*s.colNome);
  s.tableView->addColumn(*s.colTipo);
  s.tableView->addColumn(*s.colAtivo);
  s.tableView->setLayout({.heightLines = 4});

  s.propertyGrid = &place<ui::DBPropertyGrid>(form, "vgParametros", *s.tabLista);
  s.propertyGrid->setDataSource(param);
  // The category goes in first; rows added with catGeral as parent become its children in order
  // Nome, Ativo, Tipo, so child 2 shows "Lote" for record 1.
  s.catGeral = &ui::create<ui::CategoryRow>(&form, "catGeral");
  s.catGeral->setCaption("Geral");
  s.propertyGrid->addRow(*s.catGeral);
  s.rowNome = &ui::create<ui::EditorRow>(&form, "rowNome");
  s.rowNome->setCaption("Nome");
  s.rowNome->setFieldName("NOME");
  s.propertyGrid->addRow(*s.rowNome, s.catGeral);
  s.rowAtivo = &ui::create<ui::EditorRow>(&form, "rowAtivo");
  s.rowAtivo->setCaption("Ativo");
  s.rowAtivo->setFieldName("ATIVO");
  s.rowAtivo->setEditor({.kind = ui::EditorKind::Check});
  s.propertyGrid->addRow(*s.rowAtivo, s.catGeral);
  s.rowTipo = &ui::create<ui::EditorRow>(&form, "rowTipo");
  s.rowTipo->setCaption("Tipo de pesagem");
  s.rowTipo->setFieldName("TIPO");
  s.rowTipo->setEditor({.kind = ui::EditorKind::Combo, .items = {{"Lote", "L"}, {"Balança", "B"}}});
  s.propertyGrid->addRow(*s.rowTipo, s.catGeral);
  s.propertyGrid->setLayout({.heightLines = 4});
  return s;
}

}  // namespace korva::qt::testing
