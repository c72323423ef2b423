/*
 * Holds one process-wide connection pointer in a function-local static; publishing overwrites it,
 * and passing null clears it.
 */
#include "platform/ui/session.h"

namespace korva::ui {

namespace {
db::Connection*& slot() {
  static db::Connection* connection = nullptr;
  return connection;
}
}  // namespace

void publishSessionConnection(db::Connection* connection) {
  slot() = connection;
}

db::Connection* sessionConnection() {
  return slot();
}

}  // namespace korva::ui
