#pragma once
// A throwaway self-signed certificate for "localhost" (a DNS name only, no IP
// address), written as PEM files for a loopback TLS server.
#include <string>

namespace dbtest {

struct SelfSignedCert {
  std::string CertFile;
  std::string KeyFile;
};

// Writes cert.pem and key.pem into dir; empty paths on failure.
SelfSignedCert MakeSelfSignedCert(const std::string& dir, const std::string& dnsName);

}  // namespace dbtest
