#pragma once

namespace korva::db {
class Connection;
}

namespace korva::ui {

// The session connection that the library publishes once it has connected, so that the host
// (its automation scripts) can query through the same session: same user, same company.
// Process-wide; the library clears it before the connection goes away.
void publishSessionConnection(db::Connection* connection);
db::Connection* sessionConnection();

}  // namespace korva::ui
