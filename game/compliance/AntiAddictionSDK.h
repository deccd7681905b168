#pragma once
// The real-name check before play. A player not yet known as an adult passes
// an identity check with the real-name service; the service tells the age.
// Adults pass once for good. Minors may play on Friday, Saturday and Sunday
// from 20:00 to 21:00 local time only: outside that hour they see a notice
// whose only button quits, inside it a timer ends play at the end of the
// hour. Requests run from the main thread and their answers are handled
// there; anything the service answers is untrusted.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "game/compliance/HttpResponces.h"

namespace game {

class AntiAddictionSDK : public eng::Component {
 public:
  enum class StateCode : int32_t {
    Neterror = 0,          // the request failed at the network or HTTP level
    Success = 1,           // the player may play now
    Paramerror = 2,        // identity rejected, or an empty answer
    Jsonerror = 3,         // the answer was unreadable
    IsChild = 4,           // a minor outside the allowed hour
    ServerWorksError = 5,  // the service is busy
  };
  using StateHandler = std::function<void(StateCode)>;

  static constexpr const char* C_ObjectName = "AntiAddictionSDK";
  static constexpr const char* C_AuthPath = "/larch/notoken/realname/auth";
  static constexpr const char* C_StatusPath = "/larch/notoken/realname/auth/status";
  static constexpr const char* C_HolidayPath = "/larch/notoken/realname/holiday/check";
  static constexpr const char* C_TimePath = "/tavro-sdk/api/v1/time";
  static constexpr const char* C_ContentType = "application/json;charset=utf-8";
  static constexpr const char* C_NetErrorMsg = "网络连接失败！如果多次失败请重启游戏尝试！";
  static constexpr const char* C_BusyMsg = "实名认证服务繁忙,请稍后重试";
  static constexpr const char* C_WrongIdMsg = "身份证信息错误！";
  static constexpr const char* C_ChildTimeUpLog = "小孩的时间到了！";
  static constexpr int C_BusyCode = 112008;
  static constexpr int C_AdultAge = 18;
  // Answers are a few hundred bytes; anything far bigger is refused.
  static constexpr size_t C_MaxReplyBytes = 64 * 1024;
  static inline int S_RequestTimeoutMs = 10000;

  // Network time as the check uses it: a synchronisation to wait for before
  // the first submission, and the local date and time when the service's
  // clock cannot be read. NTPMgr unless set (tests set both).
  static inline std::function<void(std::function<void()> done)> S_SyncNetworkTime;
  static inline std::function<std::tm()> S_NetworkLocalNow;

  int32_t age = 16;
  bool isInit = false;
  std::string idName;
  std::string idcard;
  int32_t isaAdult = 0;
  int32_t ReConnetime = 3;
  bool reCbl = true;
  std::string userid;
  std::string errorMsg;
  std::map<std::string, std::string> clientInfo;

  static AntiAddictionSDK* Instance();
  static bool HasInstance();

  // The whole check; callBack runs once, on the main thread, when play may
  // start (at once when the check is switched off or the player is a known
  // adult), and never for a minor outside the allowed hour.
  void RealNameAuth(const std::string& userid, std::function<void()> callBack);
  // Submits an identity; cont gets the outcome.
  void Realname(const std::string& name, const std::string& card, const std::string& userid, StateHandler cont);
  // Stores the cached identity (sealed) and flushes the store.
  void SaveCash();

  void OnApplicationPause(bool paused) override;

  // A submission is on its way (confirm presses wait for it).
  bool IsSubmitting() const { return _submitting; }

 private:
  void FirstAttempt(StateCode code);
  void SubmitForm(const std::string& name, const std::string& card, const std::string& uid);
  void QueryStatus(const std::string& uid, StateHandler cont);
  void CheckPlayTime(StateHandler cont);
  void DecidePlayTime(const std::tm& local, StateHandler cont);
  void StartLockOut();
  void StartChildTimer(int minutes);
  void PassAndClose(bool callFirst);
  std::tm NetworkLocalNow() const;
  void SyncNetworkTime(std::function<void()> done);
  eng::OrderedJson Body(std::initializer_list<std::pair<const char*, std::string>> extra) const;
  void Send(const std::string& method, const std::string& url, const eng::OrderedJson& body, HttpResponces r);

  std::function<void()> _callBack;
  std::string _baseUrl;
  std::string _timeBaseUrl;
  bool _submitting = false;
};

}  // namespace game
