/*
 * Checks a player's identity before play and, for a minor, whether the current hour is one of
 * play. RealNameAuth starts the chain: network time is synced, the stored identity is posted, then
 * the age is asked for, then the time and the holiday if the player is under age. Each step passes
 * a StateCode continuation on to the next, and the final code decides whether the game's callback
 * runs, the form opens or the child notice shows. Callbacks hold a Ref and look it up again, so
 * replies that arrive after the component has gone are dropped.
 */
#include "game/compliance/AntiAddictionSDK.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Prefs.h"
#include "game/compliance/AntiAddictionUIMgr.h"
#include "game/compliance/IdentityMemory.h"
#include "game/compliance/IdentityVault.h"
#include "game/compliance/RealNameReplies.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/GUtil.h"
#include "game/nettime/NTPMgr.h"

namespace game {
namespace {

eng::Ref<AntiAddictionSDK> g_instance;

// Names the adult flag and the identity are saved under. Changing one makes earlier saves
// unreachable, so an adult would go through the whole check again.
constexpr const char* C_AdultKey = "isaAdult";
constexpr const char* C_NameKey = "idName";
constexpr const char* C_CardKey = "idcard";

using StateCode = AntiAddictionSDK::StateCode;

}  // namespace

DB_REGISTER_COMPONENT(AntiAddictionSDK);

AntiAddictionSDK* AntiAddictionSDK::Instance() {
  if (HasInstance()) return g_instance.Get();
  eng::GameObject* go = eng::GameObject::Create(C_ObjectName);
  eng::World::DontDestroyOnLoad(go);
  auto* sdk = go->AddComponent<AntiAddictionSDK>();
  g_instance = sdk;
  return sdk;
}

// An instance marked for destruction counts as gone, so Instance() builds a new object instead of
// handing out the dying one.
bool AntiAddictionSDK::HasInstance() {
  auto* s = g_instance.Get();
  return s && !s->IsPendingDestroy();
}

void AntiAddictionSDK::RealNameAuth(const std::string& uid, std::function<void()> callBack) {
  // Once the adult flag is stored, the callback runs synchronously and no request is sent. The
  // same happens when there is no build config or it has the check turned off.
  isaAdult = eng::Prefs::GetInt(C_AdultKey, 0);
  auto cfg = GUtil::GetBuildConfig();
  if (!cfg || !cfg->IsAntiAdd || isaAdult == 1) {
    if (callBack) callBack();
    return;
  }
  IdentityMemory::Hold();
  if (!isInit) {
    clientInfo["game_id"] = cfg->RealNameGameId;
    clientInfo["game_secret"] = cfg->RealNameGameSecret;
    _baseUrl = cfg->RealNameBaseUrl;
    _timeBaseUrl = cfg->RealNameTimeBaseUrl;
    idName = IdentityVault::Load(C_NameKey);
    idcard = IdentityVault::Load(C_CardKey);
    isInit = true;
  }
  // Both are set before the sync starts, because submit reads userid when it runs and PassAndClose
  // takes the callback at the end of the chain.
  userid = uid;
  _callBack = std::move(callBack);
  AntiAddictionUIMgr::GetInstance()->Init(userid);

  eng::Ref<AntiAddictionSDK> self(this);
  auto submit = [self] {
    if (auto* s = self.Get())
      s->Realname(s->idName, s->idcard, s->userid, [self](StateCode c) {
        if (auto* s2 = self.Get()) s2->FirstAttempt(c);
      });
  };
  SyncNetworkTime(submit);
}

void AntiAddictionSDK::SyncNetworkTime(std::function<void()> done) {
  // When this hook is set it replaces the whole query and takes over the duty of calling done; the
  // check stalls if it does not.
  if (S_SyncNetworkTime) {
    S_SyncNetworkTime(std::move(done));
    return;
  }
  // The query blocks for up to its time-outs: on a worker, so the spinner
  // turns meanwhile; the result is taken on the main thread.
  NTPMgr::Instance();
  // The settings are read here, on the calling thread, and the worker gets its own copy.
  std::thread([settings = NTPMgr::CurrentSettings(), done = std::move(done)] {
    NTPSyncResult result = NTPMgr::QueryNetworkTime(settings);
    eng::MainThreadQueue::Post([result, done] {
      // The result is dropped if the manager has gone meanwhile, but done runs regardless, so a
      // failed sync does not stop the check.
      if (NTPMgr::HasInstance()) NTPMgr::Instance()->ApplySyncResult(result, nullptr);
      done();
    });
  }).detach();
}

// Handles the outcome of the stored identity. A network, parse or parameter error opens the form
// without a message, since the player has not typed anything yet.
void AntiAddictionSDK::FirstAttempt(StateCode code) {
  auto* ui = AntiAddictionUIMgr::GetInstance();
  switch (code) {
    case StateCode::ServerWorksError: {
      StartLockOut();
      ui->OnRealNameParamFail(errorMsg);
      // Busy at the very start: the form comes once the lock-out is over, so
      // the player is not left with a spinner for good.
      eng::Ref<AntiAddictionSDK> self(this);
      // Waits as long as the lock-out, queued after it. Paramerror is passed just to reach the
      // default branch, which opens the form.
      DelayCallUtil::DelayCall(
          static_cast<float>(ReConnetime),
          [self] {
            if (auto* s = self.Get()) s->FirstAttempt(StateCode::Paramerror);
          },
          true);
      break;
    }
    case StateCode::IsChild: ui->IsOnChild(); break;
    case StateCode::Success: PassAndClose(true); break;
    default: {
      ui->StartReName();
      eng::Ref<AntiAddictionSDK> self(this);
      ui->SendUserInfo = [self](const std::string& n, const std::string& c, const std::string& u) {
        if (auto* s = self.Get()) s->SubmitForm(n, c, u);
      };
      break;
    }
  }
}

void AntiAddictionSDK::SubmitForm(const std::string& name, const std::string& card, const std::string& uid) {
  if (_submitting) return;  // one submission at a time
  auto* ui = AntiAddictionUIMgr::GetInstance();
  // During a lock-out the last message is shown again and no request goes out.
  if (!reCbl) {
    ui->OnRealNameParamFail(errorMsg);
    return;
  }
  eng::Ref<AntiAddictionSDK> self(this);
  // Realname clears _submitting before this handler runs, so after a refusal the player can submit
  // again at once, unless a lock-out has begun.
  Realname(name, card, uid, [self](StateCode c) {
    auto* s = self.Get();
    if (!s) return;
    auto* u = AntiAddictionUIMgr::GetInstance();
    switch (c) {
      case StateCode::Success: s->PassAndClose(false); break;
      case StateCode::IsChild: u->IsOnChild(); break;
      case StateCode::ServerWorksError:
        s->StartLockOut();
        u->OnRealNameParamFail(s->errorMsg);
        break;
      default: u->OnRealNameParamFail(s->errorMsg); break;
    }
  });
}

void AntiAddictionSDK::PassAndClose(bool callFirst) {
  // The callback is taken out before it is called, so it fires at most once, and a new one set by
  // a RealNameAuth call from inside it is not overwritten. The first attempt calls it before the
  // UI closes, the form afterwards.
  auto cb = std::move(_callBack);
  _callBack = nullptr;
  if (callFirst && cb) cb();
  if (AntiAddictionUIMgr::HasInstance()) AntiAddictionUIMgr::GetInstance()->OnRealNameSueecess();
  if (!callFirst && cb) cb();
}

void AntiAddictionSDK::StartLockOut() {
  reCbl = false;
  eng::Ref<AntiAddictionSDK> self(this);
  DelayCallUtil::DelayCall(
      static_cast<float>(ReConnetime),
      [self] {
        if (auto* s = self.Get()) s->reCbl = true;
      },
      true);
}

void AntiAddictionSDK::Realname(const std::string& name, const std::string& card, const std::string& uid,
                                StateHandler cont) {
  _submitting = true;
  eng::Ref<AntiAddictionSDK> self(this);
  // Every end of the chain clears the submitting mark first.
  auto done = [self, cont](StateCode c) {
    if (auto* s = self.Get()) {
      s->_submitting = false;
      // Stored (sealed) when it passed; the copies in memory are not needed again.
      IdentityMemory::Wipe(s->idName);
      IdentityMemory::Wipe(s->idcard);
    }
    if (cont) cont(c);
  };
  HttpResponces r;
  r.OnNetworkDisconnect = [done] { done(StateCode::Neterror); };
  r.OnFailed = [done](const std::string&, const std::string&) { done(StateCode::Paramerror); };
  // name and card are copied into the handler: on the first attempt they refer to idName and
  // idcard themselves, which done wipes.
  r.OnSuessces = [self, done, name, card, uid](const std::string& text) {
    auto* s = self.Get();
    if (!s) return;
    AuthReply reply;
    if (auto why = ParseAuthReply(text, reply)) {
      eng::Log::Error("解析错误：" + *why);
      done(StateCode::Jsonerror);
      return;
    }
    // Code 0 means the identity was accepted, not that the player may play. It is saved now,
    // before done wipes it, and done travels on as the continuation, so _submitting stays set
    // until the age and time are settled.
    if (reply.code == 0) {
      s->idName = name;
      s->idcard = card;
      s->SaveCash();
      s->QueryStatus(uid, done);
    } else if (reply.code == C_BusyCode) {
      s->errorMsg = C_BusyMsg;
      done(StateCode::ServerWorksError);
    } else {
      s->errorMsg = C_WrongIdMsg;
      done(StateCode::Paramerror);
    }
  };
  Send("POST", _baseUrl + C_AuthPath, Body({{"idname", name}, {"idcard", card}, {"user_id", uid}}), std::move(r));
}

void AntiAddictionSDK::QueryStatus(const std::string& uid, StateHandler cont) {
  eng::Ref<AntiAddictionSDK> self(this);
  HttpResponces r;
  r.OnNetworkDisconnect = [cont] { cont(StateCode::Neterror); };
  r.OnFailed = [cont](const std::string&, const std::string&) { cont(StateCode::Paramerror); };
  r.OnSuessces = [self, cont](const std::string& text) {
    auto* s = self.Get();
    if (!s) return;
    UserInfo info;
    if (auto why = ParseUserInfo(text, info)) {
      eng::Log::Error("解析错误：" + *why);
      cont(StateCode::Jsonerror);
      return;
    }
    s->age = info.info.age;
    // Only the adult result is stored. A minor is checked afresh on each RealNameAuth, because the
    // answer depends on the hour.
    if (s->age >= C_AdultAge) {
      s->isaAdult = 1;
      eng::Prefs::SetInt(C_AdultKey, 1);
      eng::Prefs::Save();
      cont(StateCode::Success);
    } else {
      s->CheckPlayTime(cont);
    }
  };
  Send("POST", _baseUrl + C_StatusPath, Body({{"user_id", uid}}), std::move(r));
}

// Asks for the time first, then the holiday, then decides. No failure here ends the chain: without
// a usable time reply the NTP clock stands in.
void AntiAddictionSDK::CheckPlayTime(StateHandler cont) {
  eng::Ref<AntiAddictionSDK> self(this);
  auto withTime = [self, cont](const std::tm& local) {
    auto* s = self.Get();
    if (!s) return;
    // The holiday answer is read for the log only: a weekday holiday is no
    // day of play.
    HttpResponces h;
    // All three outcomes of the holiday request end here, with the time read before that request
    // was sent.
    auto decide = [self, cont, local] {
      if (auto* s2 = self.Get()) s2->DecidePlayTime(local, cont);
    };
    h.OnNetworkDisconnect = decide;
    h.OnFailed = [decide](const std::string&, const std::string&) { decide(); };
    h.OnSuessces = [decide](const std::string& text) {
      HolidayContent holiday;
      if (auto why = ParseHolidayContent(text, holiday)) eng::Log::Error("解析错误：" + *why);
      decide();
    };
    s->Send("POST", s->_baseUrl + C_HolidayPath, s->Body({}), std::move(h));
  };
  HttpResponces r;
  r.OnNetworkDisconnect = [self, withTime] {
    if (auto* s = self.Get()) withTime(s->NetworkLocalNow());
  };
  r.OnFailed = [self, withTime](const std::string&, const std::string&) {
    if (auto* s = self.Get()) withTime(s->NetworkLocalNow());
  };
  r.OnSuessces = [self, withTime](const std::string& text) {
    auto* s = self.Get();
    if (!s) return;
    TimeContent t;
    if (auto why = ParseTimeContent(text, t)) {
      eng::Log::Error("解析错误：" + *why);
      withTime(s->NetworkLocalNow());
      return;
    }
    withTime(t.timer);
  };
  Send("GET", _timeBaseUrl + C_TimePath, Body({}), std::move(r));
}

void AntiAddictionSDK::DecidePlayTime(const std::tm& local, StateHandler cont) {
  // tm_wday counts from Sunday as 0, so these are Friday, Saturday and Sunday, and play is open
  // from 20:00 to 20:59. Saturday 20:15 passes with a timer of 59 - 15 = 44 minutes; 21:00 gives
  // IsChild. At 20:59 the timer is 0 minutes.
  const bool playDay = local.tm_wday == 5 || local.tm_wday == 6 || local.tm_wday == 0;
  if (playDay && local.tm_hour == 20) {
    cont(StateCode::Success);
    StartChildTimer(59 - local.tm_min);
  } else {
    cont(StateCode::IsChild);
  }
}

void AntiAddictionSDK::StartChildTimer(int minutes) {
  // Captures the user id and no Ref, so the time-up notice does not depend on this component still
  // being there. 44 minutes become 2640 seconds.
  DelayCallUtil::DelayCall(
      static_cast<float>(minutes) * 60.f,
      [uid = userid] {
        eng::Log::Error(C_ChildTimeUpLog);
        // Has to be read before GetInstance, after which it could no longer tell that the UI was
        // closed. A UI that was closed needs Init before it can show the notice.
        const bool closed = !AntiAddictionUIMgr::HasInstance();
        auto* ui = AntiAddictionUIMgr::GetInstance();
        if (closed) ui->Init(uid);
        ui->IsOnChild();
      },
      true);
}

std::tm AntiAddictionSDK::NetworkLocalNow() const {
  if (S_NetworkLocalNow) return S_NetworkLocalNow();
  DateTime now = NTPMgr::Instance()->GetNTPDateTimeLocalZone();
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  // DecidePlayTime relies on the weekday, hour and minute.
  tm.tm_year = now.Year() - 1900;
  tm.tm_mon = now.Month() - 1;
  tm.tm_mday = now.Day();
  tm.tm_hour = now.Hour();
  tm.tm_min = now.Minute();
  tm.tm_sec = now.Second();
  tm.tm_wday = now.DayOfWeek();
  return tm;
}

void AntiAddictionSDK::SaveCash() {
  IdentityVault::Store(C_NameKey, idName);
  IdentityVault::Store(C_CardKey, idcard);
  eng::Prefs::Save();
}

void AntiAddictionSDK::OnApplicationPause(bool paused) {
  // Only an identity still in memory (a check under way) is saved again; an
  // empty one would erase the stored one.
  if (paused && isInit && !idName.empty()) SaveCash();
}

eng::OrderedJson AntiAddictionSDK::Body(std::initializer_list<std::pair<const char*, std::string>> extra) const {
  eng::OrderedJson body = eng::OrderedJson::object();
  for (const char* k : {"game_id", "game_secret"}) {
    auto it = clientInfo.find(k);
    body[k] = it == clientInfo.end() ? "" : it->second;
  }
  // Added last, so an extra field with the same key would replace the game id or secret.
  for (const auto& [k, v] : extra) body[k] = v;
  return body;
}

void AntiAddictionSDK::Send(const std::string& method, const std::string& url, const eng::OrderedJson& body,
                            HttpResponces r) {
  eng::HttpRequest req;
  req.Method = method;
  req.Url = url;
  req.Headers.emplace_back("Content-Type", C_ContentType);
  // Compact output. Invalid UTF-8, as a typed name might contain, is replaced; the default handler
  // would throw.
  req.Body = body.dump(-1, ' ', false, eng::OrderedJson::error_handler_t::replace);
  req.TimeoutMs = S_RequestTimeoutMs;
  req.MaxBodyBytes = C_MaxReplyBytes;
  eng::Ref<AntiAddictionSDK> self(this);
  eng::HttpClient::SendAsync(std::move(req), [self, url, r = std::move(r)](const eng::HttpResponse& res) {
    auto* s = self.Get();
    if (!s) return;
    // A transport error and a status outside 200-299 are treated alike. errorMsg is set before the
    // handler runs, because the handlers further up show it to the player.
    if (res.Error != eng::HttpError::None || res.Status < 200 || res.Status >= 300) {
      s->errorMsg = C_NetErrorMsg;
      if (r.OnNetworkDisconnect) r.OnNetworkDisconnect();
      eng::Log::Error(std::string("请求失败：") + C_NetErrorMsg + "url:" + url);
      return;
    }
    // A successful status with no body, such as 204, goes to OnFailed, so the parsers are not
    // given an empty text.
    if (res.Body.empty()) {
      s->errorMsg = res.ErrorText;
      if (r.OnFailed) r.OnFailed(res.ErrorText, std::to_string(res.Status));
      eng::Log::Error("系统错误：" + s->errorMsg);
      return;
    }
    if (r.OnSuessces) r.OnSuessces(res.Body);
  });
}

}  // namespace game
