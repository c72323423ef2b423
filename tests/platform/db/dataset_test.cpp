/*
 * Tests Dataset on a three-row result from the fake driver: event order, how a throwing event
 * undoes its operation, edit, insert and cancel, field writes with type conversion, required
 * checks, large-object change tracking, locate options, refresh and reopen, provider flags by
 * name, and how DataSource and DataLink hear changes and detach. Every test uses cached updates on
 * the same SELECT, so posted changes stay in the dataset's change log until commitUpdates or
 * cancelUpdates. DataLink subclasses see each notification through the overridden hooks of
 * RecordingLink.
 */
#include "platform/db/dataset.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fake_driver.h"
#include "platform/core/errors.h"
#include "platform/db/datasource.h"

namespace korva::db {
namespace {

using testing::column;
using testing::number;
using testing::text;
using Log = std::vector<std::string>;

// The fake driver stores its result under this exact text, so setSql must use the same string.
constexpr const char* kSelect = "SELECT * FROM KORVA_VEN.PARAMETROS";

class DatasetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.setTypeMappingRules(oracleSessionTypeRules());
    conn.open();
    auto& r = driver->db->results[kSelect];
    // A 4-digit code, a text, a 1-digit number that later refuses 300, and a large object.
    r.columns = {number("CODIGO_EMPRESA", 4, 0), text("NOME"), number("FLAG", 1, 0),
                 column("OBS", ColumnKind::Clob)};
    // Two names begin with "Beta" in different case, for the case and partial-key rows of Locate;
    // OBS is Null in rows 2 and 3.
    r.rows = {{Value(1), Value("Alfa"), Value(0), Value("a")},
              {Value(2), Value("Beta"), Value(1), Value()},
              {Value(3), Value("beta larga"), Value(0), Value()}};
    ds.setSql(kSelect);
    ds.setCachedUpdates(true);
    ds.setUpdateTable("korva_ven.parametros");
  }

  void recordEvents() {
    // Each event appends its name; the name is a string literal, so the captured pointer stays
    // valid.
    auto on = [this](Dataset::Event& e, const char* name) {
      e = [this, name](Dataset&) { events.push_back(name); };
    };
    on(ds.beforeOpen, "beforeOpen");
    on(ds.afterOpen, "afterOpen");
    on(ds.beforeClose, "beforeClose");
    on(ds.afterClose, "afterClose");
    on(ds.beforeInsert, "beforeInsert");
    on(ds.afterInsert, "afterInsert");
    on(ds.onNewRecord, "onNewRecord");
    on(ds.beforeEdit, "beforeEdit");
    on(ds.afterEdit, "afterEdit");
    on(ds.beforePost, "beforePost");
    on(ds.afterPost, "afterPost");
    on(ds.beforeCancel, "beforeCancel");
    on(ds.afterCancel, "afterCancel");
    on(ds.beforeDelete, "beforeDelete");
    on(ds.afterDelete, "afterDelete");
    on(ds.beforeScroll, "beforeScroll");
    on(ds.afterScroll, "afterScroll");
  }

  Field& f(const char* name) { return ds.fieldByName(name); }

  std::shared_ptr<testing::FakeDriver> driver = std::make_shared<testing::FakeDriver>();
  Connection conn{driver};
  Dataset ds{conn};
  Log events;
};

// prepare brings the dataset to the starting state, events are then cleared, and only the events
// of act are compared with expected.
struct EventCase {
  const char* name;
  std::function<void(Dataset&)> prepare;
  std::function<void(Dataset&)> act;
  Log expected;
};

