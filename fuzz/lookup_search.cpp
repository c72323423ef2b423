// The lookup dialog's search with any text, on any column, with every operator and case option:
// the statement the search runs is the same whatever the text (the text is only ever bound),
// the bound value is the text as the case option and the operator give it, and the statement
// runs on a small demo database or fails with a clear error; no crash.
//
// Input: byte 0 picks the column, byte 1 the operator, byte 2 the case option; the rest is the
// text in the search box.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/pesquisa_global.h"
#include "fuzz/fuzz_check.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless/services.h"
#include "tests/support/demo_session.h"

namespace {

using namespace korva;
using framework::TF_PesquisaGlobalXE;

// A caller's statement with a parameter of its own, which must stay bound through every search.
constexpr const char* kClientes =
    "SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Descrição\", CIDADE \"Cidade\"\n"
    "FROM korva_fin.cliente WHERE CODIGO_CLIENTE <= :ULTIMO";
constexpr int kColunas = 3;
constexpr std::array<std::string_view, 9> kOperadores = {
    "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
constexpr int kCaixas = 3;  // upper, lower, as typed

struct Ambiente {
  Ambiente() {
    ui::Application::reset();
    sessao = std::make_unique<testing::DemoSession>();
    driver = std::make_unique<ui::headless::TestDriver>();
    dialogo = &ui::create<TF_PesquisaGlobalXE>(&ui::Application::instance().owner());
  }
  std::unique_ptr<testing::DemoSession> sessao;
  std::unique_ptr<ui::headless::TestDriver> driver;
  TF_PesquisaGlobalXE* dialogo = nullptr;
  // The statement of each column, operator and case option, as a plain text first gave it.
  std::map<std::tuple<int, int, int>, std::vector<std::string>> referencias;
};

Ambiente& ambiente() {
  static Ambiente a;
  return a;
}

struct Busca {
  int coluna = 0;
  int operador = 0;
  int caixa = 0;
  std::string texto;
};

struct Resultado {
  std::vector<std::string> sql;
  Value valor;
  std::string digitado;  // the search box's text as the edit kept it
};

// Runs one search inside an opened dialog and cancels it.
Resultado busca(const Busca& b) {
  Ambiente& a = ambiente();
  TF_PesquisaGlobalXE& d = *a.dialogo;
  Resultado r;
  a.driver->inModal([&](ui::Form&) {
    d.ComboBox1->setItemIndex(b.coluna);
    d.ComboBox2->setItemIndex(b.operador);
    std::array<ui::RadioButton*, kCaixas> caixas{d.RadioButton1, d.RadioButton2, d.RadioButton3};
    caixas[static_cast<std::size_t>(b.caixa)]->setChecked(true);
    d.Word_Search->setText(b.texto);
    r.digitado = d.Word_Search->text();
    try {
      d.Localiza();
    } catch (const Error& e) {
      fuzz::require(*e.what() != '\0', "a refused search says why");
    }
    r.sql = d.Query1->sql();
    r.valor = d.Query1->paramByName(TF_PesquisaGlobalXE::kParametro).value();
    fuzz::require(d.Query1->paramByName("ULTIMO").value() == Value(999999),
                  "the caller's parameter stays bound");
    d.Cancela();
  });
  const db::BoundValues proprios{{"ULTIMO", Value(999999)}};
  try {
    d.Open(kClientes, 1, 2, 1, framework::pgWordSearch, {}, proprios);
  } catch (const Error& e) {
    fuzz::broken(e.what());  // the caller's statement itself always opens
  }
  fuzz::require(a.driver->unexpected.empty() && a.driver->idle(), "the search ran in the dialog");
  return r;
}

// The value the search binds: the text trimmed, in the case the option asks, with the
// operator's wildcards.
std::string valorEsperado(const Busca& b, const std::string& digitado) {
  std::string v = b.caixa == 0   ? upperCase(digitado)
                  : b.caixa == 1 ? lowerCase(digitado)
                                 : digitado;
  v = trim(v);
  const std::string_view op = kOperadores[static_cast<std::size_t>(b.operador)];
  if (op == "Contendo") return "%" + v + "%";
  if (op == "Iniciado") return v + "%";
  if (op == "Finalizado") return "%" + v;
  return v;
}

}  // namespace

// The demo database and the session are made before the first input: that set-up is not an
// input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ambiente();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  Busca b;
  b.coluna = data[0] % kColunas;
  b.operador = data[1] % static_cast<int>(kOperadores.size());
  b.caixa = data[2] % kCaixas;
  b.texto.assign(reinterpret_cast<const char*>(data) + 3, size - 3);

  auto& referencias = ambiente().referencias;
  const auto chave = std::make_tuple(b.coluna, b.operador, b.caixa);
  if (!referencias.contains(chave)) {
    Busca simples = b;
    simples.texto = "a";
    referencias[chave] = busca(simples).sql;
  }

  const Resultado r = busca(b);
  fuzz::require(r.sql == referencias[chave], "the statement is the same whatever the text");
  fuzz::require(r.valor == Value(valorEsperado(b, r.digitado)),
                "the bound value is the text as the options give it");
  return 0;
}
