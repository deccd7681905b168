/*
 * Builds a P-256 key and a certificate signed with that same key, then writes both as PEM files.
 * The certificate is filled in before it is signed, because the signature covers its fields and
 * extensions. A failure of key creation, an extension, signing or writing yields empty paths,
 * which callers test for.
 */
#include "SelfSignedCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace dbtest {
namespace {

bool AddExt(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

SelfSignedCert MakeSelfSignedCert(const std::string& dir, const std::string& dnsName) {
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, void (*)(X509*)> cert(X509_new(), X509_free);
  if (!key || !cert) return {};
  X509* c = cert.get();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  // Valid from an hour ago until an hour from now, so a slightly different clock does not matter.
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 3600);
  X509_set_pubkey(c, key.get());
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(dnsName.c_str()), -1,
                             -1, 0);
  X509_set_issuer_name(c, name);
  if (!AddExt(c, NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExt(c, NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !AddExt(c, NID_subject_alt_name, "DNS:" + dnsName) || X509_sign(c, key.get(), EVP_sha256()) == 0)
    return {};

  SelfSignedCert out{dir + "/cert.pem", dir + "/key.pem"};
  FILE* cf = std::fopen(out.CertFile.c_str(), "wb");
  FILE* kf = std::fopen(out.KeyFile.c_str(), "wb");
  bool ok = cf && kf && PEM_write_X509(cf, c) == 1 &&
            PEM_write_PrivateKey(kf, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // Either file may have failed to open, so each is closed on its own.
  if (cf) std::fclose(cf);
  if (kf) std::fclose(kf);
  return ok ? out : SelfSignedCert{};
}

}  // namespace dbtest
