#pragma once

// A statement of a session: a plain SQL statement on one prepared handle, an anonymous block
// run step by step, or SET ROLE handed to the registry's hook. Internal to the driver.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/driver.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite {

class Statement final : public DriverStatement {
 public:
  // `entry` is null for statements that are not cached (SET ROLE); then `translation` and
  // `ownSql` (the text for diagnostics) are owned here.
  Statement(std::shared_ptr<Session> session, CacheEntry* entry,
            std::shared_ptr<const Translation> translation, std::string ownSql);
  ~Statement() override;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const std::vector<std::string>& parameterNames() const override {
    return translation_->paramNames;
  }
  void bind(std::string_view name, const Value& value) override;
  Value boundValue(std::string_view name) const override;

  bool returnsRows() const override;
  const std::vector<ColumnInfo>& columns() const override;

  bool next() override;
  Value column(int index) const override;
  std::int64_t execute() override;
  void reset() override;

 private:
  enum class State { Ready, Row, Done };

  const std::string& diagnosticSql() const;
  void bindSlot(sqlite3_stmt* stmt, int index) const;
  bool stepPlain();
  void startPlain();
  void bufferAllRows();
  std::int64_t runBlock();
  std::int64_t runStep(std::size_t index, const BlockStep& step);
  void runSetRole();

  std::shared_ptr<Session> session_;
  CacheEntry* entry_;
  std::shared_ptr<const Translation> translation_;
  std::string ownSql_;  // diagnostics of an uncached statement
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<Value> binds_;
  State state_ = State::Ready;
  // A statement that advances a sequence outside a transaction runs at once in a short write
  // transaction of its own; its rows are kept here.
  bool buffered_ = false;
  std::vector<std::vector<Value>> rows_;
  std::size_t rowIndex_ = 0;
};

}  // namespace korva::db::sqlite
