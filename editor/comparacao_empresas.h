#pragma once

// Comparing the open record with another company's: the "Comparar" button of the editor's
// toolbar picks another permitted company that has a record, and "Comparar com Outra Empresa"
// lists the settings whose values differ, by caption and place, with both values as the user
// sees them. The ticked ones are put into the open record; nothing is stored until the save.
//
// What may be taken over:
//   - a code field's code only when its own read finds the code for the open record (the read
//     binds the record's company where the code belongs to a company: warehouses, accounts,
//     cost objects, price tables...); otherwise the row says the code does not exist here;
//   - a lookup list's key only when the list holds it;
//   - never a job number (a column the record joins to the job catalogue: the save registers
//     the job) nor a password (shown as "••••").

#include <memory>
#include <string>
#include <vector>

#include "editor/catalogo_configuracoes.h"
#include "platform/core/value.h"
#include "platform/db/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/property_grid.h"

namespace korva::editor {

class TF_ParametrosVendaDetalhe;

inline constexpr const char* kValorSecreto = "••••";

struct Diferenca {
  Configuracao configuracao{};
  std::string valorAtual{};       // as this record shows it
  std::string valorOutra{};       // as the other company's record shows it
  Value valor{};                  // the other company's stored value
  std::string colunaDescricao{};  // the record's description column of a code field, if any
  Value descricao{};              // its description for this record's company
  bool oferecida = true;          // may be taken over
  std::string motivo{};           // why not, when it may not
};

// The settings whose value in the open record differs from the stored record of `empresa`
// (one per column, in tab order). Empty when that record cannot be read.
std::vector<Diferenca> diferencasEntreEmpresas(TF_ParametrosVendaDetalhe& editor,
                                               const Value& empresa);
// Puts the other company's values into the open record, which goes into edit state.
void assumeDiferencas(TF_ParametrosVendaDetalhe& editor, const std::vector<Diferenca>& escolhidas);

// The list of differences; "Assumir Marcadas" takes the ticked ones over.
class TF_ComparacaoEmpresas : public ui::Form {
 public:
  static constexpr const char* kLegenda = "Comparar com Outra Empresa";
  static constexpr const char* kNenhuma = "Nenhuma diferença entre as duas empresas.";
  static constexpr const char* kCodigoInexistente = "Código não cadastrado para esta empresa.";
  static constexpr const char* kForaDaLista = "Valor não disponível para esta empresa.";
  static constexpr const char* kJob = "Número de job: registrado pela gravação.";
  static constexpr const char* kSenha = "Senha: não é copiada.";

  TF_ComparacaoEmpresas(ui::Component* owner, TF_ParametrosVendaDetalhe& editor,
                        const Value& empresa, std::string nomeEmpresa);

  const std::vector<Diferenca>& diferencas() const { return diferencas_; }
  // The ticked differences.
  std::vector<Diferenca> marcadas() const;

  ui::Panel* pnlEmpresas = nullptr;
  ui::Label* lblEmpresas = nullptr;
  // Per difference "DiferencaN" (tick, the place as caption) with the child rows
  // "DiferencaN_Atual", "DiferencaN_Outra" and, when it cannot be taken, "DiferencaN_Motivo".
  ui::DBPropertyGrid* grdDiferencas = nullptr;
  ui::Panel* pnlBotoes = nullptr;
  ui::Button* btnAssumir = nullptr;
  ui::Button* btnCancelar = nullptr;

 private:
  void adicionaLinhas(const std::string& nomeEmpresa);

  TF_ParametrosVendaDetalhe& editor_;
  std::vector<Diferenca> diferencas_;
  std::vector<ui::EditorRow*> marcas_;
};

// The "Comparar" button of the editor's toolbar.
class ComparacaoEmpresas {
 public:
  explicit ComparacaoEmpresas(TF_ParametrosVendaDetalhe& editor);

  // Picks the company in the lookup dialog, then shows the differences.
  void Compara();
  // Shows the differences with `empresa` and takes the ticked ones over.
  void ComparaCom(const Value& empresa);

  ui::SpeedButton& btnComparaEmpresa;

 private:
  TF_ParametrosVendaDetalhe& editor_;
};

}  // namespace korva::editor
