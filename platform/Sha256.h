#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <optional>

struct evp_md_ctx_st;

// SHA-256 through OpenSSL's EVP interface, which uses the processor's SHA instructions where
// it has them: several times the speed of QCryptographicHash's portable code on such machines.
// Where libcrypto cannot be opened, that portable code gives the same digest.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The digest of everything added, in lower-case hex; the hash starts afresh after it.
    QByteArray hex();

private:
    evp_md_ctx_st* m_context = nullptr;
    std::optional<QCryptographicHash> m_portable;
};
