#pragma once
// The three ways one request to the real-name service ends.
#include <functional>
#include <string>

namespace game {

struct HttpResponces {
  std::function<void(const std::string& text)> OnSuessces;
  std::function<void()> OnNetworkDisconnect;
  // The request's error text and the HTTP status code as decimal text.
  std::function<void(const std::string& error, const std::string& code)> OnFailed;
};

}  // namespace game
