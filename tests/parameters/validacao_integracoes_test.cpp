// The save's last checks (pre-registration, Fundeinfra, registration type, order hours,
// notifications, returns, flex account, Multi CTe), through the list window: each refusal with
// its message, page and focus and nothing stored; what the save clears; the registration type
// and the user's right to it; the invoice-date control against the workstation's date.

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/datetime.h"
#include "platform/ui/application.h"
#include "tests/parameters/validacao_fixture.h"

namespace korva::parameters::testing {
namespace {

double hora(int h, int m) {
  return h / 24.0 + m / 1440.0;
}

// `prepara` edits the record before the save, `esperada` is the one refusal message, and `foco`
// names the control expected to hold focus.
struct CasoRecusa {
  const char* nome;
  Prepara prepara;
  Mensagem esperada;
  const char* foco;
  const char* pagina;         // PageControl1's page afterwards ("" not checked)
  const char* paginaInterna;  // the inner page control's page afterwards
};

void PrintTo(const CasoRecusa& caso, std::ostream* os) {
  *os << caso.nome;
}

class RecusaIntegracoesTest : public ValidacaoTest,
                              public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaIntegracoesTest, ShowsItsMessageOnItsPageAndStoresNothing) {
  const CasoRecusa& caso = GetParam();
  // A sector and a reason of the demo that cannot block labels.
  exec("UPDATE korva_pcp.setor_industria SET ATIVO = NULL WHERE CODIGO_SETOR = 60");
  const std::string antes = parametrosArmazenados();
  const Tentativa t = grava(1, caso.prepara);
  confereRecusa(t, caso.esperada, caso.foco);
  // Only the first character is tested: an empty `pagina` skips both page checks, so
  // `paginaInterna` is compared only when `pagina` is set, even when it is "".
  if (*caso.pagina) {
    EXPECT_EQ(t.paginaPrincipal, caso.pagina);
    EXPECT_EQ(t.paginaInterna, caso.paginaInterna);
  }
  // Only the stored parameters are compared, so a refusal must leave every parameter column as it
  // was.
  EXPECT_EQ(parametrosArmazenados(), antes);
}

// The pairs are copied into a vector because the array behind an `initializer_list` ends with the
// full-expression, while the returned lambda lives on inside the test parameter. The lambda
// ignores the editor and puts each column in order.
auto com(std::initializer_list<std::pair<const char*, Value>> colunas) {
  std::vector<std::pair<const char*, Value>> lista(colunas);
  return [lista](db::Dataset& r, EditorSimples&) {
    for (const auto& [coluna, valor] : lista) poe(r, coluna, valor);
  };
}

// Both pre-registration cases expect this one text, so any missing field there gives the same
// message.
const Mensagem kPreCadastro = Mensagem::erro(
    "Se Informações Comerciais Obrigatórias no Pré Cadastro de Cliente estiver "
    "marcado, todos os campos da aba integração pré cadastro devem ser "
    "preenchidos!! ");
// Shared by `HorarioInvertido` and the ordering case, which must show the hour check's message
// ahead of the later steps.
const Mensagem kHoraInicialMaior = Mensagem::erro(
    "Atenção! Hora inicial não pode ser maior que a hora final, por favor verifique.");
const Mensagem kAutoTextoLogisticaInexistente = Mensagem::aviso(
    "ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de Frete de Vendas "
    "não cadastrado.");
// The inner page every return-blocking refusal must leave selected.
const char* const kDevolucao = "tabRecProdutoDevEntradaFisica";

// All cases edit company 1, and the codes 999 are expected to be absent. Sector 50 is inactive,
// sector 60 lost its flag above, motive 6 is inactive and motive 4 is not a blocking type, as
// their expected messages show. A filial code of 0 counts as missing.
// `PassoDasChavesAntesDoPreCadastro` shows that the unknown category 99 is refused before the
// pre-registration step. The last case breaks the hour, auto-text and integration steps together
// and expects the hour message on the general page.
INSTANTIATE_TEST_SUITE_P(
    Passos, RecusaIntegracoesTest,
    ::testing::Values(
        CasoRecusa{"PreCadastroSemTamanho",
                   com({{"OBRIG_INF_ADIC_PRE_CADASTRO", 1}, {"ID_CLIENTE_TAMANHO", Value()}}),
                   kPreCadastro, "", "", ""},
        CasoRecusa{"PreCadastroSemTipoCliente",
                   com({{"OBRIG_INF_ADIC_PRE_CADASTRO", 1}, {"CODIGO_TIPO_CLIENTE", Value()}}),
                   kPreCadastro, "", "", ""},
        CasoRecusa{"FundeinfraSemFornecedor",
                   com({{"GERAR_CONTRIBUICAO_FUNDEINFRA", 1},
                        {"EMPRESA_LOCAL_FUNDEINFRA", 1},
                        {"ESPECIE_FUNDEINFRA", 6},
                        {"CONTA_CONTABIL_FUNDEINFRA", 210203},
                        {"FORNECEDOR_FUNDEINFRA", Value()}}),
                   Mensagem::aviso("Ao marcar \"Gerar Título Pagar Recolhimento Fundeinfra\", "
                                   "todos os campos para geração do Título a Pagar devem ser "
                                   "preenchidos!! "),
                   "", "", ""},
        CasoRecusa{"TipoCadastroInexistente", com({{"CODIGO_TIPO_CADASTRO", 999}}),
                   Mensagem::simples("Tipo Cadastro não encontrado!"), "DBEdittipocadastro", "",
                   ""},
        CasoRecusa{"HorarioSemInicial",
                   com({{"ATIVA_HORARIO_PEDIDOS", 1},
                        {"HORA_INICIAL", Value()},
                        {"HORA_FINAL", hora(18, 0)}}),
                   Mensagem::erro("Foi ativado a regra de horário para digitação de pedidos, e o "
                                  "Horário Inicial não foi configurado, por favor verifique!"),
                   "", "", ""},
        CasoRecusa{"HorarioSemFinal",
                   com({{"ATIVA_HORARIO_PEDIDOS", 1},
                        {"HORA_INICIAL", hora(8, 0)},
                        {"HORA_FINAL", Value()}}),
                   Mensagem::erro("Foi ativado a regra de horário para digitação de pedidos, e o "
                                  "Horário Final não foi configurado, por favor verifique!"),
                   "", "", ""},
        CasoRecusa{"HorarioInvertido",
                   com({{"ATIVA_HORARIO_PEDIDOS", 1},
                        {"HORA_INICIAL", hora(9, 0)},
                        {"HORA_FINAL", hora(8, 0)}}),
                   kHoraInicialMaior, "", "", ""},
        CasoRecusa{"HorarioIgual",
                   com({{"ATIVA_HORARIO_PEDIDOS", 1},
                        {"HORA_INICIAL", hora(8, 0)},
                        {"HORA_FINAL", hora(8, 0)}}),
                   Mensagem::erro("Horário Inicial e Horário Final não podem ser iguais. Por "
                                  "favor verifique!"),
                   "", "", ""},
        CasoRecusa{
            "LiberacaoPrecoSemAutoTexto",
            com({{"UTILIZA_NOTIFICACAO_LIB_PRECO", 1}, {"ID_AUTO_TEXTO_LIBERACAO_PRECO", Value()}}),
            Mensagem::erro("Atenção! Não foi informado o auto texto da notificação de "
                           "Agente de Vendas na Liberação de Preço Pedido, por favor "
                           "verifique!"),
            "", "", ""},
        CasoRecusa{
            "LiberacaoPrecoAutoTextoDeOutroProcesso",
            com({{"UTILIZA_NOTIFICACAO_LIB_PRECO", 1}, {"ID_AUTO_TEXTO_LIBERACAO_PRECO", 1}}),
            Mensagem::aviso("Auto Texto Liberação Preço Pedido não localizado. Por favor "
                            "verifique."),
            "", "", ""},
        CasoRecusa{"RecepcaoAutomaticaSemDestino",
                   com({{"REALIZA_RECEPCAO_AUTO", 1}, {"CODIGO_DESTINO", Value()}}),
                   Mensagem::aviso("O parâmetro \"Realiza retorno automático do estoque\" na aba "
                                   "Faturamento - Cancelamento Nota, está marcado. Informe o "
                                   "destino recepção!"),
                   "", "", ""},
        CasoRecusa{
            "ControleDataSemData",
            com({{"ATIVAR_CONTROLE_DT_FATURAMENTO", 1}, {"DATA_INICIO_CONTROLE_FAT", Value()}}),
            Mensagem::erro("Precisa ser informado data \"Validar Notas A Partir de\" no "
                           "botão Ativar Controle Data Faturamento, Verifique!"),
            "", "", ""},
        CasoRecusa{"AutoTextoLogisticaInexistente", com({{"ID_AUTO_TEXTO_LOGISTICA", 999}}),
                   kAutoTextoLogisticaInexistente, "edtAutoTextoEmail", "TabSheet6",
                   "tabFechamentoFreteVenda"},
        CasoRecusa{"AutoTextoLogisticaDeOutroTipo", com({{"ID_AUTO_TEXTO_LOGISTICA", 1}}),
                   Mensagem::aviso("ATENÇÃO! O Auto-Texto E-mail informado para o Fechamento de "
                                   "Frete de Vendas não é do Tipo Logística."),
                   "edtAutoTextoEmail", "TabSheet6", "tabFechamentoFreteVenda"},
        CasoRecusa{"BloqueioSemSetor",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"ID_SETOR_INDUSTRIA", Value()}}),
                   Mensagem::erro("Atenção! Não foi informado o Setor Responsável para a aba "
                                  "Recepção de Produtos- > Devolução Entrada Física."),
                   "Edit_CodigoSetor", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioSemMotivo",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"ID_MOTIVO_BLOQUEIO", Value()}}),
                   Mensagem::erro("Atenção! Não foi informado o Motivo Bloqueio para a aba "
                                  "Recepção de Produtos- > Devolução Entrada Física."),
                   "Edt_CodigoMotivoBloqueio", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioSetorInexistente",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"CODIGO_SETOR", 999}}),
                   Mensagem::aviso("Setor Responsável inválido ou não cadastrado."),
                   "Edit_CodigoSetor", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioSetorInativo",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"CODIGO_SETOR", 50}}),
                   Mensagem::aviso("Setor Responsável Manutenção (desativado) inativo no sistema."),
                   "Edit_CodigoSetor", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioSetorSemFlagAtivo",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"CODIGO_SETOR", 60}}),
                   Mensagem::aviso("Setor Responsável Inspeção Federal - SIF inativo no sistema."),
                   "Edit_CodigoSetor", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioMotivoInexistente",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"CODIGO_MOTIVO_BLOQUEIO", 999}}),
                   Mensagem::aviso("Motivo Bloqueio inválido ou não cadastrado."),
                   "Edt_CodigoMotivoBloqueio", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioMotivoInativo",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"CODIGO_MOTIVO_BLOQUEIO", 6}}),
                   Mensagem::aviso("Motivo Bloqueio Bloqueio sanitário antigo inativo no sistema."),
                   "Edt_CodigoMotivoBloqueio", "TabSheet15", kDevolucao},
        CasoRecusa{"BloqueioMotivoQueNaoBloqueia",
                   com({{"ATIVA_BLOQUEIO_DEVOLUCAO", 1}, {"CODIGO_MOTIVO_BLOQUEIO", 4}}),
                   Mensagem::aviso("Motivo Bloqueio Liberação da Qualidade não é do tipo de "
                                   "Bloqueio."),
                   "Edt_CodigoMotivoBloqueio", "TabSheet15", kDevolucao},
        CasoRecusa{
            "ContaFlexSemInicio",
            com({{"CONTA_CORRENTE_FLEX_UTILIZA", 1}, {"CONTA_CORRENTE_FLEX_INICIO", Value()}}),
            Mensagem::aviso("Atenção! É necessário informar a Data Início da Conta "
                            "Corrente Flex. Por favor verifique"),
            "", "", ""},
        CasoRecusa{"MultiCteSemFilial",
                   com({{"ATIVAR_INTEGRACAO_MULTI_CTE", 1},
                        {"CODIGO_FILIAL_INTEG_MULTI_CTE", 0},
                        {"ID_INTEGRACAO_API_MULTI_CTE", 6}}),
                   Mensagem::aviso("Atenção! É necessário informar o Código Filial da Integração "
                                   "Multi CTe. Por favor verifique"),
                   "", "", ""},
        CasoRecusa{"MultiCteSemApi",
                   com({{"ATIVAR_INTEGRACAO_MULTI_CTE", 1},
                        {"CODIGO_FILIAL_INTEG_MULTI_CTE", 101},
                        {"ID_INTEGRACAO_API_MULTI_CTE", Value()}}),
                   Mensagem::aviso("Atenção! É necessário informar a API da Integração Multi CTe. "
                                   "Por favor verifique"),
                   "", "", ""},
        CasoRecusa{"MultiCteApiInexistente",
                   com({{"ATIVAR_INTEGRACAO_MULTI_CTE", 1},
                        {"CODIGO_FILIAL_INTEG_MULTI_CTE", 101},
                        {"ID_INTEGRACAO_API_MULTI_CTE", 999}}),
                   Mensagem::aviso("API Integração Multi CTe não localizada. Por favor verifique."),
                   "", "", ""},
        // The first failing step wins, also across the groups of steps.
        CasoRecusa{
            "PassoDasChavesAntesDoPreCadastro",
            com({{"CATEGORIA_FRETE_SAIDA", 99},
                 {"OBRIG_INF_ADIC_PRE_CADASTRO", 1},
                 {"ID_CLIENTE_TAMANHO", Value()}}),
            Mensagem::caixa("Atenção", ui::MessageIcon::Warning, "Categoria não cadastrada!"),
            "DBEdit58", "", ""},
        CasoRecusa{"HorarioAntesDoAutoTextoEDoMultiCte",
                   com({{"ATIVA_HORARIO_PEDIDOS", 1},
                        {"HORA_INICIAL", hora(9, 0)},
                        {"HORA_FINAL", hora(8, 0)},
                        {"ID_AUTO_TEXTO_LOGISTICA", 999},
                        {"ATIVAR_INTEGRACAO_MULTI_CTE", 1},
                        {"ID_INTEGRACAO_API_MULTI_CTE", 999}}),
                   kHoraInicialMaior, "", "TabSheetGeral", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// A switch that is off clears the settings that depend on it.
struct CasoLimpeza {
  const char* nome;
  // The switch this case sets to 0 before saving.
  const char* chave;
  // Columns expected null after that save.
  std::vector<const char*> limpas;
};

void PrintTo(const CasoLimpeza& caso, std::ostream* os) {
  *os << caso.nome;
}

class LimpezaTest : public ValidacaoTest, public ::testing::WithParamInterface<CasoLimpeza> {};

TEST_P(LimpezaTest, ASwitchOffClearsItsSettings) {
  const CasoLimpeza& caso = GetParam();
  // These columns must be set in the demo beforehand; otherwise the null check after the save
  // would pass even if nothing were cleared.
  for (const char* coluna : caso.limpas) {
    EXPECT_FALSE(armazenado(coluna, 1).isNull()) << coluna << " is set in the demo";
  }
  // Only the switch changes, so any column that turns null was cleared by the save itself.
  confereGravou(grava(1, [&](db::Dataset& r, EditorSimples&) { poe(r, caso.chave, 0); }));
  for (const char* coluna : caso.limpas) EXPECT_TRUE(armazenado(coluna, 1).isNull()) << coluna;
}

INSTANTIATE_TEST_SUITE_P(
    Passos, LimpezaTest,
    ::testing::Values(
        CasoLimpeza{
            "LiberacaoPreco", "UTILIZA_NOTIFICACAO_LIB_PRECO", {"ID_AUTO_TEXTO_LIBERACAO_PRECO"}},
        CasoLimpeza{"ContaFlex", "CONTA_CORRENTE_FLEX_UTILIZA", {"CONTA_CORRENTE_FLEX_INICIO"}},
        CasoLimpeza{"MultiCte",
                    "ATIVAR_INTEGRACAO_MULTI_CTE",
                    {"CODIGO_FILIAL_INTEG_MULTI_CTE", "ID_INTEGRACAO_API_MULTI_CTE"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The registration type: typed codes become the type's key when the user has the right to the
// type; without it the save warns and goes on with the type it had. A blank code takes the
// type away, which needs the right to the type stored.
struct CasoTipoCadastro {
  const char* nome;
  // Passing `Value()` empties the code, which the save treats as taking the type away.
  Value codigo;            // typed into DBEdittipocadastro (Null: cleared)
  // Given as text because it is appended to the DELETE statement as is; nullptr keeps every right.
  const char* semDireito;  // the DEMO user loses the right to this type first
  // Expected `ID_TIPO_CADASTRO` afterwards: 10 when code 7 is applied, otherwise the stored type 1
  // or null.
  Value idGravado;
  bool avisa;
};

void PrintTo(const CasoTipoCadastro& caso, std::ostream* os) {
  *os << caso.nome;
}

class TipoCadastroTest : public ValidacaoTest,
                         public ::testing::WithParamInterface<CasoTipoCadastro> {};

TEST_P(TipoCadastroTest, AppliesATypeOnlyWithTheRightToIt) {
  const CasoTipoCadastro& caso = GetParam();
  // A type whose key is not its code; the demo record of company 1 has type 1.
  exec(
      "INSERT INTO korva_fin.tipo_cadastro (ID_TIPO_CADASTRO, CODIGO, DESCRICAO)"
      " VALUES (10, 7, 'Tipo de teste')");
  // The DEMO user gets the right to the new type; `semDireito` may remove it again below.
  exec(
      "INSERT INTO korva_fin.tipo_cadastro_usuario (ID_TIPO_CADASTRO, USUARIO) VALUES (10, "
      "'DEMO')");
  if (caso.semDireito) {
    exec(std::string("DELETE FROM korva_fin.tipo_cadastro_usuario WHERE USUARIO = 'DEMO'"
                     " AND ID_TIPO_CADASTRO = ") +
         caso.semDireito);
  }
  const Tentativa t = grava(1, [&](db::Dataset& r, EditorSimples&) {
    poe(r, "CODIGO_TIPO_CADASTRO", caso.codigo);
    // A second change, checked at the end, proves the record is saved even when the type change is
    // refused with a warning.
    poe(r, "PERCENTUAL_LIMITE_TROCA", 4);
  });
  // Expected in every case: a missing right only warns and never stops the save.
  EXPECT_TRUE(t.gravou);
  if (caso.avisa) {
    ASSERT_EQ(t.mensagens.size(), 1u);
    EXPECT_EQ(t.mensagens[0].text, "Você não possui Permissão para Alterar o Tipo Cadastro!");
    EXPECT_EQ(t.mensagens[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(t.mensagens[0].kind, ui::MessageKind::Dialog);
  } else {
    EXPECT_TRUE(t.mensagens.empty());
  }
  EXPECT_EQ(armazenado("ID_TIPO_CADASTRO", 1), caso.idGravado);
  // The rest of the record is saved either way.
  EXPECT_EQ(armazenado("PERCENTUAL_LIMITE_TROCA", 1), Value(4));
}

// `ComDireito`: code 7 stores key 10. `SemDireito`: with the right to 10 removed, the save warns
// and keeps 1. `OMesmoSemDireito`: retyping the current code 1 needs no right, so nothing is
// shown. `LimpaComDireito`: a blank code stores null. `LimpaSemDireitoAoGravado`: clearing without
// the right to stored type 1 warns and keeps 1.
INSTANTIATE_TEST_SUITE_P(
    Passos, TipoCadastroTest,
    ::testing::Values(CasoTipoCadastro{"ComDireito", 7, nullptr, 10, false},
                      CasoTipoCadastro{"SemDireito", 7, "10", 1, true},
                      CasoTipoCadastro{"OMesmoSemDireito", 1, "1", 1, false},
                      CasoTipoCadastro{"LimpaComDireito", Value(), nullptr, Value(), false},
                      CasoTipoCadastro{"LimpaSemDireitoAoGravado", Value(), "1", 1, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The start of the invoice-date control may not lie after the workstation's date.
class ControleDataFaturamentoTest : public ValidacaoTest,
                                    public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ControleDataFaturamentoTest, ComparesWithTheWorkstationsDate) {
  const auto [dias, aceita] = GetParam();
  const DateTime agora = encodeDateTime({.year = 2026, .month = 3, .day = 10, .hour = 15});
  // A fixed clock makes the save's idea of "today" the same on every run.
  ui::Application::instance().installClock(std::make_shared<ui::FixedClock>(agora));
  // Midnight of the day, as a date edit gives it.
  const DateTime data(std::floor(agora.days) + dias);
  const Tentativa t = grava(1, [&](db::Dataset& r, EditorSimples&) {
    poe(r, "ATIVAR_CONTROLE_DT_FATURAMENTO", 1);
    poe(r, "DATA_INICIO_CONTROLE_FAT", data);
  });
  if (aceita) {
    confereGravou(t);
    // The stored date must equal the typed midnight exactly, so the save keeps the value without
    // adding a time.
    EXPECT_EQ(armazenado("DATA_INICIO_CONTROLE_FAT", 1).asDateTime(), data);
  } else {
    confereRecusa(t, Mensagem::erro("A Data informada para o Controle de Data de Faturamento é "
                                    "inválida, porque é maior que a data atual!"));
  }
}

INSTANTIATE_TEST_SUITE_P(Passos, ControleDataFaturamentoTest,
                         ::testing::Values(std::pair{-1, true}, std::pair{0, true},
                                           std::pair{1, false}),
                         [](const auto& info) {
                           // Names each case by the sign of its offset: yesterday, today or
                           // tomorrow.
                           return info.param.first < 0    ? std::string("Ontem")
                                  : info.param.first == 0 ? std::string("Hoje")
                                                          : std::string("Amanha");
                         });

// The note of the return blocking is read as the list keeps it, stored or being typed.
TEST_F(ValidacaoTest, TheReturnBlockingNoteIsRequired) {
  // Three spaces rather than an empty string, so the refusal shows that a note of blanks counts as
  // missing.
  exec("UPDATE korva_ven.parametros SET OBSERVACAO = '   ' WHERE CODIGO_EMPRESA = 1");
  const std::string antes = parametrosArmazenados();
  const Tentativa t =
      grava(1, [](db::Dataset& r, EditorSimples&) { poe(r, "ATIVA_BLOQUEIO_DEVOLUCAO", 1); });
  confereRecusa(t,
                Mensagem::erro("Atenção! Não foi informado a Observação do Bloqueio Automático de "
                               "Etiquetas Recepcionadas por Devolução para a aba Recepção de "
                               "Produtos- > Devolução Entrada Física."),
                "Memo_ObservacaoBloqueioEtiquetas");
  EXPECT_EQ(t.paginaPrincipal, "TabSheet15");
  EXPECT_EQ(t.paginaInterna, kDevolucao);
  EXPECT_EQ(parametrosArmazenados(), antes);

  // The second save types the note into the list's own note dataset, opening it if it is closed,
  // and shows that a typed note satisfies the check.
  const Tentativa comNota = grava(1, [this](db::Dataset& r, EditorSimples&) {
    poe(r, "ATIVA_BLOQUEIO_DEVOLUCAO", 1);
    ObservacaoBloqueioDevolucao& nota = *lista->Q_ObservacaoBloqueioDevolucao;
    if (!nota.active()) nota.open();
    nota.edit();
    nota.fieldByName("OBSERVACAO").setValue(Value("Bloqueio para análise"));
  });
  confereGravou(comNota);
  // The typed note reaches the stored record.
  EXPECT_EQ(armazenado("OBSERVACAO", 1), Value("Bloqueio para análise"));
}

}  // namespace
}  // namespace korva::parameters::testing
