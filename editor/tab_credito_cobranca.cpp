/*
 * Builds the credit-and-collection tab: a page control with five pages whose controls are bound to
 * the editor's record, with the credit-analysis page handed to AnaliseCredito. Each on/off box
 * drives a DependentControls rule over the controls of its group. For blocking and unblocking, a
 * nested rule over the situation code field sits inside the outer rule and is reset when the outer
 * box is clicked. The builders leave the switched rules off. The public Marca, Habilita and Mostra
 * methods re-apply them from the record's values, read through ligado, because setting a box from
 * code runs no click. The buttons open modal dialogs made on demand, and the collection users are
 * edited through a ChildGrid.
 */
#include "editor/tab_credito_cobranca.h"

#include <algorithm>
#include <cctype>

#include "editor/detalhe_credito_cobranca.h"
#include "editor/parametros_venda_detalhe.h"
#include "platform/db/dataset.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// The client situations, searched alike by the four situation fields.
CodeFieldDefinition situacaoCliente(const char* caption, const char* codigo, const char* descricao,
                                    const char* edit, const char* botao, const char* texto) {
  // Only the caption, the record's code and description columns and the control names differ
  // between uses. Every use searches and looks up the same situation table, keyed by
  // codigo_situacao and showing descricao.
  return {.caption = caption,
          .codeColumn = codigo,
          .descriptionColumn = descricao,
          .editName = edit,
          .buttonName = botao,
          .descriptionName = texto,
          .searchSql =
              [] {
                return "SELECT codigo_situacao \"Código\", descricao \"Descrição\"  FROM "
                       "korva_fin.situacao_cliente";
              },
          .lookupTable = "korva_fin.situacao_cliente",
          .lookupColumn = "descricao",
          .lookupKey = "codigo_situacao",
          // An unknown code keeps no description and shows nothing: the save turns the codes
          // into keys and refuses what it cannot find.
          .emptyCode = EmptyCode::Clear};
}

}  // namespace

TabCreditoCobranca::TabCreditoCobranca(TF_ParametrosVendaDetalhe& editor)
    : EditorTab(editor, "TabSheet9", "Crédito e Cobrança") {
  pgCreditoCobranca = &ui::create<ui::PageControl>(&editor, "pgCreditoCobranca");
  pgCreditoCobranca->setParent(this);
  // The page control fills the whole tab. The pages below appear as tabs in the order they are
  // made.
  pgCreditoCobranca->setAlign(ui::Align::Client);
  auto pagina = [&](const char* name, const char* caption) {
    auto& page = ui::create<ui::TabSheet>(&editor, name);
    page.setCaption(caption);
    page.setParent(pgCreditoCobranca);
    return &page;
  };
  TabSheet29 = pagina("TabSheet29", "Bloqueio / Desbloqueio Cliente");
  tbsMaiorAcumulo = pagina("tbsMaiorAcumulo", "Maior Acúmulo (CISP) / Maior Exposição Cliente");
  tbsAnaliseCredito = pagina("tbsAnaliseCredito", "Análise Crédito");
  TabSheet30 = pagina("TabSheet30", "Acompanhamento de Cobrança");
  TabSheet31 = pagina("TabSheet31", "Lembrete Vencimento");

  montaBloqueioDesbloqueio();
  montaMaiorAcumulo();
  // Made before onChange is set, because the handler dereferences analiseCredito on the first page
  // switch.
  analiseCredito = std::make_unique<AnaliseCredito>(editor, *tbsAnaliseCredito);
  pgCreditoCobranca->onChange = [this](ui::Component&) {
    // Only a switch to the analysis page notifies AnaliseCredito. Leaving it, or moving between
    // the other pages, does nothing.
    if (pgCreditoCobranca->activePage() == tbsAnaliseCredito) {
      analiseCredito->EvAtivaAnaliseCreditoChange();
    }
  };
  montaAcompanhamentoCobranca();
  montaLembrete();
}

TabCreditoCobranca::~TabCreditoCobranca() = default;

