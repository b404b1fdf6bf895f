#pragma once
// Encrypts question texts the way the client expects them: AES-256-CBC under
// K1 XOR K2, a random 16-byte IV in front, PKCS#7 padding, standard Base64.
#include <QByteArray>
#include <QString>

namespace devserver {

// Byte-wise XOR of two 32-byte pieces given in Base64; empty when either piece
// does not decode to 32 bytes.
QByteArray combineKeyPieces(const QString &k1Base64, const QString &k2Base64);

// Base64 of IV + cipher text; empty when the key is not 32 bytes long.
QString encryptText(const QString &plain, const QByteArray &key);

} // namespace devserver
