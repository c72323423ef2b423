#include "library/library_state.h"

#include <cmath>

namespace korva::library {

using namespace korva::session;

LibraryState& libraryState() {
  static LibraryState state;
  return state;
}

bool clocksTooFarApart(DateTime server, DateTime local) {
  // The server clock counts whole seconds (the fraction cut off); the local clock is read the
  // same way, so that a difference of exactly three hours does not fail on the milliseconds of
  // the local reading. The small tolerance absorbs the rounding of day fractions.
  constexpr double kSecondsPerDay = 86400.0;
  constexpr double kTolerance = 1e-4;
  constexpr double kLimit = 3 * 3600.0;
  const double serverSeconds = std::floor(server.days * kSecondsPerDay + kTolerance);
  const double localSeconds = std::floor(local.days * kSecondsPerDay + kTolerance);
  return std::fabs(serverSeconds - localSeconds) > kLimit;
}

}  // namespace korva::library