void TabCreditoCobranca::montaBloqueioDesbloqueio() {
  TF_ParametrosVendaDetalhe& e = editor();
  // Every helper below creates its control owned by the editor, under the given name, and parents
  // it to `pai`.
  auto grupo = [&](ui::Control* pai, const char* nome, const char* caption) {
    auto& box = ui::create<ui::GroupBox>(&e, nome);
    box.setCaption(caption);
    box.setParent(pai);
    return &box;
  };
  // No checked or unchecked values are set here, so these boxes store whatever the DBCheckBox
  // control stores by default. ligado later reads the columns as on only when they equal 1.
  auto caixa = [&](ui::Control* pai, const char* nome, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&e, nome);
    box.setCaption(caption);
    box.setParent(pai);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };
  auto texto = [&](ui::Control* pai, const char* caption, const char* nome, const char* coluna,
                   int largura) {
    ui::FieldRow linha(*pai, caption);
    auto& edit = linha.add<ui::DBEdit>(nome, {.widthChars = largura});
    edit.setDataSource(&registro());
    edit.setDataField(coluna);
    // The caption label is linked to the edit as its focus control.
    linha.label().setFocusControl(&edit);
    return &edit;
  };
  // The job's number and run dates, as the save wrote them, and the hour that the user sets.
  auto servico = [&](ui::Control* pai, const char* nome, const char* job, const char* ultima,
                     const char* proxima, HourFieldDefinition hora) {
    // Each run label is a read-only DBText named after the group and the column. For example,
    // grbServicoPontualidade_NUMERO_JOB_PONTUALIDADE keeps the names distinct across the services
    // that share these captions.
    ui::GroupBox* box = grupo(pai, nome, " Serviço ");
    struct Rotulo {
      const char* caption;
      const char* coluna;
    };
    for (const Rotulo& r : {Rotulo{"ID Job", job}, Rotulo{"Última Execução", ultima},
                            Rotulo{"Próxima Execução", proxima}}) {
      ui::FieldRow linha(*box, r.caption);
      auto& valor = linha.add<ui::DBText>(std::string(nome) + "_" + r.coluna);
      valor.setDataSource(&registro());
      valor.setDataField(r.coluna);
    }
    // The hour field goes last in the group. The caller keeps it and puts its edit into a switch
    // rule, so the hour is locked with its switch.
    return std::make_unique<HourField>(*box, registro(), std::move(hora));
  };

  ui::TabSheet* pagina = TabSheet29;

  // ---- punctuality
  chkAtivarControlePontualidade =
      caixa(pagina, "chkAtivarControlePontualidade", "Ativar Controle de Política Pontualidade  ",
            "ATIVA_POLITICA_PONTUALIDADE");
  horaPontualidade = servico(pagina, "grbServicoPontualidade", "NUMERO_JOB_PONTUALIDADE",
                             "DESC_ULTIMA_EXEC_PONTUALIDADE", "DESC_PROXIMA_EXEC_PONTUALIDADE",
                             {.caption = "Horário Execução",
                              .editName = "edtHoraPontualidade",
                              .textColumn = "DESC_HR_EXECUCAO_PONTUALIDADE",
                              .hourColumn = "HR_EXECUCAO_JOB_PONTUALIDADE"});
  // Only the hour edit follows the punctuality box. The job labels above stay the same in both
  // states.
  pontualidade_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {&horaPontualidade->edit}});
  pontualidade_->follow(*chkAtivarControlePontualidade);

  // ---- delinquency blocking
  ui::GroupBox* inadimplencia = grupo(pagina, "grbBloqueioInadimplencia", "");
  chkAtivarBloqueioPorInadimplencia =
      caixa(inadimplencia, "chkAtivarBloqueioPorInadimplencia", "Ativar Bloqueio por Inadimplência",
            "PROCESSA_BLOQUEIO_AUTOMATICO");
  DBEdit101 = texto(inadimplencia, "Dias Atraso ", "DBEdit101", "LIMITE_ATRASO_BLOQUEIO", 6);
  DBEdit103 = texto(inadimplencia, "Motivo Bloqueio", "DBEdit103", "MOTIVO_AUTO_BLOQUEIO", 40);
  chkAlterarSituacaoInadimplencia = caixa(inadimplencia, "chkAlterarSituacaoInadimplencia",
                                          "Alterar para", "ALTERAR_SITUACAO_BLOQUEIO_AUT");
  // The code edit, its search button and the description text go into this group under the names
  // given, bound to the record's situation columns.
  situacaoInadimplencia = std::make_unique<CodeField>(
      *inadimplencia, registro(),
      situacaoCliente("Situação do Cliente", "CODIGO_SITUACAO", "DESCRICAO_SITUACAO", "DBEdit3",
                      "B_Situacao", "DBText2"));
  dbChkBloqueioEmRede =
      caixa(inadimplencia, "dbChkBloqueioEmRede", "Bloqueio em Rede de Lojas", "BLOQUEIO_REDE");
  chkExecutaBloqueioDiasUteis =
      caixa(inadimplencia, "chkExecutaBloqueioDiasUteis", "Executa Bloqueio Somente em Dias Úteis",
            "EXECUTA_BLOQUEIO_DIAS_UTEIS");
  // The routine becomes the body of a daily job: the save checks the name before it is used.
  edtRotinaInadimplencia =
      texto(inadimplencia, "Rotina", "edtRotinaInadimplencia", "ROTINA_BLOQUEIO_INADIMPLENCIA", 50);
  // On entering, an empty routine edit gets the default routine. The checks are in
  // edtRotinaInadimplenciaEnter.
  edtRotinaInadimplencia->onEnter = [this](ui::Component&) { edtRotinaInadimplenciaEnter(); };
  horaInadimplencia = servico(inadimplencia, "grbServicoInadimplencia", "NUMERO_JOB_INADIMPLENCIA",
                              "DESC_ULTIMA_EXEC_INADIMPLE", "DESC_PROXIMA_EXEC_INADIMPLE",
                              {.caption = "Horário Execução",
                               .editName = "edtHoraInadimplencia",
                               .textColumn = "DESC_HR_EXECUCAO_INADIMPLE",
                               .hourColumn = "HORA_BLOQUEIO_INADIMPLENCIA"});

  // The situation edit and its button follow the "Alterar para" box. That box is itself among the
  // controls of the outer delinquency rule built next.
  alteraInadimplencia_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&situacaoInadimplencia->edit, &situacaoInadimplencia->button}});
  alteraInadimplencia_->follow(*chkAlterarSituacaoInadimplencia);
  inadimplencia_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {dbChkBloqueioEmRede, DBEdit103, DBEdit101, &horaInadimplencia->edit,
                   chkAlterarSituacaoInadimplencia, chkExecutaBloqueioDiasUteis,
                   edtRotinaInadimplencia},
      // Either way the routine gets its default first, so that a switched job has a body.
      .writes =
          [](bool, db::Dataset& r) {
            db::Field& rotina = r.fieldByName("ROTINA_BLOQUEIO_INADIMPLENCIA");
            // Only an empty routine is replaced. A routine already in the record is kept in both
            // states of the switch.
            if (rotina.asText().empty()) rotina.setValue(Value(kRotinaPadrao));
          },
      .record = &registro()});
  // Switched on, the situation waits for its own box to be clicked again.
  inadimplencia_->follow(*chkAtivarBloqueioPorInadimplencia, [this](bool on) {
    if (on) alteraInadimplencia_->apply(false);
  });

  // ---- inactivity blocking
  ui::GroupBox* inatividade = grupo(pagina, "grbBloqueioInatividade", "");
  chkAtivarBloqueioInatividade =
      caixa(inatividade, "chkAtivarBloqueioInatividade", "Ativar Bloqueio por Inatividade",
            "PROCESSA_BLOQUEIO_INATIVIDADE");
  // The units "Mêses" and "Dias" are separate labels on the same line as their edits, so they
  // follow the edits' rows.
  edtUltimaCompraRealizada = texto(inatividade, "Ultima Compra realizada a mais de",
                                   "edtUltimaCompraRealizada", "ULTIMA_COMPRA_REALIZADA", 4);
  {
    auto& meses = ui::create<ui::Label>(&e, "lblMeses");
    meses.setCaption("Mêses");
    meses.setParent(inatividade);
    meses.setLayout({.sameLine = true});
  }
  edtQtdDiasDesbloqueado = texto(inatividade, "Desbloqueado a mais de", "edtQtdDiasDesbloqueado",
                                 "QUANTIDADE_DIAS_DESBLOQUEADO", 4);
  {
    auto& dias = ui::create<ui::Label>(&e, "lblDiasDesbloqueado");
    dias.setCaption("Dias");
    dias.setParent(inatividade);
    dias.setLayout({.sameLine = true});
  }
  chkAlterarSituacaoInatividade = caixa(inatividade, "chkAlterarSituacaoInatividade",
                                        "Alterar para", "ALTERAR_SITUACAO_BLOQUEIO_INA");
  situacaoInatividade = std::make_unique<CodeField>(
      *inatividade, registro(),
      situacaoCliente("Situação do Cliente", "CODIGO_SITUACAO_INATIVO",
                      "DESCRICAO_SITUACAO_INATIVO", "DBEdit56", "btnSituacaoInativo", "DBText31"));
  horaInatividade = servico(inatividade, "grbServicoInatividade", "NUMERO_JOB_INATIVIDADE",
                            "DESC_ULTIMA_EXEC_INATIVIDADE", "DESC_PROXIMA_EXEC_INATIVIDADE",
                            {.caption = "Horário Execução",
                             .editName = "edtHoraInatividade",
                             .textColumn = "DESC_HR_EXECUCAO_INATIVIDADE",
                             .hourColumn = "HORA_BLOQUEIO_INATIVIDADE"});
  alteraInatividade_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&situacaoInatividade->edit, &situacaoInatividade->button}});
  alteraInatividade_->follow(*chkAlterarSituacaoInatividade);
  // This rule has no writes and no record, so switching inactivity changes only the controls,
  // never a column.
  inatividade_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {chkAlterarSituacaoInatividade, &horaInatividade->edit, edtUltimaCompraRealizada,
                   edtQtdDiasDesbloqueado}});
  // Both on and off reset the situation rule to off. The delinquency switch resets it only when
  // turned on.
  inatividade_->follow(*chkAtivarBloqueioInatividade,
                       [this](bool) { alteraInatividade_->apply(false); });

  // ---- unblocking
  ui::GroupBox* desbloqueio = grupo(pagina, "grbDesbloqueio", "");
  chkDesbloqueioPorInadimplencia =
      caixa(desbloqueio, "chkDesbloqueioPorInadimplencia", "Ativar Desbloqueio por Inadimplência",
            "PROCESSA_AUTO_DESBLOQUEIO");
  DBEdit7 = texto(desbloqueio, "Motivo Desbloqueio", "DBEdit7", "MOTIVO_AUTO_DESBLOQUEIO", 40);
  chkAlterarSituacaoDesbloqueio = caixa(desbloqueio, "chkAlterarSituacaoDesbloqueio",
                                        "Alterar para", "ALTERAR_SITUACAO_DESBLOQUEIO");
  situacaoDesbloqueio = std::make_unique<CodeField>(
      *desbloqueio, registro(),
      situacaoCliente("Situação Cliente", "CODIGO_SITUACAO_DESBLOQUEIO",
                      "DESCRICAO_SITUACAO_DESBLOQUEIO", "DBEdit8", "SpeedButton2", "DBText4"));
  DBCheckBox10 =
      caixa(desbloqueio, "DBCheckBox10", "Desbloqueio em Rede de Lojas", "DESBLOQUEIO_REDE");
  DBChkValidarExistenciaTitulosVencidos =
      caixa(desbloqueio, "DBChkValidarExistenciaTitulosVencidos",
            "Validar Existência Títulos Vencidos", "VALIDAR_EXISTENCIA_TITULOS_VEN");
  alteraDesbloqueio_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&situacaoDesbloqueio->edit, &situacaoDesbloqueio->button}});
  alteraDesbloqueio_->follow(*chkAlterarSituacaoDesbloqueio);
  desbloqueio_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {DBCheckBox10, DBEdit7, chkAlterarSituacaoDesbloqueio}});
  // Like inactivity, unblocking resets its situation rule in both states.
  desbloqueio_->follow(*chkDesbloqueioPorInadimplencia,
                       [this](bool) { alteraDesbloqueio_->apply(false); });
  // Both network boxes run one handler, and it looks at the unblocking one only.
  titulosVencidos_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {DBChkValidarExistenciaTitulosVencidos}, .mode = DependentControls::Mode::Show});
  // Show mode shows or hides the box instead of enabling it. Clicking either network box runs the
  // lambda, and only its result is applied.
  titulosVencidos_->follow({dbChkBloqueioEmRede, DBCheckBox10},
                           [this] { return DBCheckBox10->checked(); });

  // ---- " Outros Controles "
  ui::GroupBox* outros = grupo(pagina, "grbOutrosControles", " Outros Controles ");
  // The pre-registration situation and DBCheckBox4 follow no switch and are never locked here.
  situacaoPreCadastro = std::make_unique<CodeField>(
      *outros, registro(),
      situacaoCliente("Situação Cliente Pré Cadastrado", "COD_SIT_CLI_PRECAD",
                      "DESC_SIT_CLI_PRECAD", "DBEdit83", "btn_sitcliprecad", "DBText58"));
  DBCheckBox4 =
      caixa(outros, "DBCheckBox4", "Bloquear Cliente na Alteração", "BLOQUEIO_CLIENTE_ALTERA");

  // The switched controls start off until the record says otherwise.
  for (DependentControls* regra :
       {pontualidade_.get(), inadimplencia_.get(), alteraInadimplencia_.get(), inatividade_.get(),
        alteraInatividade_.get(), desbloqueio_.get(), alteraDesbloqueio_.get()}) {
    // titulosVencidos_ is not in this list, so the titles box keeps its initial visibility until
    // MostraValidarTitulosVencidos runs.
    regra->apply(false);
  }
}

