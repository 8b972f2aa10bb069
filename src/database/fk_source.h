#pragma once
// Foreign-key values: the key tuples a parent table holds (the rows there before the run and
// those the run put there), drawn whole for each child row, uniformly or with a Zipf skew so
// that some parents get many children; and, for a key the child must not repeat, the parents'
// tuples taken in an order that never gives the same combination twice.
#include <cstdint>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "generation/random_source.h"

namespace qz {

class ParentKeys {
 public:
  // Reads the distinct tuples of columns in parent (tuples with a NULL left out). Throws
  // DbError.
  void Load(DbConnection& db, const std::string& parent, const std::vector<std::string>& columns);
  std::size_t Count() const { return tuples_.size(); }
  const DbRow& Tuple(std::size_t i) const { return tuples_[i]; }
  // skew 0: every parent alike; skew s > 0: the k-th parent weighs 1 / k^s.
  void SetSkew(double skew);
  // The index of a drawn tuple (Count() must not be 0).
  std::size_t Draw(RandomSource& random) const;

 private:
  std::vector<DbRow> tuples_;
  std::vector<double> cumulative_;  // Zipf weights summed, when skewed
};

// The index-th combination (0-based) of one tuple from each of the parents, counts[i] tuples
// each: combination index is unique for index < the product of the counts.
std::vector<std::size_t> CombinationAt(std::uint64_t index, const std::vector<std::size_t>& counts);

}  // namespace qz
