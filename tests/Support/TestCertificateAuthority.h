#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A certificate authority made for one test process, and a server
// certificate it issued for 127.0.0.1. Nothing is written to disk.
struct TestCertificateAuthority {
    QSslCertificate caCertificate;
    QSslCertificate serverCertificate;
    QSslKey serverKey;

    // Answers an authority whose members are null when OpenSSL failed.
    static TestCertificateAuthority create();
};