void TabCreditoCobranca::montaMaiorAcumulo() {
  TF_ParametrosVendaDetalhe& e = editor();
  auto grupo = [&](const char* nome, const char* caption) {
    auto& box = ui::create<ui::GroupBox>(&e, nome);
    box.setCaption(caption);
    box.setParent(tbsMaiorAcumulo);
    return &box;
  };
  auto botao = [&](ui::Control* pai, const char* nome, const char* caption, const char* hint,
                   bool mesmaLinha) {
    auto& b = ui::create<ui::Button>(&e, nome);
    b.setCaption(caption);
    b.setHint(hint);
    b.setParent(pai);
    // Only the first button of a group starts a new line. The reprocessing button sits beside it.
    if (mesmaLinha) b.setLayout({.sameLine = true});
    // Both write: the participation flags of the companies, the reprocessed figures.
    e.portao().registraEscrita(b);
    return &b;
  };
  // Same labels as the services on the blocking page, but the caller adds the hour field itself,
  // so each group can name its own label.
  auto servicoRotulos = [&](ui::GroupBox* pai, const char* nome, const char* job,
                            const char* ultima, const char* proxima) {
    auto& box = ui::create<ui::GroupBox>(&e, nome);
    box.setCaption(" Serviço ");
    box.setParent(pai);
    struct Rotulo {
      const char* caption;
      const char* coluna;
    };
    for (const Rotulo& r : {Rotulo{"ID Job", job}, Rotulo{"Última Execução", ultima},
                            Rotulo{"Próxima Execução", proxima}}) {
      ui::FieldRow linha(box, r.caption);
      auto& valor = linha.add<ui::DBText>(std::string(nome) + "_" + r.coluna);
      valor.setDataSource(&registro());
      valor.setDataField(r.coluna);
    }
    return &box;
  };
  constexpr const char* kHintEmpresas = "Incluir Empresas que participam do Crédito/Cobrança";

  // ---- largest accumulation
  grbMaiorAcumulo = grupo("grbMaiorAcumulo", "");
  chkAtivarAcumulo = &ui::create<ui::DBCheckBox>(&e, "chkAtivarAcumulo");
  chkAtivarAcumulo->setCaption("Ativar Processamento do Maior Acúmulo (CISP)");
  chkAtivarAcumulo->setParent(grbMaiorAcumulo);
  chkAtivarAcumulo->setDataSource(&registro());
  chkAtivarAcumulo->setDataField("PROCESSA_MAIOR_ACUMULO");
  btn_Empresas = botao(grbMaiorAcumulo, "btn_Empresas", "Empresas", kHintEmpresas, false);
  btn_Reprocessar =
      botao(grbMaiorAcumulo, "btn_Reprocessar", "Reprocessar", "Reprocessar Maior Acúmulo", true);
  ui::GroupBox* servicoMac =
      servicoRotulos(grbMaiorAcumulo, "grbServicoMaiorAcumulo", "NUMERO_JOB_MAIOR_ACUMULO",
                     "DESC_ULTIMA_EXEC_MAC", "DESC_PROXIMA_EXEC_MAC");
  // Only this hour field names its label. The label and the edit are kept as members, and
  // FaltaHoraMaiorAcumulo reads the edit's text.
  horaMaiorAcumulo_ =
      std::make_unique<HourField>(*servicoMac, registro(),
                                  HourFieldDefinition{.caption = "Horário Execução",
                                                      .labelName = "lblHrExec",
                                                      .editName = "edtHrExec",
                                                      .textColumn = "DESC_HR_EXECUCAO_MAC",
                                                      .hourColumn = "HR_EXECUCAO_MAIOR_ACUMULO"});
  lblHrExec = &horaMaiorAcumulo_->label;
  edtHrExec = &horaMaiorAcumulo_->edit;
  maiorAcumulo_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {btn_Empresas, btn_Reprocessar, edtHrExec}});
  maiorAcumulo_->follow(*chkAtivarAcumulo);
  // Off until MarcaMaiorAcumulo applies the record's value.
  maiorAcumulo_->apply(false);  // until the record says otherwise

  // ---- largest exposure
  grbMaiorAcumuloMEC = grupo("grbMaiorAcumuloMEC", "");
  chkAtivarAcumuloMEC = &ui::create<ui::DBCheckBox>(&e, "chkAtivarAcumuloMEC");
  chkAtivarAcumuloMEC->setCaption("Ativar Processamento do Maior Exposição Cliente");
  chkAtivarAcumuloMEC->setParent(grbMaiorAcumuloMEC);
  chkAtivarAcumuloMEC->setDataSource(&registro());
  chkAtivarAcumuloMEC->setDataField("PROCESSA_MAIOR_EXPOSICAO");
  btn_EmpresasMEC = botao(grbMaiorAcumuloMEC, "btn_EmpresasMEC", "Empresas", kHintEmpresas, false);
  btn_ReprocessarMEC = botao(grbMaiorAcumuloMEC, "btn_ReprocessarMEC", "Reprocessar",
                             "Reprocessar Maior Exposição Cliente", true);
  ui::GroupBox* servicoMec =
      servicoRotulos(grbMaiorAcumuloMEC, "grbServicoMaiorExposicao", "NUMERO_JOB_MAIOR_EXPOSICAO",
                     "DESC_ULTIMA_EXEC_MEC", "DESC_PROXIMA_EXEC_MEC");
  // The exposure service keeps only the HourField object. Its edit goes into the rule below.
  horaMaiorExposicao =
      std::make_unique<HourField>(*servicoMec, registro(),
                                  HourFieldDefinition{.caption = "Horário Execução",
                                                      .editName = "edtHrExecMEC",
                                                      .textColumn = "DESC_HR_EXECUCAO_MEC",
                                                      .hourColumn = "HR_EXECUCAO_MAIOR_EXPOSICAO"});
  maiorExposicao_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {btn_EmpresasMEC, btn_ReprocessarMEC, &horaMaiorExposicao->edit}});
  maiorExposicao_->follow(*chkAtivarAcumuloMEC);
  maiorExposicao_->apply(false);

  // Both Empresas buttons open the same participation dialog. Reprocessing opens a different
  // dialog for accumulation and for exposure.
  btn_Empresas->onClick = [this](ui::Component&) { btn_EmpresasClick(); };
  btn_EmpresasMEC->onClick = [this](ui::Component&) { btn_EmpresasClick(); };
  btn_Reprocessar->onClick = [this](ui::Component&) { btn_ReprocessarClick(); };
  btn_ReprocessarMEC->onClick = [this](ui::Component&) { btn_ReprocessarMECClick(); };
}

