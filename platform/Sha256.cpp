#include "platform/Sha256.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <dlfcn.h>

#include <stdexcept>

namespace {

// libcrypto is opened when a first file is hashed, not when the program starts: mapped at
// start it would add some megabytes to every process, an undo's too, that never hashes.
struct Crypto {
    decltype(&EVP_MD_CTX_new) newContext;
    decltype(&EVP_MD_CTX_free) freeContext;
    decltype(&EVP_sha256) sha256;
    decltype(&EVP_DigestInit_ex) init;
    decltype(&EVP_DigestUpdate) update;
    decltype(&EVP_DigestFinal_ex) final;
};

template <typename Function>
void resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr) throw std::runtime_error("SHA-256 unavailable: libcrypto too old");
}

Crypto openCrypto() {
#define BRINDLE_TEXT(x) #x
#define BRINDLE_SONAME(major) "libcrypto.so." BRINDLE_TEXT(major)
    void* library = ::dlopen(BRINDLE_SONAME(OPENSSL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
#undef BRINDLE_SONAME
#undef BRINDLE_TEXT
    if (library == nullptr) throw std::runtime_error("SHA-256 unavailable: no libcrypto");
    Crypto crypto{};
    resolve(library, "EVP_MD_CTX_new", crypto.newContext);
    resolve(library, "EVP_MD_CTX_free", crypto.freeContext);
    resolve(library, "EVP_sha256", crypto.sha256);
    resolve(library, "EVP_DigestInit_ex", crypto.init);
    resolve(library, "EVP_DigestUpdate", crypto.update);
    resolve(library, "EVP_DigestFinal_ex", crypto.final);
    return crypto;
}

const Crypto& crypto() {
    static const Crypto opened = openCrypto();
    return opened;
}

}  // namespace

Sha256::Sha256() : m_context(crypto().newContext()) {
    if (m_context == nullptr || crypto().init(m_context, crypto().sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 unavailable");
}

Sha256::~Sha256() {
    crypto().freeContext(m_context);
}

void Sha256::add(QByteArrayView bytes) {
    crypto().update(m_context, bytes.data(), size_t(bytes.size()));
}

QByteArray Sha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto().final(m_context, digest, &length);
    crypto().init(m_context, crypto().sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), qsizetype(length)).toHex();
}
