// Several workstations (processes) on one database file: readers are not blocked by a
// writer, and a burst of short write transactions loses no update and never fails with
// "database is locked".

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/errors.h"

namespace korva::db::sqlite::testing {
namespace {

namespace fs = std::filesystem;

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korva-concurrency-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (fs::path(dir_) / "erp.db").string();
    // The schema is made before any fork: no connection crosses a fork.
    auto c = connect();
    exec(*c, "CREATE TABLE korva_ven.contador (id NUMBER(4) PRIMARY KEY, valor NUMBER(10))");
    exec(*c, "INSERT INTO korva_ven.contador (id, valor) VALUES (1, 0)");
    exec(*c, "CREATE TABLE korva_ven.numeros (numero NUMBER(10) PRIMARY KEY)");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<DriverConnection> connect() {
    driver_.registry().addSequence("KORVA_VEN.SQ_NUMERO");
    return driver_.connect(ConnectionParams{path_, "vendas", "", {}});
  }

  // Runs `body` in a child process; its exit status is 0 when body returned true.
  pid_t spawn(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 1;
      try {
        status = body() ? 0 : 2;
      } catch (const DatabaseError& e) {
        std::fprintf(stderr, "child %d: %s (%d)\n", getpid(), e.what(), e.code());
        status = 3;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", getpid(), e.what());
        status = 3;
      }
      _exit(status);
    }
    return pid;
  }

  static int wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }

  SqliteDriver driver_;
  std::string dir_, path_;
};

TEST_F(ConcurrencyTest, ReadersAreNotBlockedByAnOpenWriteTransaction) {
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t writer = spawn([&] {
    auto c = connect();
    c->begin();
    exec(*c, "UPDATE korva_ven.contador SET valor = 42 WHERE id = 1");
    char byte = 'w';
    if (write(toParent[1], &byte, 1) != 1) return false;  // written, not committed
    if (read(toChild[0], &byte, 1) != 1) return false;    // until the parent has read
    c->commit();
    return true;
  });
  char byte = 0;
  ASSERT_EQ(read(toParent[0], &byte, 1), 1);
  auto reader = connect();
  // The reader sees the last committed value while the writer holds its transaction.
  EXPECT_EQ(queryValue(*reader, "SELECT valor FROM korva_ven.contador WHERE id = 1"), Value(0));
  ASSERT_EQ(write(toChild[1], &byte, 1), 1);
  EXPECT_EQ(wait(writer), 0);
  EXPECT_EQ(queryValue(*reader, "SELECT valor FROM korva_ven.contador WHERE id = 1"), Value(42));
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(ConcurrencyTest, BurstOfShortWriteTransactionsLosesNoUpdate) {
  constexpr int kProcesses = 4;
  constexpr int kIncrements = 200;
  constexpr int kNumbers = 50;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(spawn([&] {
      auto c = connect();
      auto read = c->prepare("SELECT valor FROM korva_ven.contador WHERE id = 1");
      auto write = c->prepare("UPDATE korva_ven.contador SET valor = :v WHERE id = 1");
      for (int i = 0; i < kIncrements; ++i) {
        // Read, then write what was read plus one: only a transaction that holds the write
        // lock from its start keeps this from losing updates.
        c->begin();
        if (!read->next()) return false;
        const std::int64_t v = read->column(0).asInteger();
        read->reset();
        write->bind("v", Value(v + 1));
        write->execute();
        c->commit();
      }
      // Numbers from the shared sequence, each stored under a unique key.
      for (int i = 0; i < kNumbers; ++i) {
        const Value n = queryValue(*c, "SELECT korva_ven.sq_numero.nextval FROM dual");
        exec(*c, "INSERT INTO korva_ven.numeros (numero) VALUES (:n)", {{"n", n}});
      }
      return true;
    }));
  }
  for (pid_t pid : children) EXPECT_EQ(wait(pid), 0) << "a writer failed (see its message)";
  auto c = connect();
  EXPECT_EQ(queryValue(*c, "SELECT valor FROM korva_ven.contador WHERE id = 1"),
            Value(kProcesses * kIncrements));
  EXPECT_EQ(queryValue(*c, "SELECT COUNT(*) FROM korva_ven.numeros"), Value(kProcesses * kNumbers));
  EXPECT_EQ(queryValue(*c, "SELECT MAX(numero) FROM korva_ven.numeros"),
            Value(kProcesses * kNumbers));
}

}  // namespace
}  // namespace korva::db::sqlite::testing
