/*
 * Builds a small certificate chain in memory with OpenSSL and hands it over as Qt objects. The
 * authority signs its own certificate first, because the server certificate takes its issuer name
 * and signature from that finished certificate and its key. Smart pointers free the keys and
 * certificates on each return path.
 */
#include "TestCertificateAuthority.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr makeKey()
{
    return KeyPtr(EVP_EC_gen("P-256"), &EVP_PKEY_free);
}

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Extension values may refer to the context: "hash" is computed from the subject's public key,
    // so that key must already be set.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext stores a copy, so the local extension is freed whether or not adding worked.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// issuer and issuerKey null: self-signed.
CertPtr makeCertificate(
    EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey, bool isCa)
{
    CertPtr certificate(X509_new(), &X509_free);
    if (!certificate)
        return certificate;
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Starts an hour back, so a slightly slow clock still accepts it; it runs out 24 hours from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own issuer, so its subject name has to be filled in before
    // this.
    X509* signer = issuer ? issuer : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));

    bool ok = true;
    if (isCa) {
        ok = addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE")
            && addExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign")
            && addExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        // Clients match the host against the alternative names, so the address is listed both as
        // an IP and as DNS text.
        ok = addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE")
            && addExtension(certificate.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment")
            && addExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth")
            && addExtension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:127.0.0.1");
    }
    // Signing comes last because the signature covers all the fields set above. X509_sign returns
    // the signature's size, so zero means failure.
    if (!ok || X509_sign(certificate.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return CertPtr(nullptr, &X509_free);
    return certificate;
}

QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO; this copy outlives it.
    return QByteArray(data, static_cast<qsizetype>(length));
}

QSslCertificate toQt(X509* certificate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), certificate);
    return QSslCertificate(bioBytes(bio.get()), QSsl::Pem);
}

QSslKey toQt(EVP_PKEY* key)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    // The algorithm named here must match the kind of key makeKey() generates.
    return QSslKey(bioBytes(bio.get()), QSsl::Ec, QSsl::Pem);
}

} // namespace

TestCertificateAuthority TestCertificateAuthority::create()
{
    TestCertificateAuthority authority;
    KeyPtr caKey = makeKey();
    KeyPtr serverKey = makeKey();
    if (!caKey || !serverKey)
        return authority;
    CertPtr caCertificate = makeCertificate(caKey.get(), "Brisko Test Authority", 1, nullptr, nullptr, true);
    if (!caCertificate)
        return authority;
    CertPtr serverCertificate
        = makeCertificate(serverKey.get(), "127.0.0.1", 2, caCertificate.get(), caKey.get(), false);
    if (!serverCertificate)
        return authority;
    authority.caCertificate = toQt(caCertificate.get());
    authority.serverCertificate = toQt(serverCertificate.get());
    authority.serverKey = toQt(serverKey.get());
    return authority;
}
