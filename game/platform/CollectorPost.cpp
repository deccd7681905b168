/*
 * Builds one HTTP request and reduces its outcome to a single number.
 */
#include "game/platform/CollectorPost.h"

#include "engine/net/HttpClient.h"

namespace game {

int CollectorPost(const std::string& url, const std::string& body, const std::atomic<bool>& cancel) {
  eng::HttpRequest r;
  r.Method = "POST";
  r.Url = url;
  r.Body = body;
  r.Headers = {{"Content-Type", "application/x-ndjson"}};
  r.TimeoutMs = 10000;
  r.Cancel = &cancel;
  eng::HttpResponse res = eng::HttpClient::Send(r);
  // A transport error becomes 0, outside the uploader's accepted 200 to 299, so the batch is
  // retried.
  return res.Error == eng::HttpError::None ? res.Status : 0;
}

}  // namespace game
