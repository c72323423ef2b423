#pragma once

// Accounting accounts and cost objects as the parameter record's checks need them: the ICMS
// guide's commitment account, the advance ICMS-ST account, the Fundeinfra and Multi CTe
// accounts, and the cost objects each of them allows.
//
// An account number (CONTA) repeats in every chart, so an account is always looked up for a
// company: the record's own chart first, then the chart of its head office (KORVA_FIS.FILIAL),
// never another company's. The company is bound, never written into a statement.
//
// Everything here only reads; what to write into the record is the caller's decision.

#include <optional>
#include <string>

#include "platform/core/value.h"

namespace korva::db {
class Connection;
class Query;
}  // namespace korva::db

namespace korva::parameters {

struct ContaContabil {
  double codigo_conta_contabil = 0;  // the key the record stores
  double codigo_empresa = 0;         // the company whose chart holds it
  double conta = 0;                  // the number users type
  std::string descricao;
  bool ativa = false;
  bool visivel_financeiro = false;
  bool possui_centro_custo = false;
  int possui_objeto_custo = 0;         // cost objects linked to it in the apportionment table
  Value codigo_objeto_custo;           // the linked object when exactly one is linked, else Null
  std::string descricao_objeto_custo;  // its description ("" when it has none)
};

class ContasContabeis {
 public:
  explicit ContasContabeis(db::Connection& connection);
  // On the session's main connection.
  ContasContabeis();

  // The account numbered `conta` of `empresa`'s chart, else of its head office's, whatever its
  // flags (the caller tells the user why it cannot be used). nullopt when neither has it.
  std::optional<ContaContabil> DaEmpresa(const Value& conta, const Value& empresa);
  // The same, among the accounts finance may use: active, visible to finance, without children.
  std::optional<ContaContabil> Financeira(const Value& conta, const Value& empresa);
  // The account of a commitment (KORVA_GER.EMPENHO.ID_CONTA_CONTABIL); nullopt when the
  // commitment does not exist or has no account.
  std::optional<ContaContabil> DoEmpenho(const Value& codigoEmpenho);

  // The description of an active cost object; with `daConta`, only when the apportionment table
  // links it to that account. nullopt when not allowed or not found.
  std::optional<std::string> ObjetoCusto(const Value& codigoObjeto,
                                         const ContaContabil* daConta = nullptr);

  // The lookup of the finance accounts of a company and its head office, columns "Descrição"
  // and "Conta"; the company is the bound value :EMPRESA.
  static std::string PesquisaContasSql();
  // The lookup of the active cost objects, columns "Descrição" and "Código", ordered by code;
  // `daConta` keeps those linked to the account bound as :CODIGO_CONTA_CONTABIL.
  static std::string PesquisaObjetosSql(bool daConta);

 private:
  // The account row of an opened statement of this file, with its single cost object.
  std::optional<ContaContabil> read(db::Query& query);
  db::Connection& connection_;
};

// Whether the account limits the cost objects a user may choose (Fundeinfra, Multi CTe): it has
// cost centres and at least one linked object. Without an account every active object is allowed.
bool RestringeObjetosCusto(const std::optional<ContaContabil>& conta);

// What the cost-object field next to an account shows once the account is known.
struct EstadoObjetoCusto {
  enum class Acao {
    PreencheUnico,  // cost centres and exactly one object: that object, field locked
    Libera,         // cost centres and a choice to make: the user picks, field open
    Limpa,          // no cost centre (or no account): no object, field locked
  };
  Acao acao = Acao::Limpa;
  Value codigo_objeto_custo;  // PreencheUnico: the object to fill in
  std::string descricao;      // PreencheUnico: its description
  bool habilitado() const { return acao == Acao::Libera; }
};
EstadoObjetoCusto EstadoObjetoCustoDaConta(const std::optional<ContaContabil>& conta);

// Lowers the editor's `vValidaObjetoCustoDaContaContabil` while a search's own choice runs the
// field's exit check (the search already applied the restriction), and raises it again when the
// scope ends, also when the check fails.
class SemValidarObjetoCusto {
 public:
  explicit SemValidarObjetoCusto(bool& vValidaObjetoCustoDaContaContabil)
      : flag_(vValidaObjetoCustoDaContaContabil) {
    flag_ = false;
  }
  ~SemValidarObjetoCusto() { flag_ = true; }
  SemValidarObjetoCusto(const SemValidarObjetoCusto&) = delete;
  SemValidarObjetoCusto& operator=(const SemValidarObjetoCusto&) = delete;

 private:
  bool& flag_;
};

}  // namespace korva::parameters
