// Each check of the save validation is a step of its own: "Verificar" lists every fault of a
// subject (not only the first of what used to run as one group), while the save still stops at
// the first; the jobs a save decides are recorded in its plan by the save alone.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "parameters/plano_gravacao.h"
#include "platform/db/transaction.h"
#include "tests/parameters/validacao_fixture.h"

namespace korva::parameters::testing {
namespace {

const ParametrosVendaEditor::ContaAberta kContaSemCentroCusto{0, 0, 0};

struct CasoPassos {
  const char* nome;
  Prepara prepara;
  std::vector<std::string> mensagens;  // every fault "Verificar" lists, in the save's order
};

void PrintTo(const CasoPassos& caso, std::ostream* os) {
  *os << caso.nome;
}

class PassosSeparadosTest : public ValidacaoTest,
                            public ::testing::WithParamInterface<CasoPassos> {};

TEST_P(PassosSeparadosTest, VerificarListsEveryFaultAndTheSaveStopsAtTheFirst) {
  const CasoPassos& caso = GetParam();
  const std::string antes = parametrosArmazenados();
  std::vector<FalhaVerificacao> falhas;
  const Tentativa t = grava(1, [&](db::Dataset& r, EditorSimples& e) {
    caso.prepara(r, e);
    falhas = lista->VerificaRegistro(r);
  });

  std::vector<std::string> listadas;
  for (const FalhaVerificacao& f : falhas) listadas.push_back(f.mensagem);
  EXPECT_EQ(listadas, caso.mensagens);
  // One step, one fault: the steps named are all different.
  for (std::size_t i = 0; i < falhas.size(); ++i) {
    for (std::size_t j = i + 1; j < falhas.size(); ++j) {
      EXPECT_NE(falhas[i].passo, falhas[j].passo) << falhas[i].mensagem;
    }
  }

  ASSERT_FALSE(caso.mensagens.empty());
  EXPECT_FALSE(t.gravou);
  ASSERT_EQ(t.mensagens.size(), 1u);
  EXPECT_EQ(t.mensagens.front().text, caso.mensagens.front());
  EXPECT_EQ(parametrosArmazenados(), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Grupos, PassosSeparadosTest,
    ::testing::Values(
        CasoPassos{"ChavesEContas",
                   [](db::Dataset& r, EditorSimples& e) {
                     e.contaIcms = kContaSemCentroCusto;
                     poe(r, "CODIGO_BAIXA_DEVOLUCAO", Value());
                     poe(r, "CATEGORIA_FRETE_VENDA", 9);
                     poe(r, "EMPENHO_FRETE", 7);
                   },
                   {"Se utiliza Abatimento de Título na Devolução, é necessário informar o Tipo "
                    "de Baixa!",
                    "Categoria de Entrada de venda não está ativa! ",
                    "Conta Contábil Frete inválida ou não visível no Módulo Financeiro! É "
                    "necessário configurá-la no cadastro de Plano de Contas! "}},
        CasoPassos{"Cadastros",
                   [](db::Dataset& r, EditorSimples&) {
                     poe(r, "UTILIZA_REMESSA_ARMAZENAGEM", 1);
                     poe(r, "TIPO_MOV_ARMAZENAGEM", Value());
                     poe(r, "GERA_ESTOQUE_IMPORTACAO_NOTA", 1);
                     poe(r, "ALMOXARIFADO_ESTOQUE_NOTA", Value());
                     poe(r, "TIPO_MOVIMENTACAO_IMPORTACAO", Value());
                     poe(r, "IMPRIME_CANHOTO_PENDENTE_FAT", 1);
                     poe(r, "CANHOTO_PENDENTE_DIAS", -1);
                   },
                   {"A opção Utiliza Remessa Armazenagem está preenchida! Informe o campo Tipo "
                    "Mov. Estoque corretamente ! ",
                    "É necessário informar o Almoxarifado corretamente na \"Aba Importação Nota "
                    "Saída\" ! ",
                    "É necessário informar o Tipo de Movimentação corretamente na \"Aba "
                    "Importação Nota Saída\" ! ",
                    "ATENÇÃO! A Quantidade de dias Pendentes deverá ser maior ou igual a zero. "
                    "Por favor verifique."}},
        CasoPassos{"Integracoes",
                   [](db::Dataset& r, EditorSimples&) {
                     poe(r, "ATIVA_HORARIO_PEDIDOS", 1);
                     poe(r, "HORA_INICIAL", Value());
                     poe(r, "HORA_FINAL", Value());
                     poe(r, "REALIZA_RECEPCAO_AUTO", 1);
                     poe(r, "CODIGO_DESTINO", Value());
                     poe(r, "ATIVAR_INTEGRACAO_MULTI_CTE", 1);
                     poe(r, "CODIGO_FILIAL_INTEG_MULTI_CTE", Value());
                     poe(r, "ID_INTEGRACAO_API_MULTI_CTE", Value());
                   },
                   // Two missing hours are not also reported as equal hours.
                   {"Foi ativado a regra de horário para digitação de pedidos, e o Horário "
                    "Inicial não foi configurado, por favor verifique!",
                    "Foi ativado a regra de horário para digitação de pedidos, e o Horário Final "
                    "não foi configurado, por favor verifique!",
                    "O parâmetro \"Realiza retorno automático do estoque\" na aba Faturamento - "
                    "Cancelamento Nota, está marcado. Informe o destino recepção!",
                    "Atenção! É necessário informar o Código Filial da Integração Multi CTe. Por "
                    "favor verifique",
                    "Atenção! É necessário informar a API da Integração Multi CTe. Por favor "
                    "verifique"}},
        // An empty hour is midnight but for the order cancellation; an hour past 23:59 is
        // refused for every process.
        CasoPassos{"Jobs",
                   [](db::Dataset& r, EditorSimples&) {
                     poe(r, "CANCELAR_AUT_PEDIDOS", 1);
                     poe(r, "DESC_HR_EXECUCAO_CANCEL_PED", Value(""));
                     poe(r, "ATIVA_POLITICA_PONTUALIDADE", 1);
                     poe(r, "DESC_HR_EXECUCAO_PONTUALIDADE", Value("25:00"));
                     poe(r, "PROCESSA_MAIOR_EXPOSICAO", 1);
                     poe(r, "DESC_HR_EXECUCAO_MEC", Value("24:30"));
                   },
                   {"É necessário informar o horário para o cancelamento dos pedidos! Verifique "
                    "a Aba Pedido.",
                    "Atenção! Hora Inválida. Por favor verifique.",
                    "Atenção! Hora Inválida. Por favor verifique."}}),
    [](const auto& info) { return std::string(info.param.nome); });

class PassosTabelaTest : public ValidacaoTest {};

TEST_F(PassosTabelaTest, EveryStepHasAUniqueNameAndAColumnOfTheRecord) {
  mostra();
  std::vector<std::string> nomes;
  for (const auto& passo : ValidacaoGravacao::passos()) {
    const std::string nome(passo.nome);
    EXPECT_FALSE(nome.empty());
    EXPECT_EQ(std::count(nomes.begin(), nomes.end(), nome), 0) << nome;
    nomes.push_back(nome);
    if (!passo.coluna.empty()) {
      EXPECT_NE(lista->MainTable->findField(passo.coluna), nullptr) << nome;
    }
  }
}

// The jobs decided by "Verificar" never reach a plan that could run: the save's own plan runs
// them, the plan "Verificar" was given holds none.
TEST_F(PassosTabelaTest, VerificarRecordsNoJobInThePlan) {
  auto jobs = [this] {
    db::Query q(session->connection());
    q.setSql("SELECT JOB, WHAT, INTERVAL FROM DBA_JOBS ORDER BY JOB");
    q.open();
    std::string texto;
    for (; !q.eof(); q.next()) {
      for (int i = 0; i < q.fieldCount(); ++i) texto += q.field(i).asText() + "|";
      texto += "\n";
    }
    return texto;
  };
  // A collision of the job's new hour with another company's is asked: Sim.
  driver->dialogs().setAnswerer([](const ui::MessageRequest& request) {
    return request.buttons == ui::MessageButtons::ok() ? ui::ModalResult::OK : ui::ModalResult::Yes;
  });
  mostra();
  ASSERT_TRUE(lista->MainTable->locate("CODIGO_EMPRESA", Value(1)));
  db::Dataset& r = *lista->MainTable;
  r.edit();
  // A new hour for the order cancellation: the save moves its job.
  const bool ligado = r.fieldByName("CANCELAR_AUT_PEDIDOS").value() == Value(1);
  poe(r, "CANCELAR_AUT_PEDIDOS", 1);
  poe(r, "DESC_HR_EXECUCAO_CANCEL_PED", Value(ligado ? "04:17" : "05:23"));
  const std::string antes = jobs();

  auto aplica = [&](PlanoGravacao& plano) {
    db::Transaction transacao(session->connection());
    plano.aplica(session->connection(), &r);
    const std::string depois = jobs();
    plano.desfaz(r);
    return depois;  // rolled back with the transaction
  };

  PlanoGravacao daVerificacao;
  const auto falhas = ValidacaoGravacao(*lista, r, nullptr, daVerificacao).verificaTudo();
  for (const auto& f : falhas) ADD_FAILURE() << f.passo << ": " << f.mensagem;
  EXPECT_EQ(aplica(daVerificacao), antes);

  PlanoGravacao daGravacao;
  ValidacaoGravacao(*lista, r, nullptr, daGravacao).executa();
  EXPECT_NE(aplica(daGravacao), antes);
  EXPECT_EQ(jobs(), antes);
  r.cancel();
}

}  // namespace
}  // namespace korva::parameters::testing
