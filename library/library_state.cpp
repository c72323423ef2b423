#include "library/library_state.h"

#include <cmath>

namespace korva::library {

LibraryState& libraryState() {
  static LibraryState state;
  return state;
}

bool clocksTooFarApart(DateTime server, DateTime local) {
  // The server clock counts whole seconds; comparing whole seconds keeps a difference of
  // exactly three hours from failing on the milliseconds that pass between the two reads.
  constexpr double kSecondsPerDay = 86400.0;
  constexpr double kLimit = 3 * 3600.0;
  const double difference = std::round((server.days - local.days) * kSecondsPerDay);
  return std::fabs(difference) > kLimit;
}

}  // namespace korva::library
