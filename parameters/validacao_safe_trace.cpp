#include "parameters/parametros_venda.h"
#include "parameters/plano_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace korva::parameters {

namespace {

// The clients enrolled in the integration, as the editor's list shows them (the same for every
// company); read from the database when the row is saved outside the editor.
int clientesSafeTrace(ParametrosVendaEditor* editor, db::Connection& conexao) {
  if (editor) return editor->ClientesSafeTrace();
  db::Query query(conexao);
  query.setSqlLines({"SELECT COUNT(*) FROM korva_fin.cliente WHERE ATIVO_SAFE_TRACE = 1"});
  query.open();
  return static_cast<int>(query.field(0).asInteger());
}

}  // namespace

void ValidacaoGravacao::passoSafeTrace() {
  static constexpr const char* kTextos[] = {"HOST_SAFE_TRACE", "URL_SAFE_TRACE",
                                            "USUARIO_SAFE_TRACE", "SENHA_SAFE_TRACE",
                                            "DESTINATARIO_SAFE_TRACE"};
  if (numero("INTEGRA_SAFE_TRACE") != 0) {
    bool completo = numero("ID_AUTO_TEXTO_SAFE_TRACE") > 0;
    for (const char* coluna : kTextos) completo = completo && !vazio(coluna);
    if (!completo || clientesSafeTrace(editor, registro.connection()) < 1) {
      recusa(Mensagem::aviso(
          "Atenção! O parâmetro Realiza Integração Safe Trace está marcado, portando é necessário "
          "preencher todos os campos referênte a Integração e adicionar os clientes que ativos na "
          "integração. "));
    }
    return;
  }

  for (const char* coluna : kTextos) limpa(coluna);
  limpa("ID_AUTO_TEXTO_SAFE_TRACE");
  // The clients leave the integration with the save, unless another company still runs it
  // (decided when the save is applied, with what is stored then).
  const Value empresa = campo("CODIGO_EMPRESA").value();
  plano.registra([empresa](db::Connection& conexao) {
    db::Query bloco(conexao);
    bloco.setSqlLines({"BEGIN", "  UPDATE KORVA_FIN.CLIENTE", "     SET ATIVO_SAFE_TRACE = 0",
                       "   WHERE ATIVO_SAFE_TRACE = 1", "     AND NOT EXISTS (SELECT 1",
                       "                       FROM KORVA_VEN.PARAMETROS P",
                       "                      WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA",
                       "                        AND P.INTEGRA_SAFE_TRACE = 1);", "END;"});
    bloco.paramByName("CODIGO_EMPRESA").setValue(empresa);
    bloco.exec();
  });
}

}  // namespace korva::parameters
