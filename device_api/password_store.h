// The write-access password store: the file Passwd in the store folder
// (/etc/nxk4720b, or the folder the environment variable NXK_STORE_DIR
// names).
//
// The password itself is never stored. Passwd is either empty (no password
// set) or holds the password's Argon2id hash string (libsodium's
// crypto_pwhash_str, interactive limits), and passwords are checked against
// it with crypto_pwhash_str_verify. The file is replaced atomically (a
// temporary file in the same folder, flushed, renamed over it) with mode
// 0600, readable by its owner alone, and it is never opened through a
// symbolic link.
//
// A Passwd that exists but cannot be read, is no regular file, or holds
// anything other than nothing or a valid hash string is never overwritten by
// the library; the callers keep writes locked until an administrator repairs
// or removes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nxk {

// The longest password, in bytes; longer ones are refused.
inline constexpr std::size_t kMaxPasswordLength = 99;

// The folder that holds Passwd: NXK_STORE_DIR when set and not empty,
// otherwise /etc/nxk4720b.
std::string PasswordStoreFolder();
// The full path of Passwd.
std::string PasswordStorePath();

enum class StoreStatus {
    Read,      // Passwd read: `hash` is empty (no password) or a valid hash string
    Missing,   // neither Passwd nor its folder exists
    Unusable,  // Passwd exists but cannot be read or does not hold a valid hash
};

struct StoredPassword {
    StoreStatus status = StoreStatus::Unusable;
    std::string hash;  // only with StoreStatus::Read
};

// Reads Passwd afresh: at most crypto_pwhash_STRBYTES bytes, through no
// link, from a regular file only (a FIFO or device is never waited on).
StoredPassword ReadStoredPassword();

// True for what Passwd may hold: nothing (no password), or exactly the
// Argon2id string that WriteStoredPassword writes: the library's own costs
// (memory, passes, one lane, Argon2 version 19), a 16-byte salt and a 32-byte
// hash, each in canonical base64 without padding, and nothing else (no line
// break). Any other string, another hash kind or other costs included, is
// not a store this library wrote: checking a password against it could take
// whatever time and memory its costs ask for.
bool ValidStoreContent(std::string_view content);

// Results of the store writes.
inline constexpr int kStoreWritten = 0;
inline constexpr int kStoreWriteFailed = 1;   // the file could not be written or hashed
inline constexpr int kStoreFolderFailed = 2;  // the folder could not be created or opened

// Creates the folder (mode 0755) if needed and an empty Passwd (mode 0600)
// when there is no Passwd yet; an existing Passwd, whatever it holds, is left
// as it is (and counts as done).
int CreatePasswordKey();

// Replaces Passwd atomically with the hash of `password`, or with an empty
// file when `password` is empty, in a file of mode 0600 (also when the old
// Passwd had wider rights); creates the folder if needed. A symbolic
// link named Passwd is replaced, never followed.
int WriteStoredPassword(const char* password);

// True when `password` is the password `hash` stands for: the empty text for
// the empty hash, otherwise a successful crypto_pwhash_str_verify.
bool PasswordMatches(const std::string& hash, const char* password);

}  // namespace nxk
