#pragma once

// "Fornecedores por UF": the supplier of the advance ICMS-ST title for each state. One supplier
// per state and one row per supplier, each the supplier's own state; rows are written at once.

#include <memory>

#include "editor/child_dataset.h"
#include "editor/child_grids.h"
#include "framework/print_form.h"
#include "platform/db/datasource.h"
#include "platform/ui/grids.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

class TF_ParametrosVendaDetalheFornecedorUF : public framework::TF_Print_FormXE {
 public:
  static constexpr const char* kFornecedorInativo =
      "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
      "Entidades! ";
  static constexpr const char* kUFJaUtilizada =
      "Atenção! Já existe um fornecedor cadastrado com esta UF, por favor Verifique!";
  static constexpr const char* kPerguntaExcluir = "Deseja Realmente excluir este fornecedor?";

  // `editor` gives the company (its current record) and stores a new record before a row.
  TF_ParametrosVendaDetalheFornecedorUF(ui::Component* owner, TF_ParametrosVendaDetalhe& editor);
  ~TF_ParametrosVendaDetalheFornecedorUF() override;

  // The states (korva_mat.estado), read at every showing.
  std::unique_ptr<db::Dataset> Q_UF;
  std::unique_ptr<ChildDataset> Q_FornecedorUF;
  std::unique_ptr<db::DataSource> DS_FornecedorUF;
  ui::DBGrid* grdFornecedorUF = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::SpeedButton* btnIncluir = nullptr;
  ui::SpeedButton* btnExcluir = nullptr;

  void FormShow(ui::Component& sender);

 private:
  // Before the post: the state still free in the company and the supplier's own.
  bool VerificaLinha(ChildDataset& linha);

  TF_ParametrosVendaDetalhe& editor_;
  std::unique_ptr<ChildGrid> grade_;
};

}  // namespace korva::editor
