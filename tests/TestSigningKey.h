#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct evp_pkey_st;

// An Ed25519 key pair made for a test, standing in for the knowledge base's
// maker: trust() makes the program verify downloads with its public half.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();

    // One key for the whole test process.
    static const TestSigningKey& shared();

    QByteArray publicKey() const;
    QByteArray sign(const QByteArray& data) const;
    QString signBase64(const QByteArray& data) const;

    // Sets the program's update key to this key's public half.
    void trust() const;

    // Stores `data` as the downloaded knowledge base, signed by this key,
    // which the program is made to trust first.
    bool storeDownloadedCopy(const std::optional<QByteArray>& data, std::optional<int> version) const;

private:
    std::unique_ptr<evp_pkey_st, void (*)(evp_pkey_st*)> m_key;
};
