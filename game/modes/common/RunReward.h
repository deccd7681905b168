#pragma once
// The coins of a run, paid once at the moment its result is decided (a won
// chapter, a lost chapter given up, an endless run over), so a quit or a kill
// on the result screen keeps them. Whatever the mode stores with the decision
// (the chapter finished, the run's end, the records) goes into the same
// write: the caller holds a SaveBatch around the payment.
#include <string_view>

namespace game {

class RunReward {
 public:
  // Pays `coins` the first time only and logs "<who>: <what> pays N coins";
  // answers whether it paid.
  bool Pay(int coins, std::string_view who, std::string_view what);
  bool IsPaid() const { return _paid; }

 private:
  bool _paid = false;
};

}  // namespace game
