/*
 * Hashes operator passwords into libsodium's password-hash strings and checks typed passwords
 * against them. Each call initialises the library first and works on the password's UTF-8 bytes.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {
// sodium_init returns a negative value only on failure, so every entry point can call it before
// using the library.
void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
}
}  // namespace

namespace PasswordHash {

QString hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing failed");
    // The hash is written as ASCII ending in a zero byte, so Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& typed) {
    ensureSodium();
    const QByteArray stored = storedHash.toLatin1();
    // Empty values and values too long to fit the verifier's buffer with its terminating zero are
    // refused before libsodium sees them.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

}  // namespace PasswordHash
