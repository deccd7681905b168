#pragma once
// Compile-time build switches. The screen-recording build starts rich, owns
// every weapon, has every chapter finished and gets ads granted at once; the
// shipped build has it off. Tests may turn it on to check those paths.
namespace game {

class BuildSwitches {
 public:
  static bool IsDyRecordScreenVersion() { return S_isDyRecordScreenVersion; }
  static void SetDyRecordScreenVersionForTest(bool on) { S_isDyRecordScreenVersion = on; }

 private:
#ifdef DB_DY_RECORD_SCREEN_VERSION
  static inline bool S_isDyRecordScreenVersion = true;
#else
  static inline bool S_isDyRecordScreenVersion = false;
#endif
};

}  // namespace game
