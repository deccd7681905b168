#pragma once
// Process-wide platform facts and settings: the data folder, the target
// frame rate, the multi-touch switch, the platform, quitting.
#include <string>

namespace eng {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
 public:
  static RuntimePlatform Platform();
  static bool IsMobilePlatform();
  static bool IsEditor() { return false; }
  static bool IsPlaying();

  // Where saves and logs go: --data-dir, else the per-user preference folder.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(const std::string& dir);
  // Called after each committed write under the data path. In the browser
  // the folder is a copy in memory of the page's IndexedDB, and this queues
  // the copy back; on the desktop a write is already the kernel's.
  static void FlushPersistentData();

  static int TargetFrameRate();  // <= 0: unlimited
  static void SetTargetFrameRate(int fps);
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  static bool IsHeadless();

  static void Quit();
  static bool QuitRequested();

  static void SetPlaying(bool playing);
  static void SetHeadless(bool headless);
  static void ResetQuit();
};

}  // namespace eng
