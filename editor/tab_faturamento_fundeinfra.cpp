// The invoicing tab's " Fundeinfra " sub-tab: how the payable title of the Fundeinfra
// contribution is raised (tax type, account and cost object, supplier, species, local company,
// prefix and due date) and the save's check of its account.

#include "editor/parametros_venda_detalhe.h"
#include "editor/tab_faturamento.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/layout.h"

namespace korva::editor {

namespace {

// Builds the sub-tab's widgets once, binds each of them to a column of the editor's record, and
// then keeps them in step with the generation box. criaFundeinfra must run before the other
// methods, because it creates contas_ and fundeinfra_, which those methods dereference. The six
// code fields share one builder. The cost-object field reads the account field's current value
// through ContaFundeinfra, both to narrow its search list and to refuse codes that the account
// does not allow. EntraFundeinfra refreshes the page on entry, and ValidaContaFundeinfra decides
// whether the save may go on.
constexpr const char* kObjetoCustoNaoPermitido =
    "O \"Objeto Custo\" informado não pode ser usado para a \"Conta Contábil\" informada.";

// The finance accounts of the record's company and of its head office: the company is bound.
constexpr const char* kContaFinanceira =
    "ATIVA = 1 AND VISIVEL_FINANCEIRO = 1"
    " AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = 0"
    " AND (CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IN"
    " (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))";

// A column counts as empty when any one of three things holds: its value is null, its value is
// numerically zero, or its edit text is blank after trimming. For example, a stored 15 whose edit
// has been blanked counts as empty, and so does a stored 0.
bool semValor(const Value& valor, const std::string& texto) {
  return valor.isNull() || valor.asFloat() == 0 || trim(texto).empty();
}

}  // namespace

void TabFaturamento::criaFundeinfra() {
  TF_ParametrosVendaDetalhe& janela = editor();
  contas_ = std::make_unique<parameters::ContasContabeis>(janela.tabela().connection());

  cbkGerarFundeinfra = &ui::create<ui::DBCheckBox>(&janela, "cbkGerarFundeinfra");
  cbkGerarFundeinfra->setCaption("Gerar Título Pagar Recolhimento Fundeinfra");
  cbkGerarFundeinfra->setParent(tbsFundeinfra);
  cbkGerarFundeinfra->setDataSource(&registro());
  cbkGerarFundeinfra->setDataField("GERAR_CONTRIBUICAO_FUNDEINFRA");

  // The definition is taken by value, so each caller's temporary is adjusted and then moved into a
  // CodeField on tbsFundeinfra over registro(). F3 defaults to Never, and every field clears on an
  // empty code and greys out with Menu when disabled.
  auto campo = [&](CodeFieldDefinition definicao, F3Key f3 = F3Key::Never) {
    definicao.f3 = f3;
    definicao.emptyCode = EmptyCode::Clear;
    definicao.disabledColor = ui::Color::Menu;
    return std::make_unique<CodeField>(*tbsFundeinfra, registro(), std::move(definicao));
  };

  CodeFieldDefinition tipoImposto{
      .caption = "Tipo Imposto",
      .codeColumn = "TIPO_IMPOSTO_FUNDEINFRA",
      .descriptionColumn = "DESCRICAO_IMPOSTO",
      .editName = "dbeTipoImpostoFundeinfra",
      .buttonName = "btnTipoImpostoFundeinfra",
      .descriptionName = "lblTipoImpostoFundeinfra",
      .searchSql =
          [] {
            return "SELECT i.DESCRICAO \"Descrição\", i.CODIGO_TIPO_IMPOSTO \"Código\"\n"
                   "  FROM KORVA_FIS.TIPO_IMPOSTO i\n"
                   " ORDER BY i.DESCRICAO";
          },
      .resultField = 2,
      .lookupTable = "KORVA_FIS.TIPO_IMPOSTO",
      .lookupColumn = "(DESCRICAO)",
      .lookupKey = "CODIGO_TIPO_IMPOSTO",
      .notFound =
          Refusal{.message = "Tipo de Imposto Fundeinfra não localizado, por favor verifique!"},
  };
  // The only field of the sub-tab with F3.
  TipoImpostoFundeinfra = campo(std::move(tipoImposto), F3Key::Always);

  // EMPRESA is bound from the record's CODIGO_EMPRESA, which fills the :EMPRESA parameter of
  // kContaFinanceira. Changing the record's company therefore changes which accounts are accepted.
  // A code that is not found is also removed from the record.
  ContaContabilFundeinfra = campo({
      .caption = "Conta Contábil",
      .codeColumn = "CONTA_CONTABIL_FUNDEINFRA",
      .editName = "dbeContaContabil",
      .buttonName = "btnContaContabilFundeinfra",
      .descriptionName = "lblContaContabilFundeinfra",
      .searchSql = parameters::ContasContabeis::PesquisaContasSql,
      .resultField = 2,
      .lookupTable = "KORVA_FIS.CONTA_CONTABIL",
      .lookupColumn = "DESCRICAO",
      .lookupKey = "CONTA",
      .lookupCondition = kContaFinanceira,
      .boundColumns = {{"EMPRESA", "CODIGO_EMPRESA"}},
      .clearWhenEmpty = {"CONTA_CONTABIL_FUNDEINFRA"},
      .notFound = Refusal{.message = "Conta Contábil não encontrada, por favor, verifique",
                          .clearCode = true},
  });

  FornecedorFundeinfra = campo({
      .caption = "Fornecedor",
      .codeColumn = "FORNECEDOR_FUNDEINFRA",
      .editName = "dbeFornecedor",
      .buttonName = "btnFornecedorFundeinfra",
      .descriptionName = "lblFornecedorFundeinfra",
      .searchSql =
          [] {
            return "SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Nome do Fornecedor\"\n"
                   "  FROM KORVA_MAT.FORNECEDOR";
          },
      .lookupTable = "KORVA_MAT.FORNECEDOR",
      .lookupColumn = "RAZAO_SOCIAL",
      .lookupKey = "CODIGO_FORNECEDOR",
      .notFound = Refusal{.message = "Fornecedor não encontrado. por favor, verifique!"},
  });

  // The key is the title species' sequential number, while the description shows code and
  // description joined, in the same way as the search's second column.
  EspecieFundeinfra = campo({
      .caption = "Espécie",
      .codeColumn = "ESPECIE_FUNDEINFRA",
      .editName = "dbeEspecie",
      .buttonName = "btnEspecieFundeinfra",
      .descriptionName = "lblEspecieFundeinfra",
      .searchSql =
          [] {
            return "SELECT SEQUENCIAL_ESPECIE_TITULO \"Cód\",\n"
                   "       CODIGO_ESPECIE || ' - ' || DESCRICAO \"Descrição\",\n"
                   "       CODIGO_ESPECIE \"Código\"\n"
                   "  FROM KORVA_FIN.ESPECIE_TITULO";
          },
      .lookupTable = "KORVA_FIN.ESPECIE_TITULO",
      .lookupColumn = "(CODIGO_ESPECIE||' - '||DESCRICAO)",
      .lookupKey = "SEQUENCIAL_ESPECIE_TITULO",
      .notFound = Refusal{.message = "Espécie não encontrada, por favor, verifique!"},
  });

  // Only companies the user may see are listed and accepted; a stored one is not re-checked.
  EmpresaLocalFundeinfra = campo({
      .caption = "Empresa Local",
      .codeColumn = "EMPRESA_LOCAL_FUNDEINFRA",
      .editName = "dbeEmpresaLocal",
      .buttonName = "btnEmpresaLocalFundeinfra",
      .descriptionName = "lblEmpresaLocalFundeinfra",
      .searchSql =
          [] {
            return "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_EMPRESA \"Código\"\n"
                   "  FROM KORVA_FIS.EMPRESA\n"
                   " WHERE CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA\n"
                   "                            FROM KORVA.EMPRESAS_PERMITIDAS X)";
          },
      .resultField = 2,
      .lookupTable = "KORVA_FIS.EMPRESA",
      .lookupColumn = "RAZAO_SOCIAL",
      .lookupKey = "CODIGO_EMPRESA",
      .lookupCondition =
          "CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS X)",
      .skipWhenUnchanged = true,
      // Refused like the other codes: a company the user may not see is never stored.
      .notFound = Refusal{.message = "Empresa não encontrada. Verifique!",
                          .icon = ui::MessageIcon::Error,
                          .clearDescription = false},
  });

  CodeFieldDefinition objeto{
      .caption = "Objeto Custo",
      .codeColumn = "OBJETO_CUSTO_FUNDEINFRA",
      .editName = "dbeObjetoCusto",
      .buttonName = "btnObjetoCustoFundeinfra",
      .descriptionName = "lblObjetoCustoFundeinfra",
      .searchSql =
          [this] {
            // The restriction is evaluated again on each search, so a changed account or plan
            // setting takes effect at the next search without rebuilding the field.
            return parameters::ContasContabeis::PesquisaObjetosSql(restringeObjetoFundeinfra());
          },
      .resultField = 2,
      .lookupTable = "KORVA_GER.OBJETO_CUSTO",
      .lookupColumn = "DESCRICAO",
      .lookupKey = "CODIGO_OBJETO_CUSTO",
      .lookupCondition = "ATIVO = 1",
      .boundValues =
          [this] {
            // The value bound for the lookup comes from the account that ContaFundeinfra resolves.
            // When no account is resolved, nothing is bound.
            db::BoundValues valores;
            if (const auto conta = ContaFundeinfra()) {
              valores.push_back({"CODIGO_CONTA_CONTABIL", Value(conta->codigo_conta_contabil)});
            }
            return valores;
          },
      .onlyWhileEditing = true,
      .notFound = Refusal{.message = kObjetoCustoNaoPermitido, .clearCode = true},
      .check =
          [this](CodeField& f, const Value& descricao) {
            // The check runs only when a description was found and the editor's validation flag is
            // set. The code is then tested against the account only for a unified plan
            // (plano_contas_unificado == 1) whose account restricts cost objects.
            if (descricao.isNull() || !editor().vValidaObjetoCustoDaContaContabil) return;
            const auto conta = ContaFundeinfra();
            if (editor().plano_contas_unificado != 1 || !parameters::RestringeObjetosCusto(conta)) {
              return;
            }
            // When the account accepts the code, the check returns and the value stands.
            if (contas_->ObjetoCusto(f.code(), &*conta)) return;
            // On refusal the code warns the user, blanks the label, clears the column directly on
            // the table, and refocuses the edit if it can. It then throws Abort, so the change
            // that triggered the check goes no further.
            ui::messageDlg(kObjetoCustoNaoPermitido, ui::MessageIcon::Warning,
                           ui::MessageButtons::ok());
            f.description.setCaption("");
            editor().tabela().fieldByName("OBJETO_CUSTO_FUNDEINFRA").clear();
            if (f.edit.canFocus()) f.edit.setFocus();
            throw Abort();
          },
  };
  ObjetoCustoFundeinfra = campo(std::move(objeto));
  // The search applied the restriction to its list: its choice is not checked against it again.
  ObjetoCustoFundeinfra->button.onClick = [this](ui::Component&) {
    // The guard is scoped to this handler only. Once the search returns, cost-object validation
    // follows the editor's flag again.
    parameters::SemValidarObjetoCusto semValidar(editor().vValidaObjetoCustoDaContaContabil);
    ObjetoCustoFundeinfra->SearchClick();
  };

  // The prefix and due-day edits are plain data-bound fields, with no lookup or check of their
  // own.
  ui::FieldRow prefixo(*tbsFundeinfra, "Prefixo Documento");
  dbePrefixoFundeinfra = &prefixo.add<ui::DBEdit>("dbePrefixoFundeinfra", {.widthChars = 20});
  dbePrefixoFundeinfra->setDataSource(&registro());
  dbePrefixoFundeinfra->setDataField("PREFIXO_DOCUMENTO_FUNDEINFRA");
  ui::FieldRow dias(*tbsFundeinfra, "Dia Vencimento");
  dbeDiasVencimentoFundeinfra =
      &dias.add<ui::DBEdit>("dbeDiasVencimentoFundeinfra", {.widthChars = 5});
  dbeDiasVencimentoFundeinfra->setDataSource(&registro());
  dbeDiasVencimentoFundeinfra->setDataField("DIAS_VENCIMENTO_FUNDEINFRA");
  cbkVencimentoProxMesFundeinfra =
      &ui::create<ui::DBCheckBox>(&janela, "cbkVencimentoProxMesFundeinfra");
  cbkVencimentoProxMesFundeinfra->setCaption("Vencimento no Próximo Mês");
  cbkVencimentoProxMesFundeinfra->setParent(tbsFundeinfra);
  cbkVencimentoProxMesFundeinfra->setDataSource(&registro());
  cbkVencimentoProxMesFundeinfra->setDataField("VENCIMENTO_PROX_MES_FUNDEINFRA");
  cxDBRadioGroup6 = &ui::create<ui::DBRadioGroup>(&janela, "cxDBRadioGroup6");
  cxDBRadioGroup6->setCaption("Recolhimento");
  cxDBRadioGroup6->setParent(tbsFundeinfra);
  cxDBRadioGroup6->setColumns(2);
  cxDBRadioGroup6->setItems({"Na emissão da Nota", "Periodicamente na Apuração"});
  // The values pair with the items by position: "E" stores payment on issuing the invoice, and "A"
  // stores payment periodically at assessment.
  cxDBRadioGroup6->setValues({"E", "A"});
  cxDBRadioGroup6->setDataSource(&registro());
  cxDBRadioGroup6->setDataField("RECOLHIMENTO_FUNDEINFRA");

  // The vector holds raw pointers to fields owned by the unique_ptr members. It is copied into the
  // writes lambda below, so the lambda is valid for as long as those members live.
  std::vector<CodeField*> seis = {EmpresaLocalFundeinfra.get(), EspecieFundeinfra.get(),
                                  FornecedorFundeinfra.get(),   ContaContabilFundeinfra.get(),
                                  ObjetoCustoFundeinfra.get(),  TipoImpostoFundeinfra.get()};
  std::vector<ui::Control*> controles;
  for (CodeField* f : seis) {
    controles.push_back(&f->edit);
    controles.push_back(&f->button);
    // The buttons start disabled. The edits and buttons are then enabled or disabled through
    // fundeinfra_, according to the box.
    f->button.setEnabled(false);  // until the box says otherwise
  }
  // Unticked by the user, the title's data goes: columns and descriptions.
  fundeinfra_ = std::make_unique<DependentControls>(DependentControls::Definition{
      .controls = std::move(controles),
      .offColor = ui::Color::Menu,
      .clearColumns = {"EMPRESA_LOCAL_FUNDEINFRA", "ESPECIE_FUNDEINFRA", "FORNECEDOR_FUNDEINFRA",
                       "CONTA_CONTABIL_FUNDEINFRA", "OBJETO_CUSTO_FUNDEINFRA",
                       "TIPO_IMPOSTO_FUNDEINFRA", "DESCRICAO_IMPOSTO"},
      .writes =
          [seis](bool on, db::Dataset&) {
            // Ticking writes nothing. Unticking blanks all six labels, alongside the columns
            // listed in clearColumns, which include DESCRICAO_IMPOSTO.
            if (on) return;
            for (CodeField* f : seis) f->description.setCaption("");
          },
      .record = &registro(),
      .writesWhileShown = &janela});
  // From this point the box drives the controls, so a user toggling it enables them or disables
  // and clears them as defined above.
  fundeinfra_->follow(*cbkGerarFundeinfra);
}

void TabFaturamento::HabilitaFundeinfra() {
  // Applies the box's stored state under whatever cause scope the caller has open. EntraFundeinfra
  // opens a Record scope so that the apply leaves the title's columns untouched.
  fundeinfra_->apply(cbkGerarFundeinfra->checked());
}

void TabFaturamento::EntraFundeinfra() {
  for (CodeField* f :
       {EmpresaLocalFundeinfra.get(), EspecieFundeinfra.get(), FornecedorFundeinfra.get(),
        ContaContabilFundeinfra.get(), ObjetoCustoFundeinfra.get(), TipoImpostoFundeinfra.get()}) {
    // The labels are refilled from the codes already stored, so a record that is only being viewed
    // shows its descriptions without any lookup being typed.
    f->MostraDescricao();
  }
  {
    // Looks only: entering the page changes none of the title's columns.
    ui::CauseScope peloRegistro(ui::Cause::Record);
    HabilitaFundeinfra();
  }
  // Only a new record gets the default "A", which means periodic payment at assessment. Comparing
  // first avoids writing a value that is already there. The write sits outside the Record scope
  // above.
  if (editor().tabela().state() == db::DatasetState::Insert &&
      editor().tabela().fieldByName("RECOLHIMENTO_FUNDEINFRA").value() != Value("A")) {
    escreve("RECOLHIMENTO_FUNDEINFRA", Value("A"));
  }
}

std::optional<parameters::ContaContabil> TabFaturamento::ContaFundeinfra() {
  db::Dataset& r = editor().tabela();
  // Resolves the stored account together with the record's company through contas_. An empty
  // result means no account was resolved, and callers then skip the account-dependent rules.
  return contas_->Financeira(r.fieldByName("CONTA_CONTABIL_FUNDEINFRA").value(),
                             r.fieldByName("CODIGO_EMPRESA").value());
}

bool TabFaturamento::restringeObjetoFundeinfra() {
  // Shared by the search list, so the list is narrowed only under the same two conditions the
  // check uses: a unified plan and an account that restricts cost objects.
  return editor().plano_contas_unificado == 1 &&
         parameters::RestringeObjetosCusto(ContaFundeinfra());
}

bool TabFaturamento::ValidaContaFundeinfra() {
  // When the box is unticked, the title is not generated, so nothing here is required.
  if (!cbkGerarFundeinfra->checked()) return true;
  db::Dataset& r = editor().tabela();
  // For example, an account column holding 0 shows the mandatory-account warning and blocks the
  // save.
  if (semValor(r.fieldByName("CONTA_CONTABIL_FUNDEINFRA").value(),
               ContaContabilFundeinfra->edit.text())) {
    ui::messageDlg(kContaFundeinfraObrigatoria, ui::MessageIcon::Warning, ui::MessageButtons::ok());
    return false;
  }
  const std::optional<parameters::ContaContabil> conta = ContaFundeinfra();
  // A cost object is demanded only when an account is resolved and that account has
  // possui_centro_custo. An unresolved account skips this rule, and the account check runs first,
  // so each call shows at most one warning.
  if (conta && conta->possui_centro_custo &&
      semValor(r.fieldByName("OBJETO_CUSTO_FUNDEINFRA").value(),
               ObjetoCustoFundeinfra->edit.text())) {
    ui::messageDlg(kObjetoCustoFundeinfraObrigatorio, ui::MessageIcon::Warning,
                   ui::MessageButtons::ok());
    return false;
  }
  return true;
}

}  // namespace korva::editor
