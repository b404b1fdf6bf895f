// AES-256 block modes against the published NIST SP 800-38A vectors, the 128-bit
// counter arithmetic of CTR, and the padded document form.
#include "common/encr_util.h"
#include "deploy_settings.h"
#include "support/qstring_print.h"
#include "toolkit/app_error.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits, so a mistyped digit shortens the result
// instead of reporting an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// NIST SP 800-38A, appendix F: the AES-256 key and the four plaintext blocks.
const QByteArray kNistKey = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
// Four blocks of 16 bytes. The neighbouring literals join into one string of 128 hex digits, or 64
// bytes.
const QByteArray kNistPlain = hex("6bc1bee22e409f96e93d7e117393172a"
                                  "ae2d8a571e03ac9c9eb76fac45af8e51"
                                  "30c81c46a35ce411e5fbc1191a0a52ef"
                                  "f69f2445df4f9b17ad2b417be66c3710");
// F.2.5 / F.2.6 CBC-AES256.
const QByteArray kCbcIv = hex("000102030405060708090a0b0c0d0e0f");
const QByteArray kCbcCipher = hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                  "9cfc4e967edb808d679f777bc6702c7d"
                                  "39f23369a9d9bacfa530e26304231461"
                                  "b2eb05e2c39be9fcda6c19078c6a9d1b");
// F.5.5 / F.5.6 CTR-AES256.
const QByteArray kCtrCounter = hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
const QByteArray kCtrCipher = hex("601ec313775789a5b7a7f504bbf3d228"
                                  "f443e3ca4d62b59aca84e990cacaf5c5"
                                  "2b0930daa23de94ce87017ba2d84988d"
                                  "dfc9c58db67aada613c2dd08457941a6");

// Runs the action and returns the text of its exception, or an empty string if it did not throw.
// Results of the action are dropped, so tests that care about the output call the function
// directly.
QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        return errorText(e);
    }
    return {};
}

// The generator is seeded, so the same length and seed give the same bytes on each run and a
// failure can be repeated.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// The file fed to DocumentDecryptor in pieces of the given lengths, used in turn
// and again from the first until the file ends; what the sink received.
QByteArray decryptInPieces(const QByteArray &file, const QList<qsizetype> &pieces)
{
    QByteArray out;
    DocumentDecryptor decryptor([&](const char *data, qsizetype size) { out.append(data, size); });
    // The decryptor is given a writable pointer, so it works on a copy and the caller's file stays
    // as it was.
    QByteArray work = file;
    qsizetype at = 0;
    // The list needs at least one positive length when the file is not empty: an empty list would
    // divide by zero here, and zeros alone would never advance. A zero among other lengths feeds
    // an empty piece. For an empty file the loop does not run and finish is the only call.
    for (qsizetype i = 0; at < work.size(); ++i) {
        const qsizetype n = std::min(pieces.at(i % pieces.size()), work.size() - at);
        decryptor.update(work.data() + at, n);
        at += n;
    }
    // Must follow the last piece, because only the end of the file shows which block holds the
    // padding.
    decryptor.finish();
    return out;
}

// One block of AES itself: CBC over a single block with a zero IV.
QByteArray aesBlock(const QByteArray &key, const QByteArray &block)
{
    // A zero IV leaves the block unchanged by the CBC XOR, so the result is the bare AES output.
    // Padding is off, which keeps it at 16 bytes.
    return aes256::cbcEncrypt(key, QByteArray(16, 0), block, false);
}

} // namespace

TEST(NistVectors, CbcEncryptAndDecryptMatchF25AndF26)
{
    // The last argument turns padding off. The vectors are whole blocks without padding, and a
    // padded result would be 80 bytes instead of 64.
    EXPECT_EQ(aes256::cbcEncrypt(kNistKey, kCbcIv, kNistPlain, false).toHex(), kCbcCipher.toHex());
    EXPECT_EQ(aes256::cbcDecrypt(kNistKey, kCbcIv, kCbcCipher, false).toHex(), kNistPlain.toHex());
}

TEST(NistVectors, CtrEncryptAndDecryptMatchF55AndF56)
{
    // CTR only XORs the data with a keystream, so the same function encrypts and decrypts.
    EXPECT_EQ(aes256::ctr(kNistKey, kCtrCounter, kNistPlain).toHex(), kCtrCipher.toHex());
    EXPECT_EQ(aes256::ctr(kNistKey, kCtrCounter, kCtrCipher).toHex(), kNistPlain.toHex());
}

