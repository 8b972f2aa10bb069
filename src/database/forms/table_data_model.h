#pragma once
// The data view's grid model over one table: rows are fetched from a streaming cursor as
// the grid scrolls (a batch of the cached-rows size at a time), edits are written back keyed
// on the primary key with bound values, and a filter or filter group narrows the rows shown.
#include <QAbstractTableModel>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/table_browse.h"
#include "database/table_cursor.h"
#include "platform/prompter.h"

namespace qz {

enum class FilterGroup { None, Pending, Affected, Fetched, Conflicting };

class TableDataModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Opens the table; throws DbError when it cannot be opened. db must outlive the model.
  TableDataModel(DbConnection& db, std::string table, int cache_rows, Prompter& prompter,
                 QObject* parent = nullptr);
  ~TableDataModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  const std::string& Table() const { return table_; }
  const std::vector<TableField>& Fields() const { return fields_; }
  const std::vector<std::string>& ColumnNames() const { return names_; }
  bool HasKey() const { return !keys_.empty(); }
  void SetEditing(bool on) { editing_ = on; }
  // The shown row's values; its previous value of a column when it was changed (else none).
  const DbRow& RowValues(int row) const;
  DbValue PreviousValue(int row, int column) const;
  bool Changed(int row) const;
  // Fetches until the end of the data.
  void FetchAll();
  bool AllFetched() const { return done_; }

  // Narrows the rows shown; throws FilterError for a filter text that cannot be read.
  void SetFilter(const std::string& text, bool filtered);
  void SetGroup(FilterGroup group);
  // The first shown row at or after from that matches filter, fetching as needed; -1 none.
  int FindFrom(int from, const RowFilter& filter);
  int Locate(const LocateRequest& request);

  // "Insert": a new row before the shown row `before` (at the end when there is none); the
  // user types its values and PostInsert writes them. One new row at a time: while one is
  // pending its row is returned.
  int BeginInsert(int before);
  // The pending new row's shown row; -1 when none.
  int InsertingRow() const;
  bool Inserting() const { return inserting_ >= 0; }
  // Writes the pending new row: an INSERT of the columns typed, values bound. False, with the
  // server's message shown and the row kept as typed, when the server refuses it.
  bool PostInsert();
  // Drops the pending new row.
  void CancelInsert();

  // Deletes a shown row from the table; false (with the server's message shown) on failure.
  bool DeleteShownRow(int row);
  // Reopens the table (after "&Empty..." or Refresh).
  void Reopen();

 private:
  struct Stored {
    DbRow values;
    DbRow previous;  // before the last change; empty when unchanged
    bool conflicting = false;
    std::vector<bool> typed{};  // of a new row: the columns given a value
  };
  bool FetchBatch();
  bool Shows(const Stored& s) const;
  void Rebuild();
  DbRow KeyValues(const Stored& s) const;
  int ColumnOf(const std::string& name) const;
  // The shown row of a stored index; -1 when not shown.
  int ShownRowOf(int stored) const;
  // Keeps the stored indexes in step when rows_ gains (+1) or loses (-1) the row at stored.
  void ShiftStored(int stored, int by);

  DbConnection& db_;
  std::string table_;
  int batch_;
  Prompter& prompter_;
  std::unique_ptr<TableCursor> cursor_;
  std::vector<TableField> fields_;
  std::vector<std::string> names_;
  std::vector<std::string> keys_;
  std::vector<Stored> rows_;
  std::vector<int> shown_;  // indexes into rows_
  bool done_ = false;
  bool editing_ = false;
  RowFilter filter_;
  bool filtered_ = false;
  FilterGroup group_ = FilterGroup::None;
  int affected_ = -1;
  int inserting_ = -1;  // stored index of the pending new row
};

}  // namespace qz
