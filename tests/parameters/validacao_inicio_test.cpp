// The save's early checks and defaults, and the Safe Trace integration: refusals (text, box,
// nothing written), what passes, and the values the save writes into the row.

#include <string>
#include <string_view>
#include <vector>

#include "tests/parameters/validacao_test_support.h"

namespace korva::parameters::testing {
namespace {

using ui::MessageIcon;

// Each text is compared character for character with the message the save shows, so any change to
// spacing, accents, quotes or a trailing space in it makes the matching refusal cases fail.
constexpr const char* kDiasRomaneio =
    "Verifique! a Quantidade de Dias para Limitar a Data do Romaneio deve ser maior que 0";
constexpr const char* kSerieEntrada =
    "Série de NF-e Entrada Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, "
    "verifique!";
constexpr const char* kSerieSaida =
    "Série de NF-e Saída Produtor Rural fora do intervalo permitido (920 a 969)! Por favor, "
    "verifique!";
constexpr const char* kDesbloqueado =
    "Por Favor preencha o campo \" Desbloqueado a mais de \" na aba Bloqueio / Desbloqueio "
    "Cliente";
constexpr const char* kUltimaCompra =
    "Por Favor preencha o campo \" Ultima Compra Realizada a mais de \" na aba Bloqueio / "
    "Desbloqueio Cliente";
constexpr const char* kTipoBaixa =
    "É necessário informar o \"Tipo Baixa\", aba Faturamento / Cancelamento Nota. Verifique!";
constexpr const char* kInstrucao =
    "É necessário informar a \"Instrução\", aba Faturamento / Cancelamento Nota. Verifique!";
// The embedded "\r\n" and the trailing space are part of the expected text, so the comparison on
// the message fails if either is dropped.
constexpr const char* kMarcadores =
    "Atenção: Verifique nos Dados Adicionais DANFE, o trecho de observação para consumidor "
    "final.\r\nA variável <inicio_trecho_consumidor_final> deve estar posicionada ANTES da "
    "variável <final_trecho_consumidor_final> ";
// This one text is expected for every missing integration setting and also for a client count of
// zero, so those cases differ only in their input, never in the message.
constexpr const char* kSafeTrace =
    "Atenção! O parâmetro Realiza Integração Safe Trace está marcado, portando é necessário "
    "preencher todos os campos referênte a Integração e adicionar os clientes que ativos na "
    "integração. ";

using Colunas = std::vector<std::pair<const char*, Value>>;

// The Safe Trace integration switched on with every setting filled.
Colunas safeTraceCompleto() {
  // The switch must stay the first pair: the off-switch test reads `front()` to learn whether a
  // case has the integration on, and `mais` keeps this order. The id is nonzero because a zero id
  // is refused as missing (see `safe_trace_sem_auto_texto`).
  return {{"INTEGRA_SAFE_TRACE", Value(1)},
          {"HOST_SAFE_TRACE", Value("st.exemplo.com.br")},
          {"URL_SAFE_TRACE", Value("/api/notas")},
          {"USUARIO_SAFE_TRACE", Value("integra")},
          {"SENHA_SAFE_TRACE", Value("segredo")},
          {"DESTINATARIO_SAFE_TRACE", Value("ti@exemplo.com.br")},
          {"ID_AUTO_TEXTO_SAFE_TRACE", Value(12)}};
}
// `base` with the columns of `troca` given other values.
Colunas mais(Colunas base, const Colunas& troca) {
  // For each pair in `troca`, every entry of `base` with the same column name takes the new value.
  // Names are compared as text, not as pointers, because equal literals need not share an address.
  // A column absent from `base` is ignored, not appended. For example, `mais(safeTraceCompleto(),
  // {{"HOST_SAFE_TRACE", Value("")}})` still has seven pairs, with only the host emptied.
  for (const auto& [coluna, valor] : troca) {
    for (auto& item : base) {
      if (std::string_view(item.first) == coluna) item.second = valor;
    }
  }
  // `base` was taken by value, so the list the caller passed stays unchanged.
  return base;
}

// An aggregate, so the positional initializers in the instantiations fill `nome`, `colunas`,
// `danfe`, `clientesSafeTrace`, `texto` and `icone` in that order; trailing members left out keep
// their defaults.
struct Caso {
  const char* nome;
  Colunas colunas;
  // An empty text holds neither consumer-final marker, so the marker check has nothing to refuse.
  std::string danfe = {};  // the memo's text
  // One active client is enough for the integration's client check, so only a case that sets 0
  // here is refused for lacking clients.
  int clientesSafeTrace = 1;
  const char* texto = nullptr;  // the refusal; nullptr: the save passes
  // Only the marker and integration refusals override this with `Warning`.
  MessageIcon icone = MessageIcon::Error;
};

// GoogleTest calls this to print a parameter in failure output, so a failing case shows its name
// instead of the struct's raw bytes.
void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class PassosIniciaisTest : public PlanoTest, public ::testing::WithParamInterface<Caso> {};

// Company 3's record, changed as the case says: a refusal shows its one message, keeps the
// row in edit state with the user's values, and writes nothing anywhere; a passing save stores
// the values.
TEST_P(PassosIniciaisTest, RefusesWithItsMessageAndWritesNothingOrStores) {
  const Caso& caso = GetParam();
  // Clients 3 and 7 are marked active before the snapshot, so a refusal that reset them would
  // change the database and fail the final comparison.
  exec("UPDATE korva_fin.cliente SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE IN (3, 7)");
  // Taken after the setup update, so only writes made by the save attempt can make `banco()`
  // differ at the end.
  const std::string antes = banco();
  // Company 3's record is edited by the first callback; the second checks that each column the
  // case put still holds that value in the row.
  const auto g = grava(
      3,
      [&](db::Dataset& r) {
        // The memo text and the client count are not row columns; they live on the editor, where
        // the marker check and the integration's client check read them.
        editor->mmDados->setText(caso.danfe);
        editor->clientesSafeTrace = caso.clientesSafeTrace;
        for (const auto& [coluna, valor] : caso.colunas) poe(r, coluna, valor);
      },
      [&](db::Dataset& r) {
        for (const auto& [coluna, valor] : caso.colunas) {
          EXPECT_EQ(r.fieldByName(coluna).value(), valor) << coluna;
        }
      });
  // A null `texto` marks a passing case, so every `Aceitas` case ends here.
  if (!caso.texto) {
    EXPECT_TRUE(g.gravou);
    EXPECT_TRUE(avisos().empty()) << avisos().front();
    for (const auto& [coluna, valor] : caso.colunas) {
      // An empty or null input may be stored as a default or cleared, so it is not compared. For
      // example, `series_vazias` checks nothing. Values are compared as text, so a typed
      // `Value(1)` matches a stored 1 whatever its type.
      if (valor.isNull() || valor.asText().empty()) continue;  // cleared or defaulted
      EXPECT_EQ(armazenado(coluna, 3).asText(), valor.asText()) << coluna;
    }
    return;
  }
  // A refusal leaves the dataset in `Edit`, so the user's values stay on screen for correction.
  EXPECT_FALSE(g.gravou);
  EXPECT_EQ(g.estado, db::DatasetState::Edit);
  // ASSERT stops the case when the count is wrong, so the `[0]` reads below always have an
  // element.
  ASSERT_EQ(driver->messages().size(), 1u);
  EXPECT_EQ(driver->messages()[0].text, caso.texto);
  EXPECT_EQ(driver->messages()[0].kind, ui::MessageKind::Dialog);
  EXPECT_EQ(driver->messages()[0].icon, caso.icone);
  // Comparing the whole database, not only the parameters row, also proves that the client flags
  // set above were not touched.
  EXPECT_EQ(banco(), antes);
}

// Each case changes only the columns it names; the rest of company 3's row must pass every other
// check, so the message shown comes from the case's own step. Series 919 and 970 lie just outside
// 920–969, and "9A" is refused as not a number. With the limit on, a null day count is refused
// like 0. With both inactivity fields empty, the "desbloqueado" message comes first. An empty host
// counts as missing just as a null does. `romaneio_antes_da_baixa` and `serie_antes_do_marcador`
// each break two steps and expect the earlier step's message.
INSTANTIATE_TEST_SUITE_P(
    Recusas, PassosIniciaisTest,
    ::testing::Values(
        Caso{"romaneio_zero",
             {{"LIMITA_DATA_ROMANEIO", Value(1)}, {"DIAS_DATA_ROMANEIO", Value(0)}},
             "",
             1,
             kDiasRomaneio},
        Caso{"romaneio_negativo",
             {{"LIMITA_DATA_ROMANEIO", Value(1)}, {"DIAS_DATA_ROMANEIO", Value(-1)}},
             "",
             1,
             kDiasRomaneio},
        Caso{"romaneio_vazio",
             {{"LIMITA_DATA_ROMANEIO", Value(1)}, {"DIAS_DATA_ROMANEIO", Value()}},
             "",
             1,
             kDiasRomaneio},
        Caso{"serie_entrada_919",
             {{"SERIE_NFE_ENT_PRODUTOR_RURAL", Value("919")}},
             "",
             1,
             kSerieEntrada},
        Caso{"serie_entrada_970",
             {{"SERIE_NFE_ENT_PRODUTOR_RURAL", Value("970")}},
             "",
             1,
             kSerieEntrada},
        Caso{"serie_entrada_nao_numero",
             {{"SERIE_NFE_ENT_PRODUTOR_RURAL", Value("9A")}},
             "",
             1,
             kSerieEntrada},
        Caso{"serie_saida_919",
             {{"SERIE_NFE_SAI_PRODUTOR_RURAL", Value("919")}},
             "",
             1,
             kSerieSaida},
        Caso{"inatividade_sem_desbloqueado",
             {{"PROCESSA_BLOQUEIO_INATIVIDADE", Value(1)},
              {"QUANTIDADE_DIAS_DESBLOQUEADO", Value()},
              {"ULTIMA_COMPRA_REALIZADA", Value()}},
             "",
             1,
             kDesbloqueado},
        Caso{"inatividade_sem_ultima_compra",
             {{"PROCESSA_BLOQUEIO_INATIVIDADE", Value(1)},
              {"QUANTIDADE_DIAS_DESBLOQUEADO", Value(30)},
              {"ULTIMA_COMPRA_REALIZADA", Value()}},
             "",
             1,
             kUltimaCompra},
        Caso{"sem_tipo_baixa", {{"CODIGO_BAIXA_CANCELAMENTO_NOTA", Value()}}, "", 1, kTipoBaixa},
        Caso{"sem_instrucao", {{"CODIGO_INSTRUCAO_CANCELAMENTO", Value()}}, "", 1, kInstrucao},
        Caso{"marcador_inicial_sem_final",
             {},
             "Obs <inicio_trecho_consumidor_final> fim",
             1,
             kMarcadores,
             MessageIcon::Warning},
        // The first failing step wins.
        Caso{"romaneio_antes_da_baixa",
             {{"CODIGO_BAIXA_CANCELAMENTO_NOTA", Value()},
              {"LIMITA_DATA_ROMANEIO", Value(1)},
              {"DIAS_DATA_ROMANEIO", Value(0)}},
             "",
             1,
             kDiasRomaneio},
        Caso{"serie_antes_do_marcador",
             {{"SERIE_NFE_SAI_PRODUTOR_RURAL", Value("1")}},
             "<inicio_trecho_consumidor_final>",
             1,
             kSerieSaida},
        Caso{"safe_trace_sem_clientes", safeTraceCompleto(), "", 0, kSafeTrace,
             MessageIcon::Warning},
        Caso{"safe_trace_sem_host", mais(safeTraceCompleto(), {{"HOST_SAFE_TRACE", Value("")}}), "",
             1, kSafeTrace, MessageIcon::Warning},
        Caso{"safe_trace_sem_url", mais(safeTraceCompleto(), {{"URL_SAFE_TRACE", Value()}}), "", 1,
             kSafeTrace, MessageIcon::Warning},
        Caso{"safe_trace_sem_usuario", mais(safeTraceCompleto(), {{"USUARIO_SAFE_TRACE", Value()}}),
             "", 1, kSafeTrace, MessageIcon::Warning},
        Caso{"safe_trace_sem_senha", mais(safeTraceCompleto(), {{"SENHA_SAFE_TRACE", Value()}}), "",
             1, kSafeTrace, MessageIcon::Warning},
        Caso{"safe_trace_sem_destinatario",
             mais(safeTraceCompleto(), {{"DESTINATARIO_SAFE_TRACE", Value()}}), "", 1, kSafeTrace,
             MessageIcon::Warning},
        Caso{"safe_trace_sem_auto_texto",
             mais(safeTraceCompleto(), {{"ID_AUTO_TEXTO_SAFE_TRACE", Value(0)}}), "", 1, kSafeTrace,
             MessageIcon::Warning}),
    [](const auto& info) { return std::string(info.param.nome); });

// These cases omit `texto`, so each expects a save. Series 920 and 969 pass at the very bounds.
// Zero days pass when the limit is off. A null and an empty series both pass. A lone end marker
// passes, while a lone start marker is refused above.
INSTANTIATE_TEST_SUITE_P(
    Aceitas, PassosIniciaisTest,
    ::testing::Values(
        Caso{"romaneio_um", {{"LIMITA_DATA_ROMANEIO", Value(1)}, {"DIAS_DATA_ROMANEIO", Value(1)}}},
        Caso{"romaneio_desligado",
             {{"LIMITA_DATA_ROMANEIO", Value(0)}, {"DIAS_DATA_ROMANEIO", Value(0)}}},
        Caso{"series_nos_limites",
             {{"SERIE_NFE_ENT_PRODUTOR_RURAL", Value("920")},
              {"SERIE_NFE_SAI_PRODUTOR_RURAL", Value("969")}}},
        Caso{"series_vazias",
             {{"SERIE_NFE_ENT_PRODUTOR_RURAL", Value()},
              {"SERIE_NFE_SAI_PRODUTOR_RURAL", Value("")}}},
        Caso{"inatividade_completa",
             {{"PROCESSA_BLOQUEIO_INATIVIDADE", Value(1)},
              {"QUANTIDADE_DIAS_DESBLOQUEADO", Value(30)},
              {"ULTIMA_COMPRA_REALIZADA", Value(90)}}},
        Caso{"sem_marcadores", {}, "Texto livre"},
        Caso{"so_marcador_final", {}, "Obs <final_trecho_consumidor_final>"},
        Caso{"marcadores_em_ordem",
             {},
             "<inicio_trecho_consumidor_final> Consumidor <final_trecho_consumidor_final>"},
        Caso{"safe_trace_completo", safeTraceCompleto()}),
    [](const auto& info) { return std::string(info.param.nome); });

// Values the save writes into the row: defaults for empty columns and the obligations that
// follow a switched-off use.
TEST_F(PlanoTest, DefaultsAndFollowingSwitchesAreStored) {
  // `colunas` is what each case types and `armazenadas` is what must be read back afterwards.
  // Empty hours are stored as 0. With automatic blocking on, a null or empty routine gets the
  // default routine name, while a typed one is kept with its own letter case. With blocking off, a
  // null routine stays null. An obligation column is forced to 0 when its matching use column is 0
  // or null, and kept when the use is 1.
  const struct {
    const char* nome;
    Colunas colunas;
    Colunas armazenadas;
  } casos[] = {
      {"horas_vazias",
       {{"HR_EXECUCAO_MAIOR_ACUMULO", Value()}, {"HORA_BLOQUEIO_INATIVIDADE", Value()}},
       {{"HR_EXECUCAO_MAIOR_ACUMULO", Value(0)}, {"HORA_BLOQUEIO_INATIVIDADE", Value(0)}}},
      {"rotina_padrao",
       {{"PROCESSA_BLOQUEIO_AUTOMATICO", Value(1)},
        {"HORA_BLOQUEIO_INADIMPLENCIA", Value(0.25)},
        {"ROTINA_BLOQUEIO_INADIMPLENCIA", Value()}},
       {{"ROTINA_BLOQUEIO_INADIMPLENCIA", Value("KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA")}}},
      {"rotina_texto_vazio",
       {{"PROCESSA_BLOQUEIO_AUTOMATICO", Value(1)},
        {"HORA_BLOQUEIO_INADIMPLENCIA", Value(0.25)},
        {"ROTINA_BLOQUEIO_INADIMPLENCIA", Value("")}},
       {{"ROTINA_BLOQUEIO_INADIMPLENCIA", Value("KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA")}}},
      {"rotina_propria",
       {{"PROCESSA_BLOQUEIO_AUTOMATICO", Value(1)},
        {"HORA_BLOQUEIO_INADIMPLENCIA", Value(0.25)},
        {"ROTINA_BLOQUEIO_INADIMPLENCIA", Value("korva_fin.pkg_cliente.bloqueio_inadimplencia")}},
       {{"ROTINA_BLOQUEIO_INADIMPLENCIA", Value("korva_fin.pkg_cliente.bloqueio_inadimplencia")}}},
      {"rotina_desligada",
       {{"PROCESSA_BLOQUEIO_AUTOMATICO", Value(0)}, {"ROTINA_BLOQUEIO_INADIMPLENCIA", Value()}},
       {{"ROTINA_BLOQUEIO_INADIMPLENCIA", Value()}}},
      {"linha_produto_web",
       {{"VALIDA_LINHA_PROD_PEDIDO_WEB", Value()}},
       {{"VALIDA_LINHA_PROD_PEDIDO_WEB", Value(0)}}},
      {"lote_sem_uso",
       {{"UTILIZA_NUMERO_LOTE_RECEPCAO", Value(0)}, {"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(1)}},
       {{"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(0)}}},
      {"lote_uso_vazio",
       {{"UTILIZA_NUMERO_LOTE_RECEPCAO", Value()}, {"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(1)}},
       {{"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(0)}}},
      {"lote_em_uso",
       {{"UTILIZA_NUMERO_LOTE_RECEPCAO", Value(1)}, {"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(1)}},
       {{"OBRIGA_NUMERO_LOTE_RECEPCAO", Value(1)}}},
      {"validade_sem_uso",
       {{"UTILIZA_DATA_VALIDADE_RECEPCAO", Value(0)}, {"OBRIGA_DATA_VALIDADE_RECEPCAO", Value(1)}},
       {{"OBRIGA_DATA_VALIDADE_RECEPCAO", Value(0)}}},
      {"validade_em_uso",
       {{"UTILIZA_DATA_VALIDADE_RECEPCAO", Value(1)}, {"OBRIGA_DATA_VALIDADE_RECEPCAO", Value(1)}},
       {{"OBRIGA_DATA_VALIDADE_RECEPCAO", Value(1)}}},
  };
  // All cases save the same company 3 row in turn, so each save starts from what the previous case
  // stored; each case therefore sets every column its rule depends on.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto g = grava(3, [&](db::Dataset& r) {
      for (const auto& [coluna, valor] : caso.colunas) poe(r, coluna, valor);
    });
    // A failed save would make the following checks meaningless, so the test stops; the last
    // message text is printed to show why the save was refused.
    ASSERT_TRUE(g.gravou) << (driver->messages().empty() ? "" : driver->messages().back().text);
    for (const auto& [coluna, valor] : caso.armazenadas) {
      // Whole values are compared here, not their text, so a default must come back as the exact
      // value listed.
      EXPECT_EQ(armazenado(coluna, 3), valor) << coluna;
    }
  }
  // Checked once after all saves, so no case may raise a warning.
  EXPECT_TRUE(avisos().empty());
}

// A new record gets the same defaults.
TEST_F(PlanoTest, ANewRecordGetsTheDefaults) {
  // Code 0 starts a new record; the checks below read the new row back under company 5.
  const auto g = grava(0, [&](db::Dataset& r) {
    poe(r, "HR_EXECUCAO_MAIOR_ACUMULO", Value());
    poe(r, "VALIDA_LINHA_PROD_PEDIDO_WEB", Value());
    poe(r, "UTILIZA_NUMERO_LOTE_RECEPCAO", Value(0));
    poe(r, "OBRIGA_NUMERO_LOTE_RECEPCAO", Value(1));
  });
  ASSERT_TRUE(g.gravou);
  EXPECT_EQ(armazenado("HR_EXECUCAO_MAIOR_ACUMULO", 5), Value(0));
  EXPECT_EQ(armazenado("VALIDA_LINHA_PROD_PEDIDO_WEB", 5), Value(0));
  EXPECT_EQ(armazenado("OBRIGA_NUMERO_LOTE_RECEPCAO", 5), Value(0));
}

// With the integration off, the save clears its settings and takes the clients out of it,
// unless another company still runs it; with it on, the clients stay.
TEST_F(PlanoTest, SafeTraceOffClearsTheSettingsAndResetsTheClientsUnlessAnotherCompanyUsesIt) {
  // Counts active clients across every company, so the expected numbers include clients 3 and 7
  // whichever company they belong to.
  const std::string ativos = "SELECT COUNT(*) FROM korva_fin.cliente WHERE ATIVO_SAFE_TRACE = 1";
  const struct {
    const char* nome;
    int outraEmpresa;  // INTEGRA_SAFE_TRACE of company 4
    Colunas colunas;
    // With only clients 3 and 7 active at the start, 0 means the save reset them and 2 means it
    // left them.
    int ativosDepois;
  } casos[] = {
      {"desligada", 0, mais(safeTraceCompleto(), {{"INTEGRA_SAFE_TRACE", Value(0)}}), 0},
      {"outra_empresa_usa", 1, mais(safeTraceCompleto(), {{"INTEGRA_SAFE_TRACE", Value(0)}}), 2},
      {"ligada", 0, safeTraceCompleto(), 2},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case restarts from exactly two active clients, so its count never depends on what the
    // previous case changed.
    exec(
        "UPDATE korva_fin.cliente SET ATIVO_SAFE_TRACE = CASE WHEN CODIGO_CLIENTE IN (3, 7) "
        "THEN 1 ELSE 0 END");
    // Company 4's switch decides whether turning the integration off in company 3 may reset the
    // clients.
    exec("UPDATE korva_ven.parametros SET INTEGRA_SAFE_TRACE = " +
         std::to_string(caso.outraEmpresa) + " WHERE CODIGO_EMPRESA = 4");
    const auto g = grava(3, [&](db::Dataset& r) {
      // Two clients keep the `ligada` case past the client check, which refuses a count of zero.
      editor->clientesSafeTrace = 2;
      for (const auto& [coluna, valor] : caso.colunas) poe(r, coluna, valor);
    });
    ASSERT_TRUE(g.gravou);
    EXPECT_EQ(scalar(ativos), Value(caso.ativosDepois));
    // This relies on the switch being the first pair, which `safeTraceCompleto` and `mais` keep.
    const bool ligada = caso.colunas.front().second == Value(1);
    for (const char* coluna :
         {"HOST_SAFE_TRACE", "URL_SAFE_TRACE", "USUARIO_SAFE_TRACE", "SENHA_SAFE_TRACE",
          "DESTINATARIO_SAFE_TRACE", "ID_AUTO_TEXTO_SAFE_TRACE"}) {
      // The settings are cleared whenever the switch is off, even in `outra_empresa_usa`; company
      // 4's use only spares the clients.
      EXPECT_EQ(armazenado(coluna, 3).isNull(), !ligada) << coluna;
    }
  }
  // The other company's row was not touched by these saves.
  EXPECT_EQ(armazenado("INTEGRA_SAFE_TRACE", 4), Value(0));
  // Checked after all three saves: neither clearing the settings nor resetting the clients may
  // leave a message in the driver.
  EXPECT_TRUE(driver->messages().empty());
}

}  // namespace
}  // namespace korva::parameters::testing
