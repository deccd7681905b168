#pragma once
// The members of a buff-factor row, shared by the endless waves
// (BuffFactorCfg) and the chapter levels (PveBuffFactorCfg).
#include <string>
#include <tuple>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

template <class Row, class Table>
class BuffFactorCfgShape : public CfgEntry<Row, Table> {
 public:
  int AddAtk = 0;
  int AddMoveSpeed = 0;
  int AddMaxHp = 0;
  int HealHp = 0;
  int AddAttackSpeed = 0;
  int GotCoin = 0;
  int SuckBloodV1 = 0;
  int SuckBloodV2 = 0;
  int CritV1 = 0;
  int CritV2 = 0;

  // Id first, then the members in declaration order.
  static constexpr auto ShapeFields() {
    return std::tuple{DB_JF(Row, Id),
                      DB_JF(Row, AddAtk),
                      DB_JF(Row, AddMoveSpeed),
                      DB_JF(Row, AddMaxHp),
                      DB_JF(Row, HealHp),
                      DB_JF(Row, AddAttackSpeed),
                      DB_JF(Row, GotCoin),
                      DB_JF(Row, SuckBloodV1),
                      DB_JF(Row, SuckBloodV2),
                      DB_JF(Row, CritV1),
                      DB_JF(Row, CritV2)};
  }
};

}  // namespace game