TEST_F(DatasetTest, EventsFireInTheToolkitsOrder) {
  const std::vector<EventCase> cases{
      {"open",
       [](Dataset&) {},
       [](Dataset& d) { d.open(); },
       {"beforeOpen", "afterOpen", "afterScroll"}},
      {"next",
       [](Dataset& d) { d.open(); },
       [](Dataset& d) { d.next(); },
       {"beforeScroll", "afterScroll"}},
      {"insert",
       [](Dataset& d) { d.open(); },
       [](Dataset& d) { d.insert(); },
       {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"}},
      {"append",
       [](Dataset& d) { d.open(); },
       [](Dataset& d) { d.append(); },
       {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"}},
      {"edit",
       [](Dataset& d) { d.open(); },
       [](Dataset& d) { d.edit(); },
       {"beforeEdit", "afterEdit"}},
      {"post",
       [](Dataset& d) {
         d.open();
         d.edit();
       },
       [](Dataset& d) { d.post(); },
       {"beforePost", "afterPost"}},
      {"cancel",
       [](Dataset& d) {
         d.open();
         d.edit();
       },
       [](Dataset& d) { d.cancel(); },
       {"beforeCancel", "afterCancel"}},
      {"remove",
       [](Dataset& d) { d.open(); },
       [](Dataset& d) { d.remove(); },
       {"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}},
      {"scroll posts a pending edit",
       [](Dataset& d) {
         d.open();
         d.edit();
       },
       [](Dataset& d) { d.next(); },
       {"beforePost", "afterPost", "beforeScroll", "afterScroll"}},
      {"close",
       [](Dataset& d) { d.open(); },
       [](Dataset& d) { d.close(); },
       {"beforeClose", "afterClose"}},
  };
  recordEvents();
  for (const auto& c : cases) {
    // Each case starts from a closed dataset so that one case's state cannot leak into the next.
    ds.close();
    c.prepare(ds);
    events.clear();
    c.act(ds);
    EXPECT_EQ(events, c.expected) << c.name;
  }
}

// Rows show that insert and append fire beforeScroll before onNewRecord, that edit fires no
// scroll, and that scrolling with an edit pending posts it first.
TEST_F(DatasetTest, ABeforeEventThatThrowsCancelsTheOperation) {
  ds.open();
  ds.beforeInsert = [](Dataset&) { throw Abort(); };
  // An Abort from beforeInsert propagates and leaves the dataset in Browse with its three rows.
  EXPECT_THROW(ds.insert(), Abort);
  EXPECT_EQ(ds.recordCount(), 3);
  EXPECT_EQ(ds.state(), DatasetState::Browse);

  ds.edit();
  f("NOME") = Value("Novo");
  ds.beforePost = [](Dataset&) { throw Error("recusado"); };
  // A refusal in beforePost keeps the Edit state and the value the user typed.
  EXPECT_THROW(ds.post(), Error);
  EXPECT_EQ(ds.state(), DatasetState::Edit);
  EXPECT_EQ(f("NOME").asText(), "Novo");  // the user's input stays

  ds.beforePost = nullptr;
  ds.onNewRecord = [](Dataset&) { throw Error("sem padrão"); };
  ds.beforeInsert = nullptr;
  // Posts the pending edit so that the insert below starts from Browse.
  ds.post();
  // onNewRecord throws after the new row was placed, and the row is removed again.
  EXPECT_THROW(ds.insert(), Error);
  EXPECT_EQ(ds.recordCount(), 3);  // no half-made record left behind
  EXPECT_EQ(ds.state(), DatasetState::Browse);
}

TEST_F(DatasetTest, CancelRestoresTheValuesBeforeTheEdit) {
  ds.open();
  ds.next();
  ds.edit();
  f("NOME") = Value("Mudado");
  f("OBS") = Value("nota");
  EXPECT_EQ(f("NOME").oldValue(), Value("Beta"));
  EXPECT_TRUE(f("OBS").blobModified());
  EXPECT_FALSE(ds.updatesPending());  // an edit in progress is not a posted change
  ds.cancel();
  EXPECT_EQ(f("NOME").asText(), "Beta");
  // Row 2's OBS was Null, so cancel returns it to Null and clears the large-object flag.
  EXPECT_TRUE(f("OBS").isNull());
  EXPECT_FALSE(f("OBS").blobModified());
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Unmodified);
  EXPECT_FALSE(ds.updatesPending());

  ds.insert();
  f("NOME") = Value("Nova");
  ds.cancel();
  EXPECT_EQ(ds.recordCount(), 3);
  // Cancelling an insert removes the new row and shows the record that was current before.
  EXPECT_EQ(f("NOME").asText(), "Beta");
}

TEST_F(DatasetTest, InsertPlacesTheRowAndEditOnAnEmptyDatasetInserts) {
  ds.open();
  ds.next();
  ds.insert();
  // insert places the new row at the current position, row 2 after next, while append places it
  // after the last row, so recNo is 4.
  EXPECT_EQ(ds.recNo(), 2);
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  EXPECT_TRUE(f("CODIGO_EMPRESA").isNull());
  EXPECT_TRUE(f("CODIGO_EMPRESA").oldValue().isNull());
  ds.cancel();
  ds.append();
  EXPECT_EQ(ds.recNo(), 4);
  ds.cancel();

  driver->db->results[kSelect].rows.clear();
  ds.close();
  ds.open();
  // Edit on an empty dataset switches to inserting a new record.
  ds.edit();
  EXPECT_EQ(ds.state(), DatasetState::Insert);
}

TEST_F(DatasetTest, WritingNeedsEditStateAndAWritableField) {
  ds.open();
  // Writing in Browse throws, and a read-only field throws even in Edit.
  EXPECT_THROW(f("NOME") = Value("x"), Error);
  ds.edit();
  f("NOME").setReadOnly(true);
  EXPECT_THROW(f("NOME") = Value("x"), Error);
  // Values take the field's type; an 8-bit integer refuses what it cannot hold.
  f("FLAG") = Value("1");
  EXPECT_EQ(f("FLAG").value(), Value(1));
  EXPECT_EQ(f("FLAG").value().type(), ValueType::Integer);
  EXPECT_THROW(f("FLAG") = Value(300), Error);
  EXPECT_THROW(f("FLAG") = Value("abc"), Error);
  // Empty text set through setAsText stores Null, not an empty string.
  f("OBS").setAsText("");
  EXPECT_TRUE(f("OBS").isNull());  // typed empty text is Null
}

TEST_F(DatasetTest, RequiredChecksCanBeTurnedOff) {
  ds.open();
  f("NOME").setRequired(true);
  ds.insert();
  f("CODIGO_EMPRESA") = Value(9);
  try {
    ds.post();
    FAIL();
  } catch (const Error& e) {
    // The error names the missing field in quotes, and the dataset stays in Insert so the user can
    // fill it in.
    EXPECT_NE(std::string(e.what()).find("'NOME'"), std::string::npos);
  }
  EXPECT_EQ(ds.state(), DatasetState::Insert);
  ds.setRequiredChecks(false);
  // With checks off the same record posts and waits in the change log as Inserted.
  ds.post();
  EXPECT_EQ(ds.state(), DatasetState::Browse);
  EXPECT_EQ(ds.updateStatus(), UpdateStatus::Inserted);
}

// A large object counts as changed when its content was set since fetch or insert began.
TEST_F(DatasetTest, BlobModifiedTracksLargeObjectsOnly) {
  ds.open();
  ds.insert();
  // A freshly inserted record has no large-object change, and NOME, not being a large object, is
  // never flagged.
  EXPECT_FALSE(f("OBS").blobModified());
  f("NOME") = Value("x");
  EXPECT_FALSE(f("NOME").blobModified());
  f("OBS") = Value("texto");
  EXPECT_TRUE(f("OBS").blobModified());
  ds.post();
  EXPECT_TRUE(f("OBS").blobModified());  // until the change log is cleared
  ds.commitUpdates();
  EXPECT_FALSE(f("OBS").blobModified());
}

TEST_F(DatasetTest, Locate) {
  ds.open();
  struct Case {
    std::vector<std::string> fields;
    std::vector<Value> values;
    LocateOptions options;
    int expectedRecNo;  // 0: not found
  };
  const std::vector<Case> cases{
      {{"NOME"}, {Value("Beta")}, {}, 2},
      {{"NOME"}, {Value("BETA")}, {}, 0},
      {{"NOME"}, {Value("BETA")}, {.caseInsensitive = true}, 2},
      {{"NOME"}, {Value("beta l")}, {.partialKey = true}, 3},
      {{"NOME"}, {Value("BETA L")}, {.caseInsensitive = true, .partialKey = true}, 3},
      {{"NOME"}, {Value("Bet")}, {}, 0},
      {{"FLAG", "NOME"}, {Value(0), Value("beta larga")}, {}, 3},
      {{"CODIGO_EMPRESA"}, {Value("2")}, {}, 2},  // compared in the field's type
      {{"CODIGO_EMPRESA"}, {Value(2.0)}, {}, 2},
      {{"OBS"}, {Value()}, {}, 2},                // Null matches Null
      {{"CODIGO_EMPRESA"}, {Value("x")}, {}, 0},  // cannot be a code: no match
  };
  for (const auto& c : cases) {
    // Each case starts from the first record, so a failed locate is shown to leave the position at
    // 1.
    ds.first();
    const bool found = ds.locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.expectedRecNo != 0) << c.fields[0] << " " << c.values[0].asText();
    EXPECT_EQ(ds.recNo(), found ? c.expectedRecNo : 1) << c.fields[0];
  }
  // An unknown field name throws instead of reporting no match.
  EXPECT_THROW(ds.locate("NADA", Value(1)), Error);
}

TEST_F(DatasetTest, RefreshFindsTheRecordAgainByItsKey) {
  ds.open();
  // Only CODIGO_EMPRESA keeps every flag while the others keep just InUpdate, so refresh finds the
  // record again through the code alone.
  for (auto& fld : ds.fields()) fld->setProviderFlags(ProviderFlag::InUpdate);
  f("CODIGO_EMPRESA").setProviderFlags(ProviderFlags::all());
  ds.setRecNo(2);
  // Another workstation's row arrives before it.
  auto& rows = driver->db->results[kSelect].rows;
  // The new first row pushes Beta to index 2, which is the row changed on the next line.
  rows.insert(rows.begin(), {Value(0), Value("Zero"), Value(0), Value()});
  rows[2][1] = Value("Beta mudado");
  ds.refresh();
  // Refresh follows the record to its new position, row 3, and shows its new name.
  EXPECT_EQ(ds.recNo(), 3);
  EXPECT_EQ(f("NOME").asText(), "Beta mudado");

  ds.reopen();
  // reopen does not look for the record again; it starts at the first row.
  EXPECT_EQ(ds.recNo(), 1);
}

TEST_F(DatasetTest, RefreshRefusesToDropUnwrittenChangesButReopenDrops) {
  ds.open();
  ds.edit();
  f("NOME") = Value("x");
  // refresh first posts the edit and then refuses, because a posted change is waiting to be
  // written.
  EXPECT_THROW(ds.refresh(), Error);  // posted first, then refused
  EXPECT_EQ(f("NOME").asText(), "x");
  ds.reopen();
  // reopen drops both the edit and the pending change.
  EXPECT_EQ(f("NOME").asText(), "Alfa");
  EXPECT_FALSE(ds.updatesPending());
}

TEST_F(DatasetTest, ProviderFlagsByNameRefuseAnUnknownName) {
  ds.open();
  f("NOME").setRequired(true);
  try {
    // Every name is checked before any field changes, so the unknown name leaves NOME's flags
    // untouched.
    setProviderFlags(ds, {"NOME", "NAO_EXISTE"}, ProviderFlags::none());
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("NAO_EXISTE"), std::string::npos);
  }
  EXPECT_EQ(f("NOME").providerFlags(), ProviderFlags::all());  // nothing changed
  // Names are matched without case; the call also clears the required mark set on NOME above.
  setProviderFlags(ds, {"nome"}, ProviderFlag::InWhere);
  EXPECT_EQ(f("NOME").providerFlags(), ProviderFlags(ProviderFlag::InWhere));
  EXPECT_FALSE(f("NOME").required());
}

// --- data sources ---

class RecordingLink : public DataLink {
 public:
  // Keeps a reference to the log, so the log must outlive the link.
  explicit RecordingLink(Log& log) : log_(log) {}
  std::function<void()> onUpdateData;

 protected:
  void activeChanged() override { log_.push_back("active"); }
  void dataSetChanged() override { log_.push_back("dataset"); }
  void recordChanged(Field* field) override {
    // A null field means the whole record changed and is logged as "*".
    log_.push_back("record:" + (field ? field->name() : std::string("*")));
  }
  void editingChanged() override { log_.push_back("editing"); }
  // Called at the start of post, before its checks; the hook lets a test write a field there, as a
  // control flushing its text would.
  void updateData() override {
    log_.push_back("updateData");
    if (onUpdateData) onUpdateData();
  }

 private:
  Log& log_;
};

TEST_F(DatasetTest, DataLinksHearWhatChanged) {
  DataSource source(&ds);
  Log log;
  RecordingLink link(log);
  link.setDataSource(&source);
  int stateChanges = 0;
  std::vector<std::string> dataChanges;
  source.onStateChange = [&] { ++stateChanges; };
  source.onDataChange = [&](Field* fld) { dataChanges.push_back(fld ? fld->name() : "*"); };
  // Drops whatever attaching the link already logged.
  log.clear();

  ds.open();
  ds.next();
  // Opening is heard as "active" and the scroll by next as "dataset".
  EXPECT_EQ(log, (Log{"active", "dataset"}));
  log.clear();

  EXPECT_TRUE(source.edit());  // a control starts typing
  f("NOME") = Value("Gama");
  // The control flushes its text before the post's checks.
  link.onUpdateData = [&] { f("FLAG") = Value(1); };
  ds.beforePost = [&](Dataset&) { log.push_back("beforePost"); };
  ds.post();
  // Order of a post: editing when the edit starts, one record notice per field write, updateData
  // with the write it makes, then beforePost, editing again when the edit ends, and dataset after
  // the post.
  EXPECT_EQ(log, (Log{"editing", "record:NOME", "updateData", "record:FLAG", "beforePost",
                      "editing", "dataset"}));
  EXPECT_EQ(f("FLAG").asInteger(), 1);
  EXPECT_GE(stateChanges, 3);
  EXPECT_EQ(dataChanges.front(), "*");
  EXPECT_EQ(dataChanges[1], "NOME");
}

TEST_F(DatasetTest, DisabledControlsHearOneChangeAtTheEnd) {
  ds.open();
  DataSource source(&ds);
  Log log;
  RecordingLink link(log);
  link.setDataSource(&source);
  log.clear();
  // Disabling nests: only the second enable ends it, and the links then hear one "active" instead
  // of each scroll.
  ds.disableControls();
  ds.disableControls();
  ds.next();
  ds.next();
  EXPECT_TRUE(ds.controlsDisabled());
  ds.enableControls();
  EXPECT_TRUE(log.empty());
  ds.enableControls();
  EXPECT_EQ(log, (Log{"active"}));
  EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(DatasetTest, LinksSourcesAndDatasetsDetachSafely) {
  Log log;
  auto link = std::make_unique<RecordingLink>(log);
  {
    auto other = std::make_unique<Dataset>(conn);
    DataSource source(other.get());
    link->setDataSource(&source);
    EXPECT_TRUE(link->dataset() == other.get());
    other.reset();  // the dataset goes first
    // Destroying a dataset clears it from the source and from the links attached to that source.
    EXPECT_EQ(link->dataset(), nullptr);
    EXPECT_EQ(source.dataset(), nullptr);
  }
  // The source's destructor detached the link when the block ended.
  EXPECT_EQ(link->dataSource(), nullptr);  // the source went next

  DataSource source(&ds);
  link->setDataSource(&source);
  // Destroying a linked control removes it from the source's list, so the open below tells no
  // destroyed link.
  link.reset();  // a control destroyed while linked
  EXPECT_TRUE(source.links().empty());
  ds.open();  // nobody left to tell: no crash
  EXPECT_TRUE(ds.active());
}

}  // namespace
}  // namespace korva::db
