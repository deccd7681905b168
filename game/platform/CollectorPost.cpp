/*
 * Sends one blocking POST of newline-delimited JSON and folds every transport error into status 0,
 * which the uploader treats as a refusal.
 */
#include "game/platform/CollectorPost.h"

#include "engine/net/HttpClient.h"

namespace game {

int CollectorPost(const std::string& url, const std::string& body) {
  eng::HttpRequest r;
  r.Method = "POST";
  r.Url = url;
  r.Body = body;
  r.Headers = {{"Content-Type", "application/x-ndjson"}};
  r.TimeoutMs = 10000;
  eng::HttpResponse res = eng::HttpClient::Send(r);
  return res.Error == eng::HttpError::None ? res.Status : 0;
}

}  // namespace game
