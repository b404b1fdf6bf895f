/*
 * Opens libcrypto at run time and fills a table of function pointers for the ciphers to call
 * through. The first get() opens the library and then resolves each symbol; a failure at either
 * step throws before a table is handed out.
 */
#include "crypto_library.h"

#include "toolkit/app_error.h"

#include <QLibrary>

namespace {

QLibrary &library()
{
    // Destroying a QLibrary does not unload the library, so resolved pointers outlive this object.
    static QLibrary lib;
    return lib;
}

void open()
{
    QLibrary &lib = library();
    // A retry after a missing symbol finds the library open and goes straight on to resolving.
    if (lib.isLoaded())
        return;
#if defined(Q_OS_WIN)
    const QStringList names{QStringLiteral("libcrypto-3-x64"), QStringLiteral("libcrypto-3")};
    for (const QString &name : names) {
        lib.setFileName(name);
        if (lib.load())
            return;
    }
#else
    lib.setFileNameAndVersion(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    if (lib.load())
        return;
#endif
    throw AppError(QStringLiteral("The crypto library could not be loaded: %1").arg(lib.errorString()));
}

// Function is deduced from the field, so the cast takes the OpenSSL header's signature; nothing
// checks that the name given belongs to that field.
template <typename Function>
void resolve(Function &slot, const char *name)
{
    slot = reinterpret_cast<Function>(library().resolve(name));
    if (!slot)
        throw AppError(QStringLiteral("The crypto library has no %1").arg(QLatin1String(name)));
}

CryptoLibrary load()
{
    open();
    CryptoLibrary api{};
    resolve(api.cipherFetch, "EVP_CIPHER_fetch");
    resolve(api.ctxNew, "EVP_CIPHER_CTX_new");
    resolve(api.ctxFree, "EVP_CIPHER_CTX_free");
    resolve(api.cipherInit, "EVP_CipherInit_ex2");
    resolve(api.setPadding, "EVP_CIPHER_CTX_set_padding");
    resolve(api.cipherUpdate, "EVP_CipherUpdate");
    resolve(api.encryptUpdate, "EVP_EncryptUpdate");
    resolve(api.encryptFinal, "EVP_EncryptFinal_ex");
    resolve(api.decryptUpdate, "EVP_DecryptUpdate");
    resolve(api.decryptFinal, "EVP_DecryptFinal_ex");
    return api;
}

} // namespace

const CryptoLibrary &CryptoLibrary::get()
{
    // A static's first initialisation is serialised, and repeated if it throws.
    static const CryptoLibrary api = load();
    return api;
}