namespace {

// Made on demand, shown modally, released when it closes, also after an error.
template <class Dialogo>
void mostra(TF_ParametrosVendaDetalhe& editor) {
  // The dialog is owned by the editor and receives it as its argument. The guard is declared only
  // after create returns, so a failed create leaves nothing to release.
  auto& dialogo = ui::create<Dialogo>(&editor, editor);
  struct Libera {
    ui::Form& form;
    ~Libera() { form.release(); }
  } libera{dialogo};
  dialogo.showModal();
}

}  // namespace

void TabCreditoCobranca::btn_EmpresasClick() {
  mostra<TF_ParametrosVendaDetalheParticipaCreditoCobranca>(editor());
}

void TabCreditoCobranca::btn_ReprocessarClick() {
  mostra<TF_ParametrosVendaDetalheReprocessarMaiorAcumulo>(editor());
}

void TabCreditoCobranca::btn_ReprocessarMECClick() {
  mostra<TF_ParametrosVendaDetalheReprocessarMaiorExposicao>(editor());
}

void TabCreditoCobranca::montaAcompanhamentoCobranca() {
  TF_ParametrosVendaDetalhe& e = editor();
  auto caixa = [&](const char* nome, const char* caption, const char* coluna) {
    auto& box = ui::create<ui::DBCheckBox>(&e, nome);
    box.setCaption(caption);
    box.setParent(TabSheet30);
    box.setDataSource(&registro());
    box.setDataField(coluna);
    return &box;
  };
  auto& comentarios = ui::create<ui::Label>(&e, "lblComentarios");
  comentarios.setCaption("Comentários");
  comentarios.setParent(TabSheet30);
  // The creator's box only stores its column. Only the other-users box below drives the user
  // buttons.
  DBPermiteExcluir = caixa("DBPermiteExcluir", "Permitir exclusão pelo usuário que criou",
                           "BO_PERMITE_USUARIO_EXCLUIR");
  DBPermiteOutroExcluir =
      caixa("DBPermiteOutroExcluir", "Permitir que outros usuários excluam comentários",
            "BO_PERMITE_OUTROS_EXCLUIR");

  // The child query of collection users. The grid shows it read-only, and the ChildGrid adds and
  // deletes its rows through the two buttons.
  ChildDataset& usuarios = *e.QParametroUsuarioCobranca;
  dsUsuarioCobranca_ = std::make_unique<db::DataSource>(&usuarios);
  DBGrid1 = &ui::create<ui::DBGrid>(&e, "DBGrid1");
  DBGrid1->setParent(TabSheet30);
  DBGrid1->setDataSource(dsUsuarioCobranca_.get());
  DBGrid1->setReadOnly(true);
  DBGrid1->setColumns(
      {{.fieldName = "USUARIO", .title = "Usuário", .widthChars = 30, .readOnly = true}});
  btn_Add_Usuario = &ui::create<ui::Button>(&e, "btn_Add_Usuario");
  btn_Add_Usuario->setCaption("Inclui Usuário");
  btn_Add_Usuario->setParent(TabSheet30);
  btn_Del_Usuario = &ui::create<ui::Button>(&e, "btn_Del_Usuario");
  btn_Del_Usuario->setCaption("Exclui Usuário");
  btn_Del_Usuario->setParent(TabSheet30);
  btn_Del_Usuario->setLayout({.sameLine = true});
  // Both write at once: locked without update permission, and a new record is stored before
  // its first user refers to it.
  e.portao().registraEscrita(*btn_Add_Usuario);
  e.portao().registraEscrita(*btn_Del_Usuario);
  e.portao().registraGradeFilha(*DBGrid1);

  // Open database accounts; users already listed are left out, as the table's key would refuse
  // them.
  GradeEscolha grade = ListaUsuarios(
      usuarios, {.sql = {"SELECT USERNAME \"Usuário\" FROM DBA_USERS U",
                         " WHERE U.ACCOUNT_STATUS = 'OPEN' AND U.DEFAULT_TABLESPACE = 'USERS'"},
                 .coluna = "U.USERNAME"});
  // The picker's add step and delete step are set up here: the delete step asks the confirmation
  // question with a confirmation icon.
  grade.adiciona.defaultOperator = 2;
  grade.exclui.pergunta = kPerguntaExcluirUsuario;
  grade.exclui.icone = ui::MessageIcon::Confirmation;
  // The ChildGrid takes the query, the editor, the picker setup and the editor's Garante() result.
  // The buttons are then attached to it.
  usuariosCobranca_ = std::make_unique<ChildGrid>(usuarios, e, std::move(grade), e.Garante());
  usuariosCobranca_->botoes(*btn_Add_Usuario, *btn_Del_Usuario);

  // The user buttons follow the "others may delete" box and start off until
  // HabilitaAcompanhamentoCobranca applies the record's value.
  acompanhamento_ = std::make_unique<DependentControls>(
      DependentControls::Definition{.controls = {btn_Add_Usuario, btn_Del_Usuario}});
  acompanhamento_->follow(*DBPermiteOutroExcluir);
  acompanhamento_->apply(false);
}

