// The return-blocking note's own record of what a save wrote: a save that is rolled back
// afterwards leaves the note to be written again.

#include <gtest/gtest.h>

#include "parameters/observacao_bloqueio.h"
#include "platform/db/query.h"
#include "tests/support/demo_session.h"

namespace korva::parameters {
namespace {

TEST(ObservacaoBloqueioTest, ChangedUntilASaveThatStandsHasWrittenIt) {
  korva::testing::DemoSession session;
  db::Connection& connection = session.connection();
  ObservacaoBloqueioDevolucao nota;
  nota.setConnection(connection);
  nota.paramByName("CODIGO_EMPRESA").setAsFloat(2);
  nota.open();
  EXPECT_FALSE(nota.alterada());

  nota.edit();
  nota.fieldByName("OBSERVACAO").setValue(Value("Nova nota"));
  EXPECT_TRUE(nota.alterada());
  EXPECT_EQ(nota.state(), db::DatasetState::Edit);  // still editable

  auto armazenada = [&] {
    db::Query q(connection);
    q.setSql("SELECT OBSERVACAO FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 2");
    q.open();
    return q.field(0).value();
  };
  const Value antes = armazenada();
  connection.startTransaction();
  nota.grava(Value(2));
  EXPECT_FALSE(nota.alterada());  // written by the save in progress
  connection.rollback();
  EXPECT_TRUE(nota.alterada());
  EXPECT_EQ(armazenada(), antes);

  connection.startTransaction();
  nota.grava(Value(2));
  connection.commit();
  EXPECT_FALSE(nota.alterada());
  EXPECT_EQ(armazenada(), Value("Nova nota"));

  // Reopening starts from what is stored.
  nota.close();
  nota.open();
  EXPECT_FALSE(nota.alterada());
  EXPECT_EQ(nota.fieldByName("OBSERVACAO").value(), Value("Nova nota"));
}

}  // namespace
}  // namespace korva::parameters
