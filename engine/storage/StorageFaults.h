#pragma once
// A full disk under the key-value store, for tests and drills of what the
// game does when nothing can be saved. The first call puts a thin layer
// between SQLite and the files of every store opened from then on; while the
// disk is "full", a write that would make a file longer fails as a full disk
// fails (SQLITE_FULL) and no new shared memory can be made, while writes into
// space a file already has still succeed, as they do on a real full disk.
// When it is not full the layer only passes every call through.
namespace eng {

class StorageFaults {
 public:
  static void SetDiskFull(bool full);
  static bool DiskFull();
};

}  // namespace eng