void TabCreditoCobranca::montaLembrete() {
  TF_ParametrosVendaDetalhe& e = editor();
  chkJob = &ui::create<ui::DBCheckBox>(&e, "chkJob");
  chkJob->setCaption("Notificar Automaticamente Clientes com Títulos Vencendo no Dia");
  chkJob->setParent(TabSheet31);
  chkJob->setDataSource(&registro());
  chkJob->setDataField("NOTIFICAR_TITULO_VENCENDO");
  // The hour field sits straight on the page, not in a service group. The page has no job labels.
  horaLembrete = std::make_unique<HourField>(
      *TabSheet31, registro(),
      HourFieldDefinition{.caption = "Horário Notificaçao",
                          .editName = "edtHoraLembreteTitulo",
                          .textColumn = "DESC_HORA_NOTIF_LEMBRETE_TIT",
                          .hourColumn = "HORA_NOTIFICACAO_LEMBRETE_TIT"});
  // A code of 0 counts as no code. Searches and lookups alike keep only auto texts whose
  // ID_PROCESSO_NOTIFICACAO is 1. The search runs only while the edit is enabled, and an unknown
  // code is refused with kAutoTextoNaoLocalizado.
  autoTextoLembrete = std::make_unique<CodeField>(
      *TabSheet31, registro(),
      CodeFieldDefinition{
          .caption = "Auto Texto",
          .codeColumn = "ID_AUTO_TEXTO",
          .descriptionColumn = "DESC_AUTO_TEXTO_TITULO",
          .editName = "edtAutoTextoLembrete",
          .buttonName = "btnAutoTextoLembrete",
          .descriptionName = "txtAutoTextoLembrete",
          .zeroIsEmpty = true,
          .searchSql =
              [] {
                return "SELECT ATXT.ID_AUTO_TEXTO \"Código\", ATXT.NOME \"Descrição\",\n"
                       "       ATXT.ASSUNTO \"Assunto\"\n"
                       "  FROM KORVA.AUTO_TEXTO ATXT\n"
                       " WHERE ATXT.ID_PROCESSO_NOTIFICACAO = 1\n"
                       " ORDER BY ATXT.ID_AUTO_TEXTO";
              },
          .searchOnlyWhileEnabled = true,
          .lookupTable = "KORVA.AUTO_TEXTO",
          .lookupColumn = "NOME",
          .lookupKey = "ID_AUTO_TEXTO",
          .lookupCondition = "ID_PROCESSO_NOTIFICACAO = 1",
          .emptyCode = EmptyCode::Clear,
          .notFound = Refusal{.message = kAutoTextoNaoLocalizado}});
  // The reminder hour and the whole auto-text field follow chkJob. They start off until
  // chkJobClick applies the box's state.
  lembrete_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = {&horaLembrete->edit, &autoTextoLembrete->edit, &autoTextoLembrete->button}});
  lembrete_->follow(*chkJob);
  lembrete_->apply(false);
}

