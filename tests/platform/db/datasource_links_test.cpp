// The links of a data source: told in the order they were attached, also when links come and
// go while the others are being told, and with hundreds of them on one record.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_driver.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

namespace korva::db {
namespace {

using testing::number;

constexpr const char* kLinksSelect = "SELECT CODIGO_EMPRESA FROM KORVA_VEN.PARAMETROS";

// Writes its name into the log when the dataset's rows change and then runs its action once.
class NamedLink : public DataLink {
 public:
  NamedLink(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  std::function<void()> action;

 protected:
  void dataSetChanged() override {
    log_.push_back(name_);
    if (auto run = std::move(action)) run();
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class DataSourceLinksTest : public ::testing::Test {
 public:
  void SetUp() override {
    conn.setTypeMappingRules(oracleSessionTypeRules());
    conn.open();
    auto& r = driver->db->results[kLinksSelect];
    r.columns = {number("CODIGO_EMPRESA", 4, 0)};
    r.rows = {{Value(1)}, {Value(2)}};
    ds.setSql(kLinksSelect);
    ds.open();
  }

  NamedLink& link(const std::string& name) {
    links.push_back(std::make_unique<NamedLink>(name, log));
    links.back()->setDataSource(&source);
    return *links.back();
  }
  // Moving to another row tells every link that the rows changed.
  std::vector<std::string> tell() {
    log.clear();
    ds.next();
    ds.first();
    // Each move tells once: the second telling shows the list as the first one left it.
    return log;
  }
  std::vector<const DataLink*> attached() const {
    return {source.links().begin(), source.links().end()};
  }

  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
  Dataset ds{conn};
  DataSource source{&ds};
  std::vector<std::string> log;
  std::vector<std::unique_ptr<NamedLink>> links;
};

TEST_F(DataSourceLinksTest, LinksLeavingAndComingBetweenChangesKeepTheirOrder) {
  NamedLink& a = link("A");
  NamedLink& b = link("B");
  NamedLink& c = link("C");
  NamedLink& d = link("D");
  b.setDataSource(nullptr);
  c.setDataSource(nullptr);
  EXPECT_EQ(attached(), (std::vector<const DataLink*>{&a, &d}));
  b.setDataSource(&source);  // comes back last
  d.setDataSource(&source);  // already there: stays where it is
  EXPECT_EQ(attached(), (std::vector<const DataLink*>{&a, &d, &b}));
  EXPECT_EQ(tell(), (std::vector<std::string>{"A", "D", "B", "A", "D", "B"}));
  links.erase(links.begin());  // A destroyed while attached
  d.setDataSource(nullptr);
  EXPECT_EQ(attached(), (std::vector<const DataLink*>{&b}));
  EXPECT_EQ(tell(), (std::vector<std::string>{"B", "B"}));
}

// What a handler does to the other links while they are being told.
TEST_F(DataSourceLinksTest, LinksChangedWhileTheOthersAreToldAreToldAsAttachedThen) {
  struct Case {
    const char* what;
    // Run by the first link's handler, on the links B, C and a spare link E.
    std::function<void(DataSourceLinksTest&, NamedLink& b, NamedLink& c, NamedLink& e)> change;
    std::vector<std::string> told;  // the two tellings
    std::vector<std::string> attachedAfter;
  };
  const std::vector<Case> cases{
      {"a later link leaves: not told",
       [](DataSourceLinksTest&, NamedLink& b, NamedLink&, NamedLink&) { b.setDataSource(nullptr); },
       {"A", "C", "A", "C"},
       {"A", "C"}},
      {"a later link is destroyed: not told",
       [](DataSourceLinksTest& t, NamedLink& b, NamedLink&, NamedLink&) {
         std::erase_if(t.links, [&b](const auto& l) { return l.get() == &b; });
       },
       {"A", "C", "A", "C"},
       {"A", "C"}},
      {"a link arrives: told from the next change on",
       [](DataSourceLinksTest& t, NamedLink&, NamedLink&, NamedLink& e) {
         e.setDataSource(&t.source);
       },
       {"A", "B", "C", "A", "B", "C", "E"},
       {"A", "B", "C", "E"}},
      {"a later link leaves and comes back: last from the next change on",
       [](DataSourceLinksTest& t, NamedLink& b, NamedLink&, NamedLink&) {
         b.setDataSource(nullptr);
         b.setDataSource(&t.source);
       },
       {"A", "C", "A", "C", "B"},
       {"A", "C", "B"}},
      {"the link being told leaves",
       [](DataSourceLinksTest& t, NamedLink&, NamedLink&, NamedLink&) {
         t.links.front()->setDataSource(nullptr);
       },
       {"A", "B", "C", "B", "C"},
       {"B", "C"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    links.clear();
    NamedLink& a = link("A");
    NamedLink& b = link("B");
    NamedLink& c = link("C");
    auto e = std::make_unique<NamedLink>("E", log);
    a.action = [this, &k, &b, &c, &e] { k.change(*this, b, c, *e); };
    EXPECT_EQ(tell(), k.told);
    // Names by identity: A, B and C are the fixture's links, E the spare one.
    std::vector<std::string> names;
    for (const DataLink* l : source.links()) {
      std::string name = l == e.get() ? "E" : "?";
      for (const auto& mine : links) {
        if (mine.get() == l) name = mine.get() == &c ? "C" : (mine.get() == &a ? "A" : "B");
      }
      names.push_back(name);
    }
    EXPECT_EQ(names, k.attachedAfter);
    e->setDataSource(nullptr);
  }
}

TEST_F(DataSourceLinksTest, ManyLinksAreAllToldAndLeaveInAnyOrder) {
  constexpr int kLinks = 600;
  for (int i = 0; i < kLinks; ++i) link(std::to_string(i));
  EXPECT_EQ(tell().size(), 2u * kLinks);
  // Every other link goes, the first ones first; the rest keep their order.
  for (int i = kLinks - 2; i >= 0; i -= 2) links.erase(links.begin() + i);
  ASSERT_EQ(source.links().size(), static_cast<std::size_t>(kLinks / 2));
  const std::vector<std::string> told = tell();
  ASSERT_EQ(told.size(), static_cast<std::size_t>(kLinks));
  for (int i = 0; i < kLinks / 2; ++i) EXPECT_EQ(told[i], std::to_string(2 * i + 1));
  links.clear();
  EXPECT_TRUE(source.links().empty());
}

}  // namespace
}  // namespace korva::db
