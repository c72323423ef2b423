// The save's checks of categories, derived keys, ICMS and accounting, through the list window:
// what each refusal says and where it leaves the user, that it stores nothing, and the keys a
// save derives from the typed codes.

#include <ostream>
#include <string>
#include <vector>

#include "parameters/plano_gravacao.h"
#include "platform/core/errors.h"
#include "tests/parameters/validacao_fixture.h"

namespace korva::parameters::testing {
namespace {

using ui::MessageIcon;

// Shared messages. kTudoOuNada is what any partly filled advance ICMS-ST group gets, whichever of
// its fields is empty.
const Mensagem kTudoOuNada = Mensagem::erro(
    "Se algum campo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado "
    "estiver preenchido, os demais também deverão conter valores! ");
const Mensagem kObjetoStObrigatorio = Mensagem::erro(
    "É necessário informar o Objeto de Custo da aba ICMS, Parâmetros para "
    "Pagamentos da Guia de ICMS-ST Antecipado! ");
const Mensagem kObjetoStNaoPermitido = Mensagem::erro(
    "Objeto de Custo da aba ICMS, Parâmetros para Pagamentos da Guia de ICMS-ST Antecipado não "
    "permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
const Mensagem kObjetoIcmsNaoPermitido = Mensagem::erro(
    "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
const Mensagem kTituloReceber = Mensagem::erro(
    "Conta Contábil para o Titulo a Receber de Frete inválida ou não visível no Módulo "
    "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");

// Without the account datasets of the editor, the checks read the accounts themselves; an
// account without cost centre asks nothing of the cost object.
const ParametrosVendaEditor::ContaAberta kSemCentroCusto{0, 0, 0};

// One refusal case. prepara changes the record and the editor before the save, and foco is the
// control name passed on for the focus check, an empty string included.
struct CasoRecusa {
  const char* nome;
  Prepara prepara;
  Mensagem esperada;
  const char* foco;
};

// Lets gtest print a case by its name in failure output instead of dumping its bytes.
void PrintTo(const CasoRecusa& caso, std::ostream* os) {
  *os << caso.nome;
}

class RecusaChavesContasTest : public ValidacaoTest,
                               public ::testing::WithParamInterface<CasoRecusa> {};

// The stored parameters are captured as text before the save and compared afterwards, so a refusal
// must leave every stored value as it was.
TEST_P(RecusaChavesContasTest, ShowsItsMessageFocusesAndStoresNothing) {
  const CasoRecusa& caso = GetParam();
  const std::string antes = parametrosArmazenados();
  const Tentativa t = grava(1, caso.prepara);
  confereRecusa(t, caso.esperada, caso.foco);
  EXPECT_EQ(parametrosArmazenados(), antes);
}

const Mensagem kCategoriaInexistente =
    Mensagem::caixa("Atenção", MessageIcon::Warning, "Categoria não cadastrada!");
const Mensagem kCategoriaDesativada =
    Mensagem::caixa("Atenção", MessageIcon::Error, "Atenção! Esta categoria está desativada!");

// Builds a prepara that only sets one column. The lambda captures the name and value by copy, so
// the case can be stored in the suite's parameter list.
auto coluna(const char* nome, Value valor) {
  return [nome, valor](db::Dataset& r, EditorSimples&) { poe(r, nome, valor); };
}

// Step 24's table of commitments and entry categories; the guide's account has no cost centre.
auto contabil(const char* nome, Value valor) {
  // Like coluna, but first gives the editor an ICMS account without a cost centre. The cost-object
  // rule then asks nothing, and the case reaches the step its column belongs to.
  return [nome, valor](db::Dataset& r, EditorSimples& e) {
    e.contaIcms = kSemCentroCusto;
    poe(r, nome, valor);
  };
}

// The last lambda turns each case name into the test name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Passos, RecusaChavesContasTest,
    ::testing::Values(
        CasoRecusa{"CategoriaSaidaInexistente", coluna("CATEGORIA_FRETE_SAIDA", 99),
                   kCategoriaInexistente, "DBEdit58"},
        CasoRecusa{"CategoriaSaidaDesativada", coluna("CATEGORIA_FRETE_SAIDA", 9),
                   kCategoriaDesativada, "DBEdit58"},
        CasoRecusa{"CategoriaTransferenciaDesativada", coluna("CATEGORIA_TRANSFERENCIA", 8),
                   kCategoriaDesativada, "DBEdit57"},
        CasoRecusa{"AbatimentoSemTipoBaixa", coluna("CODIGO_BAIXA_DEVOLUCAO", Value()),
                   Mensagem::erro("Se utiliza Abatimento de Título na Devolução, é necessário "
                                  "informar o Tipo de Baixa!"),
                   "DBEdit23"},
        CasoRecusa{"IcmsStSemEspecie", coluna("CODIGO_ESPECIE_ANT", Value()), kTudoOuNada, ""},
        CasoRecusa{"IcmsStSemEmpresaLocal", coluna("EMPRESA_LOCAL_ICMSST_ANT", Value()),
                   kTudoOuNada, ""},
        CasoRecusa{"IcmsStSoEspecie",
                   [](db::Dataset& r, EditorSimples&) {
                     // Only the species is left filled. The local company and the account are
                     // emptied, which leaves the group partly filled.
                     poe(r, "EMPRESA_LOCAL_ICMSST_ANT", Value());
                     poe(r, "CONTA", Value());
                   },
                   kTudoOuNada, ""},
        CasoRecusa{"EmpresaLocalNaoPermitida", coluna("EMPRESA_LOCAL_ICMSST_ANT", 99),
                   Mensagem::erro("Empresa não encontrada. Verifique!"), "DBEdit88"},
        CasoRecusa{"SemPlanoUnificadoContaSemObjeto",
                   [](db::Dataset& r, EditorSimples& e) {
                     // Without the unified chart, an emptied cost object makes the group
                     // incomplete. The save gets kTudoOuNada rather than kObjetoStObrigatorio.
                     e.planoContasUnificado = 0;
                     poe(r, "OBJETO_CUSTO_ICMSST_ANT", Value());
                   },
                   kTudoOuNada, ""},
        CasoRecusa{"TransferenciaQueNaoERemessa", coluna("CATEGORIA_TRANSFERENCIA", 1),
                   Mensagem::erro("Categoria de Saída de Transferência inválida! "), ""},
        CasoRecusa{"EmpenhoIcmsNaoFinanceiro", contabil("EMPENHO_ICMS", 8),
                   Mensagem::erro("Conta Contábil ICMS inválida ou não visível no Módulo "
                                  "Financeiro! É necessário configurá-la no cadastro de Plano de "
                                  "Contas! "),
                   ""},
        CasoRecusa{"CategoriaFreteVendaInativa", contabil("CATEGORIA_FRETE_VENDA", 9),
                   Mensagem::erro("Categoria de Entrada de venda não está ativa! "), ""},
        CasoRecusa{"CategoriaFreteTransferenciaInexistente",
                   contabil("CATEGORIA_FRETE_TRANSFERENCIA", 99),
                   Mensagem::erro("Categoria de Entrada de transferência não está ativa! "), ""},
        CasoRecusa{"CategoriaEntradaInativa", contabil("CATEGORIA_ENTRADA", 9),
                   Mensagem::erro("Categoria de Entrada não está ativa! "), ""},
        CasoRecusa{"EmpenhoFreteInativo", contabil("EMPENHO_FRETE", 7),
                   Mensagem::erro("Conta Contábil Frete inválida ou não visível no Módulo "
                                  "Financeiro! É necessário configurá-la no cadastro de Plano de "
                                  "Contas! "),
                   ""},
        CasoRecusa{"EmpenhoReceberDeFreteInexistente", contabil("EMPENHO_RECEBER_DE_FRETE", 99),
                   kTituloReceber, ""},
        CasoRecusa{"EmpenhoReceberFeFreteNaoFinanceiro", contabil("EMPENHO_RECEBER_FE_FRETE", 8),
                   kTituloReceber, ""},
        // The first failing step wins.
        CasoRecusa{"PrimeiroPassoVence",
                   [](db::Dataset& r, EditorSimples& e) {
                     // Three faults at once: an inactive freight commitment, no species and an
                     // unknown exit category. The category step comes first, so its box and its
                     // focus on DBEdit58 are what is expected.
                     e.contaIcms = kSemCentroCusto;
                     poe(r, "EMPENHO_FRETE", 7);
                     poe(r, "CODIGO_ESPECIE_ANT", Value());
                     poe(r, "CATEGORIA_FRETE_SAIDA", 99);
                   },
                   kCategoriaInexistente, "DBEdit58"},
        CasoRecusa{"TudoOuNadaAntesDaContabilidade",
                   [](db::Dataset& r, EditorSimples& e) {
                     // Without the category fault, the all-or-nothing check still runs before the
                     // accounting check of EMPENHO_FRETE.
                     e.contaIcms = kSemCentroCusto;
                     poe(r, "EMPENHO_FRETE", 7);
                     poe(r, "CODIGO_ESPECIE_ANT", Value());
                   },
                   kTudoOuNada, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// Order categories are checked when typed: for a new record and for a changed value; a stored
// one is not checked again, even when it was deactivated meanwhile.
struct CasoCategoria {
  // desativaAntes is a category key, as SQL text, that is deactivated before the save. gravou says
  // whether the save must pass, and foco is the control expected to be focused on a refusal.
  const char* nome;
  bool novo;
  const char* coluna;
  Value valor;  // Null: left as it is
  const char* desativaAntes;
  bool gravou;
  const char* foco;
};

void PrintTo(const CasoCategoria& caso, std::ostream* os) {
  *os << caso.nome;
}

class CategoriaPedidoTest : public ValidacaoTest,
                            public ::testing::WithParamInterface<CasoCategoria> {};

TEST_P(CategoriaPedidoTest, IsCheckedOnlyForANewRecordOrAChangedValue) {
  const CasoCategoria& caso = GetParam();
  if (caso.desativaAntes) {
    exec(std::string("UPDATE korva_ven.categoria_pedido SET ATIVA = 0"
                     " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = ") +
         caso.desativaAntes);
  }
  // A new record belongs to company 5, which has no row. grava receives 0 for it and 1 for company
  // 1's existing row.
  const int empresa = caso.novo ? 5 : 1;
  const Tentativa t = grava(caso.novo ? 0 : 1, [&](db::Dataset& r, EditorSimples&) {
    if (!caso.valor.isNull()) poe(r, caso.coluna, caso.valor);
    // The limit changes in every case, so a passing save shows in the stored row and a refused one
    // shows by its absence.
    poe(r, "PERCENTUAL_LIMITE_TROCA", 4);
  });
  if (caso.gravou) {
    confereGravou(t);
    EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", empresa), Value(4));
    if (!caso.valor.isNull()) {
      EXPECT_EQ(armazenado(caso.coluna, empresa), caso.valor);
    }
  } else {
    confereRecusa(t, kCategoriaDesativada, caso.foco);
    // Passing COUNT(*) as the column reads the company's row count: 0 after a refused new record,
    // 1 after a refused change.
    EXPECT_EQ(armazenado("COUNT(*)", empresa), Value(caso.novo ? 0 : 1));
    EXPECT_NE(armazenado("PERCENTUAL_LIMITE_TROCA", empresa), Value(4));
  }
}

// NovoZeroPassa shows that 0 counts as no category and passes. The last two cases deactivate
// categories 1 and 3 while leaving the column unchanged, and the save must still pass.
INSTANTIATE_TEST_SUITE_P(
    Passos, CategoriaPedidoTest,
    ::testing::Values(
        CasoCategoria{"NovoDesativada", true, "CATEGORIA_FRETE_SAIDA", 9, nullptr, false,
                      "DBEdit58"},
        CasoCategoria{"NovoZeroPassa", true, "CATEGORIA_FRETE_SAIDA", 0, nullptr, true, ""},
        CasoCategoria{"NovoTransferenciaDesativada", true, "CATEGORIA_TRANSFERENCIA", 8, nullptr,
                      false, "DBEdit57"},
        CasoCategoria{"AlteradaDesativada", false, "CATEGORIA_FRETE_SAIDA", 9, nullptr, false,
                      "DBEdit58"},
        CasoCategoria{"AlteradaAtiva", false, "CATEGORIA_FRETE_SAIDA", 2, nullptr, true, ""},
        CasoCategoria{"InalteradaDesativadaDepois", false, "CATEGORIA_FRETE_SAIDA", Value(), "1",
                      true, ""},
        CasoCategoria{"TransferenciaInalteradaDesativadaDepois", false, "CATEGORIA_TRANSFERENCIA",
                      Value(), "3", true, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// The account rules of the advance ICMS-ST account and of the guide's commitment, over the
// demo chart of company 1, as one table: cost centre × linked cost objects × the object chosen.
enum class Objeto { Nenhum, Vinculado, NaoVinculado };

// conta is the account code typed. centroCusto, when 0 or 1, overwrites that account's cost-centre
// flag. objeto picks an active cost object linked to the account, one not linked, or none. Each
// optional holds the expected refusal for its path and is empty for a pass.
struct CasoConta {
  const char* nome;
  int conta;
  int centroCusto;  // -1: as in the demo chart
  Objeto objeto;
  std::optional<Mensagem> recusaSt;    // steps for the advance ICMS-ST account
  std::optional<Mensagem> recusaGuia;  // the guide's commitment account
};

void PrintTo(const CasoConta& caso, std::ostream* os) {
  *os << caso.nome;
}

class RegraContaTest : public ValidacaoTest,
                       public ::testing::WithParamInterface<std::tuple<CasoConta, bool>> {};

// Each account case runs on two paths: the ICMS-ST account with OBJETO_CUSTO_ICMSST_ANT, or
// commitment 90 pointing at the same account with OBJETO_CUSTO_ICMS.
TEST_P(RegraContaTest, DemandsAnAllowedCostObjectOnlyWithACostCentre) {
  const auto& [caso, guia] = GetParam();
  // The typed account code is converted to its key in company 1's chart, which the SQL below
  // needs.
  const Value chave = chaveConta(caso.conta, 1);
  if (caso.centroCusto >= 0) {
    exec("UPDATE korva_fis.conta_contabil SET POSSUI_CENTRO_CUSTO = " +
         std::to_string(caso.centroCusto) + " WHERE CODIGO_CONTA_CONTABIL = " + chave.asText());
  }
  // vinculo holds for cost objects linked to this account, and the NOT prefix selects unlinked
  // ones. The lowest matching active object is used.
  const std::string vinculo =
      " EXISTS (SELECT 1 FROM korva_fis.conta_contabil_objeto_custo R"
      " WHERE R.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND R.CODIGO_CONTA_CONTABIL = " +
      chave.asText() + ")";
  Value objeto;
  if (caso.objeto != Objeto::Nenhum) {
    objeto = scalar(
        "SELECT MIN(O.CODIGO_OBJETO_CUSTO) FROM korva_ger.objeto_custo O"
        " WHERE O.ATIVO = 1 AND " +
        std::string(caso.objeto == Objeto::Vinculado ? "" : "NOT") + vinculo);
    ASSERT_FALSE(objeto.isNull());
  }
  // A commitment of the guide pointing to the account.
  exec(
      "INSERT INTO korva_ger.empenho (CODIGO_EMPENHO, DESCRICAO, ID_CONTA_CONTABIL, ATIVO,"
      " TIPO_EMPENHO_FINANCEIRO) VALUES (90, 'Empenho de teste', " +
      chave.asText() + ", 1, 1)");

  const std::string antes = parametrosArmazenados();
  const Tentativa t = grava(1, [&](db::Dataset& r, EditorSimples&) {
    if (guia) {
      poe(r, "EMPENHO_ICMS", 90);
      poe(r, "OBJETO_CUSTO_ICMS", objeto);
    } else {
      poe(r, "CONTA", caso.conta);
      poe(r, "OBJETO_CUSTO_ICMSST_ANT", objeto);
    }
  });
  // The expected refusal depends on the path. CentroDoisObjetosSemObjeto, for example, asks for an
  // object on the ICMS-ST account but reports a not-permitted object on the guide's commitment.
  const std::optional<Mensagem>& recusa = guia ? caso.recusaGuia : caso.recusaSt;
  if (recusa) {
    confereRecusa(t, *recusa);
    EXPECT_EQ(parametrosArmazenados(), antes);
  } else {
    confereGravou(t);
    // A pass must store the chosen object as given, null when none was chosen.
    EXPECT_EQ(armazenado(guia ? "OBJETO_CUSTO_ICMS" : "OBJETO_CUSTO_ICMSST_ANT", 1), objeto);
  }
}

// Combine with Bool gives 16 tests, 8 cases on both paths, named with the suffix _Guia or _IcmsSt.
INSTANTIATE_TEST_SUITE_P(
    Regras, RegraContaTest,
    ::testing::Combine(
        ::testing::Values(
            CasoConta{"SemCentroSemObjetos", 210201, -1, Objeto::Nenhum, {}, {}},
            CasoConta{"SemCentroComObjetos", 310101, 0, Objeto::NaoVinculado, {}, {}},
            CasoConta{
                "CentroSemObjetosSemObjeto", 210201, 1, Objeto::Nenhum, kObjetoStObrigatorio, {}},
            CasoConta{"CentroSemObjetosQualquerObjeto", 210201, 1, Objeto::NaoVinculado, {}, {}},
            CasoConta{"CentroUmObjetoVinculado", 310201, -1, Objeto::Vinculado, {}, {}},
            CasoConta{"CentroDoisObjetosVinculado", 310202, -1, Objeto::Vinculado, {}, {}},
            CasoConta{"CentroDoisObjetosNaoVinculado", 310202, -1, Objeto::NaoVinculado,
                      kObjetoStNaoPermitido, kObjetoIcmsNaoPermitido},
            CasoConta{"CentroDoisObjetosSemObjeto", 310202, -1, Objeto::Nenhum,
                      kObjetoStObrigatorio, kObjetoIcmsNaoPermitido}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).nome) +
             (std::get<1>(info.param) ? "_Guia" : "_IcmsSt");
    });

// What the editor's account datasets say comes first (here: no cost centre, while the demo
// accounts have one and object 10 is linked to neither); the guide's rule runs with the
// commitment.
TEST_F(ValidacaoTest, TheEditorsAccountDatasetsComeFirstAndTheGuideRuleRuns) {
  // kSemCentroCusto on both editor accounts overrides the demo chart, so object 10, linked to
  // neither account, passes. The guide's rule still runs for commitment 2.
  const Tentativa t = grava(1, [](db::Dataset& r, EditorSimples& e) {
    e.contaIcmsStAntecipado = kSemCentroCusto;
    e.contaIcms = kSemCentroCusto;
    poe(r, "OBJETO_CUSTO_ICMSST_ANT", 10);
    poe(r, "EMPENHO_ICMS", 2);
    poe(r, "OBJETO_CUSTO_ICMS", 10);
  });
  confereGravou(t);
  // The only commitment the guide's rule checked must be the typed one, 2.
  EXPECT_EQ(t.empenhosVerificados, std::vector<double>{2});
  EXPECT_EQ(armazenado("OBJETO_CUSTO_ICMSST_ANT", 1), Value(10));
  EXPECT_EQ(armazenado("OBJETO_CUSTO_ICMS", 1), Value(10));

  // Without them, the same objects are refused by the accounts themselves.
  confereRecusa(
      grava(1, [](db::Dataset& r, EditorSimples&) { poe(r, "OBJETO_CUSTO_ICMSST_ANT", 10); }),
      kObjetoStNaoPermitido);
}

// The advance ICMS-ST settings are checked while their group is shown: by the group itself
// when the editor has it, else by the configuration that shows it.
struct CasoGrupo {
  // configuracao is written to UTILIZA_ICMS_ST_ANTECIPADO. verifica says whether the emptied
  // species must refuse the save.
  const char* nome;
  int configuracao;
  int grupo;  // -1: the editor has no such group; 0 hidden; 1 shown
  bool verifica;
};

void PrintTo(const CasoGrupo& caso, std::ostream* os) {
  *os << caso.nome;
}

class GrupoIcmsStTest : public ValidacaoTest, public ::testing::WithParamInterface<CasoGrupo> {};

TEST_P(GrupoIcmsStTest, ChecksTheAdvanceIcmsStOnlyWhileItsGroupIsShown) {
  const CasoGrupo& caso = GetParam();
  exec("UPDATE korva.config_korva SET UTILIZA_ICMS_ST_ANTECIPADO = " +
       std::to_string(caso.configuracao));
  const Tentativa t = grava(1, [&](db::Dataset& r, EditorSimples& e) {
    if (caso.grupo >= 0) {
      // A GroupBox20 created on the editor stands in for the group. When it exists, its visibility
      // decides instead of the configuration: GrupoOculto is configured but hidden and passes,
      // while GrupoVisivel is unconfigured but shown and is refused.
      auto& grupo = ui::create<ui::GroupBox>(&e, "GroupBox20");
      grupo.setParent(&e);
      grupo.setVisible(caso.grupo == 1);
    }
    poe(r, "CODIGO_ESPECIE_ANT", Value());
  });
  if (caso.verifica) {
    confereRecusa(t, kTudoOuNada);
  } else {
    confereGravou(t);
    // With the check skipped, the empty species reaches the stored key, which must be null.
    EXPECT_TRUE(armazenado("ESPECIE_TITULO_ICMSST_ANT", 1).isNull());
  }
}

INSTANTIATE_TEST_SUITE_P(Passos, GrupoIcmsStTest,
                         ::testing::Values(CasoGrupo{"SemGrupoConfigurado", 1, -1, true},
                                           CasoGrupo{"SemGrupoNaoConfigurado", 0, -1, false},
                                           CasoGrupo{"GrupoOculto", 1, 0, false},
                                           CasoGrupo{"GrupoVisivel", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// 99 is written straight to the table and then an unrelated change is saved. The unchanged local
// company passes and stays 99, while typing 99 is refused in EmpresaLocalNaoPermitida.
TEST_F(ValidacaoTest, AStoredLocalCompanyIsNotCheckedAgain) {
  // Stored before the user lost sight of it (99 is no company the user may see).
  exec("UPDATE korva_ven.parametros SET EMPRESA_LOCAL_ICMSST_ANT = 99 WHERE CODIGO_EMPRESA = 1");
  const Tentativa t =
      grava(1, [](db::Dataset& r, EditorSimples&) { poe(r, "PERCENTUAL_LIMITE_TROCA", 4); });
  confereGravou(t);
  EXPECT_EQ(armazenado("EMPRESA_LOCAL_ICMSST_ANT", 1), Value(99));
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 1), Value(4));
}

TEST_F(ValidacaoTest, TypedCodesAreStoredAsTheirKeys) {
  // Keys different from their codes, so that a code stored as a key shows.
  exec(
      "INSERT INTO korva_fin.situacao_cliente (SEQUENCIAL_SITUACAO_CLIENTE, CODIGO_SITUACAO,"
      " DESCRICAO, BLOQUEIA_VENDA) VALUES (20, 9, 'Situação de teste', 0)");
  // Situation 20 has code 9 and travel category 30 has code 77, so a stored 9 or 77 would mean a
  // code was written instead of its key.
  exec(
      "INSERT INTO korva_fro.categoria_viagem (ID_CATEGORIA_VIAGEM, CODIGO, DESCRICAO)"
      " VALUES (30, 77, 'Categoria de teste')");
  const Value especie2 = scalar(
      "SELECT CODIGO_ESPECIE FROM korva_fin.especie_titulo WHERE SEQUENCIAL_ESPECIE_TITULO = 2");
  const Value especie3 = scalar(
      "SELECT CODIGO_ESPECIE FROM korva_fin.especie_titulo WHERE SEQUENCIAL_ESPECIE_TITULO = 3");
  const Tentativa t = grava(1,
                            [&](db::Dataset& r, EditorSimples& e) {
                              // The selector's name must reach RAZAO_SOCIAL in the saved row,
                              // which grava observes through the column list passed last.
                              e.nomeEmpresa = "Nome do seletor";
                              e.permissaoTipoAgente = true;
                              poe(r, "CODIGO_SITUACAO", 9);
                              poe(r, "CODIGO_SITUACAO_DESBLOQUEIO", Value());
                              // Code 99 matches no situation. It is stored as a null key rather
                              // than refused.
                              poe(r, "CODIGO_SITUACAO_INATIVO", 99);
                              poe(r, "CODIGO_ESPECIE", especie2);
                              poe(r, "CODIGO_ESPECIE_ANT", especie3);
                              poe(r, "CODIGO_ESPECIE_MEIA_NOTA", Value());
                              poe(r, "CODIGO_CATEGORIA_VIAGEM", 77);
                            },
                            {"RAZAO_SOCIAL"});
  confereGravou(t);
  EXPECT_EQ(t.linha.at("RAZAO_SOCIAL"), Value("Nome do seletor"));
  EXPECT_EQ(armazenado("SITUACAO_CLIENTE_AUTO_BLOQUEIO", 1), Value(20));
  EXPECT_TRUE(armazenado("SITUACAO_CLIENTE_DESBLOQUEADO", 1).isNull());
  EXPECT_TRUE(armazenado("SITUACAO_CLIENTE_INATIVO", 1).isNull());
  EXPECT_EQ(armazenado("VISUALIZAR_TIPO_AGENTE", 1), Value(1));
  EXPECT_EQ(armazenado("ESPECIE_TITULO_ICMS", 1), Value(2));
  EXPECT_EQ(armazenado("ESPECIE_TITULO_ICMSST_ANT", 1), Value(3));
  EXPECT_TRUE(armazenado("ESPECIE_TITULO_MEIA_NOTA", 1).isNull());
  EXPECT_EQ(armazenado("ID_CATEGORIA_VIAGEM", 1), Value(30));

  // The same save with the permission off sets the flag back to 0, so VISUALIZAR_TIPO_AGENTE
  // follows the editor's permission rather than the value in the row.
  const Tentativa semPermissao =
      grava(1, [](db::Dataset&, EditorSimples& e) { e.permissaoTipoAgente = false; });
  confereGravou(semPermissao);
  EXPECT_EQ(armazenado("VISUALIZAR_TIPO_AGENTE", 1), Value(0));
}

// An account number repeats in every chart: a branch takes its head office's account, a head
// office its own, never the first company's.
TEST_F(ValidacaoTest, TheAdvanceAccountIsTheRecordsCompanysAccount) {
  // Each company is paired with the chart whose key it must store: company 2 takes chart 1, and
  // companies 1 and 4 take their own.
  for (const auto& [empresa, chart] : {std::pair{1, 1}, {2, 1}, {4, 4}}) {
    SCOPED_TRACE("empresa " + std::to_string(empresa));
    const Tentativa t = grava(empresa, [](db::Dataset& r, EditorSimples&) {
      poe(r, "CONTA", 310201);
      poe(r, "OBJETO_CUSTO_ICMSST_ANT", 11);
    });
    confereGravou(t);
    EXPECT_EQ(armazenado("CONTA_CONTABIL_ICMSST_ANT", empresa), chaveConta(310201, chart));
  }
  // If both charts gave the same key, company 4's check could not tell its own account from
  // company 1's.
  EXPECT_NE(chaveConta(310201, 1), chaveConta(310201, 4));
}

// Each demo row saved without changes must pass, so the demo data meets every check the other
// cases rely on.
TEST_F(ValidacaoTest, EveryDemoRecordPassesTheseStepsUnchanged) {
  for (int empresa : {1, 2, 3, 4}) {
    SCOPED_TRACE("empresa " + std::to_string(empresa));
    confereGravou(grava(empresa, [](db::Dataset&, EditorSimples&) {}));
  }
}

}  // namespace
}  // namespace korva::parameters::testing

namespace korva::parameters::testing {
namespace {

// A row posted outside the editor: what the steps read of the editor comes from the database
// (the agent-type permissions, the chart of accounts in use, the guide's account).
class SemEditorTest : public ListaTest {
 protected:
  // Runs the validation on company 1's row with `altera` applied; true when it passed.
  bool valida(const std::function<void(db::Dataset&)>& altera) {
    // Opens the list, puts company 1's row in edit and validates it with a null editor.
    mostra();
    db::Dataset& registro = *lista->MainTable;
    EXPECT_TRUE(registro.locate("CODIGO_EMPRESA", Value(1)));
    registro.edit();
    altera(registro);
    PlanoGravacao plano;
    try {
      ValidacaoGravacao(*lista, registro, nullptr, plano).executa();
      return true;
    } catch (const Abort&) {
      // Abort means refused. The row is left in edit either way, so each caller cancels it
      // afterwards.
      return false;
    }
  }
};

TEST_F(SemEditorTest, ReadsWhatTheEditorWouldGiveFromTheDatabase) {
  // With no permission rows for parameter 1, a typed 1 is turned into 0. After one row for DEMO is
  // inserted, a typed 0 becomes 1.
  exec("DELETE FROM korva_ven.permissao_tipo_agente WHERE ID_PARAMETRO = 1");
  EXPECT_TRUE(valida([](db::Dataset& r) { poe(r, "VISUALIZAR_TIPO_AGENTE", 1); }));
  EXPECT_EQ(lista->MainTable->fieldByName("VISUALIZAR_TIPO_AGENTE").value(), Value(0));
  lista->MainTable->cancel();

  exec(
      "INSERT INTO korva_ven.permissao_tipo_agente (ID_PERMISSAO_TIPO_AGENTE, ID_PARAMETRO,"
      " USUARIO, TIPO_AGENTE) VALUES (900, 1, 'DEMO', 'R')");
  EXPECT_TRUE(valida([](db::Dataset& r) { poe(r, "VISUALIZAR_TIPO_AGENTE", 0); }));
  EXPECT_EQ(lista->MainTable->fieldByName("VISUALIZAR_TIPO_AGENTE").value(), Value(1));
  lista->MainTable->cancel();

  // The demo configuration uses the unified chart: the accounting checks run.
  driver->answer(ui::ModalResult::OK);
  EXPECT_FALSE(valida([](db::Dataset& r) { poe(r, "EMPENHO_FRETE", 7); }));
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].text,
            "Conta Contábil Frete inválida ou não visível no Módulo Financeiro! É necessário "
            "configurá-la no cadastro de Plano de Contas! ");
  lista->MainTable->cancel();
}

}  // namespace
}  // namespace korva::parameters::testing