bool TabCreditoCobranca::ligado(const char* coluna) const {
  // A column reads as on only when the record's dataset exists, is open, has the column and holds
  // a value equal to Value(1). A missing dataset, a closed one, an unknown column or any other
  // value reads as off.
  const db::Dataset* r = registro().dataset();
  const db::Field* field = r && r->active() ? r->findField(coluna) : nullptr;
  return field && field->value() == Value(1);
}

void TabCreditoCobranca::SelecionaBloqueioDesbloqueio() {
  pgCreditoCobranca->setActivePage(TabSheet29);
}

void TabCreditoCobranca::MarcaMaiorAcumulo() {
  // The box takes the record's value first, then the rule is applied. Exposure is read straight
  // from its column, and its box is left as it is.
  const bool on = ligado("PROCESSA_MAIOR_ACUMULO");
  chkAtivarAcumulo->setChecked(on);
  // Setting a box to the state it had runs no click: the rule is applied either way.
  maiorAcumulo_->apply(on);
  maiorExposicao_->apply(ligado("PROCESSA_MAIOR_EXPOSICAO"));
}

// True only while accumulation is switched on and the hour edit's text holds no digit. For
// example, an empty text or " : " counts as missing, and "08:30" does not.
bool TabCreditoCobranca::FaltaHoraMaiorAcumulo() const {
  if (!chkAtivarAcumulo->checked()) return false;
  const std::string& texto = edtHrExec->text();
  return std::none_of(texto.begin(), texto.end(),
                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

void TabCreditoCobranca::MarcaBloqueios() {
  // The situation boxes follow the record first; the switches then act on them as a click
  // would.
  alteraInadimplencia_->apply(chkAlterarSituacaoInadimplencia->checked());
  alteraInatividade_->apply(chkAlterarSituacaoInatividade->checked());
  alteraDesbloqueio_->apply(chkAlterarSituacaoDesbloqueio->checked());
  const bool inadimplencia = ligado("PROCESSA_BLOQUEIO_AUTOMATICO");
  chkAtivarBloqueioPorInadimplencia->setChecked(inadimplencia);
  inadimplencia_->apply(inadimplencia);
  // Delinquency resets its situation rule only when on, as its click callback does. Inactivity and
  // unblocking reset theirs in both states.
  if (inadimplencia) alteraInadimplencia_->apply(false);
  const bool inatividade = ligado("PROCESSA_BLOQUEIO_INATIVIDADE");
  chkAtivarBloqueioInatividade->setChecked(inatividade);
  inatividade_->apply(inatividade);
  alteraInatividade_->apply(false);
  // Unblocking is read from its box, not through ligado, so this relies on the box already showing
  // the record's value.
  desbloqueio_->apply(chkDesbloqueioPorInadimplencia->checked());
  alteraDesbloqueio_->apply(false);
}

void TabCreditoCobranca::HabilitaAcompanhamentoCobranca() {
  // DBCheckBox4 follows no rule; its box is only set from the column here.
  acompanhamento_->apply(ligado("BO_PERMITE_OUTROS_EXCLUIR"));
  DBCheckBox4->setChecked(ligado("BLOQUEIO_CLIENTE_ALTERA"));
}

void TabCreditoCobranca::MostraValidarTitulosVencidos() {
  // Shown only when the record's DESBLOQUEIO_REDE reads as 1.
  titulosVencidos_->apply(ligado("DESBLOQUEIO_REDE"));
}

void TabCreditoCobranca::chkJobClick() {
  // These two apply their rule from the box's state after the click, with no write to the record.
  lembrete_->apply(chkJob->checked());
}

void TabCreditoCobranca::chkAtivarControlePontualidadeClick() {
  pontualidade_->apply(chkAtivarControlePontualidade->checked());
}

void TabCreditoCobranca::GravaAlcadas() {
  // Forwards to the credit-analysis object, which keeps its own pending changes.
  analiseCredito->GravaPendentes();
}

void TabCreditoCobranca::edtRotinaInadimplenciaEnter() {
  // A routine already typed is never overwritten.
  if (!edtRotinaInadimplencia->text().empty()) return;
  // Entering is not a change: a user who may not write leaves the record as it is.
  if (!editor().portao().permiteEscrita() || edtRotinaInadimplencia->readOnly()) return;
  // If the record cannot be put into edit mode, nothing is written and the edit stays empty.
  if (!registro().edit()) return;
  registro().dataset()->fieldByName("ROTINA_BLOQUEIO_INADIMPLENCIA").setValue(Value(kRotinaPadrao));
}

}  // namespace korva::editor
