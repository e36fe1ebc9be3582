#pragma once

#include <QString>

// Operator passwords are stored as Argon2id hashes (libsodium, interactive
// limits), never in the clear.
namespace PasswordHash {

// Throws std::runtime_error when the hash cannot be computed (out of memory).
QString hash(const QString& password);
// True when the typed password matches the stored hash. A stored value that
// is not a hash never matches.
bool verify(const QString& storedHash, const QString& typed);

}  // namespace PasswordHash