TEST(NistVectors, CtrOverAPartialLastBlockIsAPrefixOfTheFullKeystream)
{
    // 37 bytes are two whole blocks and 5 bytes of the third, so the last keystream block is used
    // in part and the output must not be rounded up to a block.
    const QByteArray part = kNistPlain.first(37);
    EXPECT_EQ(aes256::ctr(kNistKey, kCtrCounter, part).toHex(), kCtrCipher.first(37).toHex());
}

// The counter block is one 128-bit big-endian number: every carry reaches the next
// byte up, and the all-ones block wraps to zero.
TEST(CtrCounter, IncrementsAsOne128BitBigEndianNumber)
{
    struct Case
    {
        const char *start;
        // The counter blocks expected after the start, in order. Their number sets how many blocks
        // the case runs.
        QList<const char *> next;
    };
    // The rows place the carry at different widths: through all 16 bytes with a wrap, out of the
    // low 32 bits, out of the low 64 bits, and out of the last byte only. A counter kept in 32 or
    // 64 bits would fail one of them.
    const QList<Case> cases = {
        {"ffffffffffffffffffffffffffffffff", {"00000000000000000000000000000000", "00000000000000000000000000000001"}},
        {"000000000000000000000000ffffffff", {"00000000000000000000000100000000", "00000000000000000000000100000001"}},
        {"0000000000000000ffffffffffffffff", {"00000000000000010000000000000000"}},
        {"00112233445566778899aabbccddeefe", {"00112233445566778899aabbccddeeff", "00112233445566778899aabbccddef00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        QByteArray expected = aesBlock(kNistKey, hex(c.start));
        for (const char *counter : c.next)
            expected += aesBlock(kNistKey, hex(counter));
        // XOR with zeros leaves the keystream itself as output, so it can be compared with the
        // counter blocks encrypted one at a time. The first row has a start and two followers,
        // which makes 48 bytes.
        const QByteArray zeros(expected.size(), 0);
        EXPECT_EQ(aes256::ctr(kNistKey, hex(c.start), zeros).toHex(), expected.toHex());
    }
}

TEST(BlockModes, RejectWrongKeyAndIvLengths)
{
    // Each length is one byte short, and the message must name both the actual and the expected
    // length.
    EXPECT_EQ(failureOf([] { aes256::ctr(kNistKey.first(31), kCtrCounter, kNistPlain); }),
              "Invalid key length: 31 bytes, expected 32");
    EXPECT_EQ(failureOf([] { aes256::cbcDecrypt(kNistKey, kCbcIv.first(15), kCbcCipher, false); }),
              "Invalid IV length: 15 bytes, expected 16");
}

TEST(DocumentCipher, PaddedRoundTripsKeepLengthRuleAndPkcs7)
{
    const QByteArray key = decodeBase64Strict(deploy::kDocumentKey);
    const QByteArray iv = decodeBase64Strict(deploy::kDocumentIv);
    // Checks the configured key and IV first, since the CTR call below relies on 32 and 16 bytes.
    ASSERT_EQ(key.size(), 32);
    ASSERT_EQ(iv.size(), 16);
    for (const qsizetype n :
         {qsizetype(0), qsizetype(1), qsizetype(15), qsizetype(16), qsizetype(17), qsizetype(3 * 1024 * 1024 + 5)}) {
        SCOPED_TRACE(n);
        const QByteArray plain = randomBytes(n, quint32(n) + 7);
        const QByteArray cipher = EncryptionUtil::encryptBytes(plain);
        // Padding is added even when the input already fills its blocks: 15 bytes give 16, but 16
        // bytes give 32, and empty input gives one block.
        ASSERT_EQ(cipher.size(), 16 * (n / 16 + 1));
        // Under the keystream the file is the plain bytes followed by the PKCS#7 bytes.
        const QByteArray opened = aes256::ctr(key, iv, cipher);
        // The padding length runs from 1 to 16 and is also the value of each padding byte: 17
        // plain bytes get 15 bytes of value 15, and 16 plain bytes get 16 of value 16.
        const int pad = int(16 - n % 16);
        EXPECT_TRUE(opened.startsWith(plain));
        EXPECT_EQ(opened.mid(n), QByteArray(pad, char(pad)));

        const QByteArray copy = cipher;
        QByteArray restored = EncryptionUtil::decryptBytes(cipher);
        EXPECT_TRUE(restored == plain);
        // A fresh array: changing it leaves the cipher bytes alone.
        if (!restored.isEmpty())
            restored[0] = char(restored.at(0) ^ 0x5a);
        EXPECT_TRUE(cipher == copy);
    }
}

TEST(DocumentCipher, HandedOverBuffersGiveTheSameBytes)
{
    for (const qsizetype n : {qsizetype(0), qsizetype(1), qsizetype(16), qsizetype(17), qsizetype(300'001)}) {
        SCOPED_TRACE(n);
        const QByteArray plain = randomBytes(n, quint32(n) + 11);
        const QByteArray expected = EncryptionUtil::encryptBytes(plain);
        QByteArray owned = plain;
        // The assignment shares the buffer with plain. Detaching gives this array its own, so that
        // the move below hands over a buffer nobody else holds, while plain stays intact for the
        // comparison.
        owned.detach();
        const QByteArray cipher = EncryptionUtil::encryptBytes(std::move(owned));
        EXPECT_TRUE(cipher == expected);
        QByteArray ownedCipher = cipher;
        // Same step for the cipher bytes: without its own buffer, the moved array would still
        // share its data with cipher.
        ownedCipher.detach();
        EXPECT_TRUE(EncryptionUtil::decryptBytes(std::move(ownedCipher)) == plain);
    }
}

// A body fed in pieces, as a download delivers it, gives the file encryptBytes gives
// for the whole: the keystream carries on across pieces that end inside a block.
TEST(DocumentCipher, PiecewiseEncryptionGivesTheWholeFile)
{
    struct Case
    {
        const char *name;
        QList<qsizetype> pieces;
        bool inPlace;
    };
    // The pieces 1, 15, 17, 3, 0, 29 end at offsets 1, 16, 33, 36, 36 and 65, so most of them stop
    // inside a block and the next must go on from the unused keystream bytes. With no pieces at
    // all, finish alone must produce the block of padding.
    const QList<Case> cases = {
        {"no bytes", {}, false},
        {"one empty piece", {0}, false},
        {"one block", {16}, false},
        {"pieces ending inside blocks", {1, 15, 17, 3, 0, 29}, false},
        {"the same, in place", {1, 15, 17, 3, 0, 29}, true},
        {"large pieces and an odd tail", {512 * 1024, 512 * 1024, 7}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype total = 0;
        for (const qsizetype n : c.pieces)
            total += n;
        const QByteArray plain = randomBytes(total, quint32(total) + 3);
        DocumentEncryptor encryptor;
        QByteArray file;
        qsizetype at = 0;
        for (const qsizetype n : c.pieces) {
            QByteArray piece = plain.mid(at, n);
            QByteArray out(n, Qt::Uninitialized);
            // In place, input and output are the same memory, so each byte must be read before it
            // is overwritten. Otherwise the result goes to a separate buffer of the same length.
            encryptor.update(piece.constData(), c.inPlace ? piece.data() : out.data(), n);
            file += c.inPlace ? piece : out;
            at += n;
        }
        // Adds the encrypted padding that completes the file. For 65 plain bytes the updates give
        // 65 bytes and finish adds 15, which makes 80.
        file += encryptor.finish();
        EXPECT_TRUE(file == EncryptionUtil::encryptBytes(plain));
        EXPECT_TRUE(EncryptionUtil::decryptBytes(file) == plain);
    }
}

TEST(DocumentCipher, SameInputGivesSameFileAndDifferentInputsDiffer)
{
    const QByteArray a = QByteArray("第一章 讲义内容");
    // The document form uses a fixed key and IV and nothing random, so equal input must give an
    // equal file.
    EXPECT_EQ(EncryptionUtil::encryptBytes(a), EncryptionUtil::encryptBytes(a));
    EXPECT_NE(EncryptionUtil::encryptBytes(a), EncryptionUtil::encryptBytes(a + "!"));
}

TEST(DocumentCipher, DecryptRejectsBadLengthsAndPadding)
{
    const QByteArray key = decodeBase64Strict(deploy::kDocumentKey);
    const QByteArray iv = decodeBase64Strict(deploy::kDocumentIv);
    // Cipher files whose plain tail is not a PKCS#7 padding.
    struct Case
    {
        const char *name;
        QByteArray cipher;
        QString error;
    };
    const QString badPad = QStringLiteral("Invalid or corrupted pad block");
    // With 29 bytes, a tail of three makes exactly two blocks. The length check then passes, and
    // the padding check is what must refuse the file.
    const QByteArray body = randomBytes(29, 3);
    // Padding bytes must lie between 1 and 16 and agree with each other. The rows break this with
    // 0, with 17, with a 2 inside a run of three, and with a 16 whose block holds other bytes.
    // Empty input passes the length check, as 0 is a multiple of 16, but has no padding to read.
    // The byte arrays give their length because a zero byte would otherwise end the literal.
    const QList<Case> cases = {
        {"17 bytes", QByteArray(17, 'x'),
         QStringLiteral("Invalid cipher text: 17 bytes is not a multiple of the 16-byte block")},
        {"33 bytes", EncryptionUtil::encryptBytes(body) + 'x',
         QStringLiteral("Invalid cipher text: 33 bytes is not a multiple of the 16-byte block")},
        {"empty", QByteArray(), badPad},
        {"last byte 0", aes256::ctr(key, iv, body + QByteArray("\x00\x00\x00", 3)), badPad},
        {"last byte 17", aes256::ctr(key, iv, body + QByteArray("\x11\x11\x11", 3)), badPad},
        {"inconsistent run", aes256::ctr(key, iv, body + QByteArray("\x03\x02\x03", 3)), badPad},
        {"pad of 16 over foreign bytes", aes256::ctr(key, iv, randomBytes(15, 9) + QByteArray(1, '\x10')), badPad},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { EncryptionUtil::decryptBytes(c.cipher); }), c.error);
        // Read in pieces, the file fails with the same words, at its end.
        for (const qsizetype piece : {qsizetype(1), qsizetype(16), qsizetype(20)}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(failureOf([&] { decryptInPieces(c.cipher, {piece}); }), c.error);
        }
    }
    // One flipped bit in the last cipher byte flips the padding byte.
    QByteArray damaged = EncryptionUtil::encryptBytes(body);
    // CTR carries the flipped bit straight into the plain byte: the padding value 3 becomes 0x43,
    // which is 67 and larger than a block.
    damaged[damaged.size() - 1] = char(damaged.at(damaged.size() - 1) ^ 0x40);
    EXPECT_EQ(failureOf([&] { EncryptionUtil::decryptBytes(damaged); }), badPad);
    EXPECT_EQ(failureOf([&] { decryptInPieces(damaged, {7}); }), badPad);
}

// A file read in pieces of any length gives what decryptBytes gives for the whole:
// the padding is found in a last block that arrived split over several pieces.
TEST(DocumentCipher, PiecewiseDecryptionGivesWhatTheWholeGives)
{
    struct Case
    {
        const char *name;
        qsizetype plainSize;
        QList<qsizetype> pieces; // repeated until the file ends
    };
    // Padding adds up to a block to each size: 45 plain bytes make a file of 48, whose last block
    // runs from offset 32 while the pieces end at 40, 43, 47 and 48. With 64 plain bytes the file
    // has 80, and its last block is nothing but padding.
    const QList<Case> cases = {
        {"no plain bytes, one piece", 0, {16}},
        {"no plain bytes, byte by byte", 0, {1}},
        {"a block and a byte, in blocks", 17, {16}},
        {"pieces ending inside blocks", 100, {1, 15, 17, 3, 0, 29}},
        {"last block split over three pieces", 45, {40, 3, 4, 1}},
        {"pieces shorter than a block", 64, {5}},
        {"large pieces and an odd tail", 1024 * 1024 + 5, {512 * 1024}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray plain = randomBytes(c.plainSize, quint32(c.plainSize) + 13);
        const QByteArray file = EncryptionUtil::encryptBytes(plain);
        EXPECT_TRUE(decryptInPieces(file, c.pieces) == plain);
    }
}

TEST(Base64, StrictDecodingRejectsForeignCharacters)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    // Empty text is valid and decodes to nothing. Spaces, line breaks, a missing final = and a =
    // in the middle are refused, where a lenient decoder might skip them and return wrong bytes.
    const QList<Case> cases = {
        {"aGVsbG8=", true},    {"", true},          {"aGVs bG8=", false},
        {"aGVs$bG8=", false},  {"aGVsbG8-", false}, // URL-safe alphabet
        {"aGVsbG8=\n", false}, {"aG=sbG8=", false}, {"aGVsbG8", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Only the common start of the message is checked in the loop, as the reason after it may
        // differ by input.
        const QString error = failureOf([&] { decodeBase64Strict(c.text); });
        if (c.valid)
            EXPECT_EQ(error, QString());
        else
            EXPECT_TRUE(error.startsWith(QStringLiteral("Invalid Base64 text: "))) << error.toStdString();
    }
    EXPECT_EQ(decodeBase64Strict("aGVsbG8="), QByteArray("hello"));
    EXPECT_EQ(failureOf([] { decodeBase64Strict("aGVs$bG8="); }),
              QStringLiteral("Invalid Base64 text: illegal character"));
}
