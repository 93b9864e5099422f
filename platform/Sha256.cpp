/*
 * Hashes through libcrypto's EVP functions when they can be loaded at run time, else through
 * QCryptographicHash. The constructor makes that choice for the object's whole life: a filled
 * m_portable means the Qt hash, otherwise m_context is a live EVP context. The other methods test
 * which one is set and rely on this. The table of loaded functions is shared by all objects.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <dlfcn.h>

#include <optional>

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
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<Crypto> openCrypto() {
// Two macros, so that the version macro becomes its number before # quotes it: 3 gives
// "libcrypto.so.3".
#define BRINDLE_TEXT(x) #x
#define BRINDLE_SONAME(major) "libcrypto.so." BRINDLE_TEXT(major)
    void* library = ::dlopen(BRINDLE_SONAME(OPENSSL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
#undef BRINDLE_SONAME
#undef BRINDLE_TEXT
    if (library == nullptr) return std::nullopt;
    Crypto crypto{};
    if (!resolve(library, "EVP_MD_CTX_new", crypto.newContext) ||
        !resolve(library, "EVP_MD_CTX_free", crypto.freeContext) ||
        !resolve(library, "EVP_sha256", crypto.sha256) ||
        !resolve(library, "EVP_DigestInit_ex", crypto.init) ||
        !resolve(library, "EVP_DigestUpdate", crypto.update) ||
        !resolve(library, "EVP_DigestFinal_ex", crypto.final))
        return std::nullopt;
    return crypto;
}

// Null where libcrypto is missing or too old.
const Crypto* crypto() {
    // Opened once, on the first call; a failure is remembered too, so later hashes do not try
    // again.
    static const std::optional<Crypto> opened = openCrypto();
    return opened ? &*opened : nullptr;
}

}  // namespace

Sha256::Sha256() {
    if (const Crypto* evp = crypto()) {
        m_context = evp->newContext();
        if (m_context != nullptr && evp->init(m_context, evp->sha256(), nullptr) == 1) return;
        // The context may be null here, which EVP_MD_CTX_free accepts. Clearing the pointer keeps
        // the destructor from freeing it twice.
        evp->freeContext(m_context);
        m_context = nullptr;
    }
    m_portable.emplace(QCryptographicHash::Sha256);
}

Sha256::~Sha256() {
    if (m_context != nullptr) crypto()->freeContext(m_context);
}

void Sha256::add(QByteArrayView bytes) {
    if (m_portable)
        m_portable->addData(bytes);
    else
        crypto()->update(m_context, bytes.data(), size_t(bytes.size()));
}

QByteArray Sha256::hex() {
    if (m_portable) {
        const QByteArray digest = m_portable->result().toHex();
        m_portable->reset();
        return digest;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto()->final(m_context, digest, &length);
    // A finished context takes no more data until it is initialised again.
    crypto()->init(m_context, crypto()->sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), qsizetype(length)).toHex();
}
