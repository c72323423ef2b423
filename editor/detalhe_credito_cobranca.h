#pragma once

// The dialogs of the largest accumulation and exposure: which head offices take part in
// credit and collection, and the recalculation of either figure for a past period. Each is
// made when its button is clicked, shown modally and released when it closes.

#include <memory>
#include <string>

#include "framework/single_form.h"
#include "platform/core/value.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"

namespace korva::editor {

// "Participa Crédito e Cobrança": the companies that are not branches, with their flag. Each
// change of "Incluir" is written at once, for the company of its row.
class TF_ParametrosVendaDetalheParticipaCreditoCobranca : public framework::TCF_Single_FormXE {
 public:
  // `editor` is the window whose write permission the changes need.
  TF_ParametrosVendaDetalheParticipaCreditoCobranca(ui::Component* owner,
                                                    const ui::Component& editor);
  ~TF_ParametrosVendaDetalheParticipaCreditoCobranca() override;

  std::unique_ptr<db::Dataset> Q_Empresas;
  std::unique_ptr<db::DataSource> DS_Empresas;
  ui::DBTableView* cxGridEmpresas = nullptr;
  ui::TableColumn* cxGridEmpresasPARTICIPA_CREDITO_COBRANCA = nullptr;

 private:
  // The state a change gives: a non-zero flag becomes 0, zero or null becomes 1.
  void Marca(Value& valor);

  const ui::Component& editor_;
};

// What the two reprocessing dialogs share: the client (0 for all) with its search and name, the
// toolbar's "&Reprocessar" and the progress panel.
class ReprocessamentoCliente : public framework::TCF_Single_FormXE {
 public:
  static constexpr const char* kTodos = "<Todos>";
  static constexpr const char* kConcluido = "Reprocessamento concluído com sucesso!";
  static constexpr const char* kClienteNaoCadastrado =
      "Cliente não cadastrado! Informe um cliente cadastrado ou 0 para todos os clientes.";

  ui::Edit* edtClienteMac = nullptr;
  ui::SpeedButton* btn_ClienteMac = nullptr;
  ui::Label* lblClienteMac = nullptr;
  ui::SpeedButton* B_Reprocessar = nullptr;
  ui::Panel* pnlReprocesso = nullptr;

  void btn_ClienteMacClick();
  void edtClienteMacExit();
  void B_ReprocessarClick();

 protected:
  ReprocessamentoCliente(ui::Component* owner, std::string name, std::string caption,
                         const ui::Component& editor);
  // The dialog's own checks; a refusal shows its box and throws korva::Abort.
  virtual void verifica() = 0;
  // The block and its dates (the client is bound by the base).
  virtual std::string bloco() const = 0;
  virtual void vinculaDatas(db::Query& bloco) const = 0;

  // The date typed in `edit` (the day only); an invalid text is an error.
  static DateTime data(const ui::Edit& edit);
  // The client typed, 0 for all; an invalid text is an error.
  double cliente() const;
  [[noreturn]] static void recusa(const char* mensagem);

 private:
  const ui::Component& editor_;
};

class TF_ParametrosVendaDetalheReprocessarMaiorAcumulo : public ReprocessamentoCliente {
 public:
  static constexpr const char* kDataDeHoje =
      "Não é permitido reprocessar datas igual ou superior a data de hoje. Por favor, informe "
      "outro período e repita a operação!";
  static constexpr const char* kPeriodoInvertido =
      "A data inicial não pode ser maior que a data final. Por favor, informe outro período e "
      "repita a operação!";

  TF_ParametrosVendaDetalheReprocessarMaiorAcumulo(ui::Component* owner,
                                                   const ui::Component& editor);

  ui::MaskEdit* edtDataInicial = nullptr;
  ui::MaskEdit* edtDataFinal = nullptr;

  // The day proposed as start and end for a server date `hoje`: the last days whose figures
  // are complete, skipping the weekend.
  static DateTime DataProposta(DateTime hoje);

 protected:
  void verifica() override;
  std::string bloco() const override;
  void vinculaDatas(db::Query& bloco) const override;
};

class TF_ParametrosVendaDetalheReprocessarMaiorExposicao : public ReprocessamentoCliente {
 public:
  static constexpr const char* kDataFutura =
      "Atenção! Não é permitido reprocessar informando uma Data maior que a data do sistema.";

  TF_ParametrosVendaDetalheReprocessarMaiorExposicao(ui::Component* owner,
                                                     const ui::Component& editor);

  ui::MaskEdit* edtDataBase = nullptr;

 protected:
  void verifica() override;
  std::string bloco() const override;
  void vinculaDatas(db::Query& bloco) const override;
};

}  // namespace korva::editor
