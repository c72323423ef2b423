/*
 * Keeps one process-wide logger in a function-local static; writes do nothing while none is open,
 * and openLog first closes any earlier one.
 */
#include "session/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace korva::session {

namespace {
std::shared_ptr<spdlog::logger>& logger() {
  static std::shared_ptr<spdlog::logger> instance;
  return instance;
}
}  // namespace

void openLog(const std::string& path) {
  closeLog();
  try {
    // The false truncate flag appends to an existing file.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    auto created = std::make_shared<spdlog::logger>("korvavendas", std::move(sink));
    created->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Flushing at info level and above puts each line in the file at once.
    created->flush_on(spdlog::level::info);
    logger() = std::move(created);
  } catch (const spdlog::spdlog_ex&) {
    // A log that cannot be opened must not keep the ERP from working.
    logger().reset();
  }
}

void closeLog() {
  if (logger()) logger()->flush();
  logger().reset();
}

void logInfo(std::string_view message) {
  // The "{}" pattern prints braces in the message literally.
  if (logger()) logger()->info("{}", message);
}

void logError(std::string_view message) {
  if (logger()) logger()->error("{}", message);
}

}  // namespace korva::session
