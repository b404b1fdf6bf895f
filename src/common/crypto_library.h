#pragma once
#include <openssl/crypto.h>
#include <openssl/evp.h>

// The OpenSSL functions the ciphers use. libcrypto is opened the first time one of
// them is needed rather than when the program starts: loading it (and relocating its
// many tables) is a noticeable part of the way to the launch screen's first frame,
// and no cipher runs before that.
struct CryptoLibrary
{
    decltype(&EVP_CIPHER_fetch) cipherFetch;
    decltype(&EVP_CIPHER_CTX_new) ctxNew;
    decltype(&EVP_CIPHER_CTX_free) ctxFree;
    decltype(&EVP_CipherInit_ex2) cipherInit;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding;
    decltype(&EVP_CipherUpdate) cipherUpdate;
    decltype(&EVP_EncryptUpdate) encryptUpdate;
    decltype(&EVP_EncryptFinal_ex) encryptFinal;
    decltype(&EVP_DecryptUpdate) decryptUpdate;
    decltype(&EVP_DecryptFinal_ex) decryptFinal;

    // Opened and resolved once, from any thread; an AppError when libcrypto or one of
    // the functions is missing (the next call tries again).
    static const CryptoLibrary &get();
};
