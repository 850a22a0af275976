// The write-access password exports and the library's load-time entry.
#include "write_access.h"

#include <cstring>

#include "NX_K4720B_API.h"
#include "password_store.h"
#include "transport.h"

namespace nxk {

namespace {

constexpr unsigned char kDone = 0;
constexpr unsigned char kRefused = 1;

uint8_t g_passwordSet = 0;

// A password argument the library can compare at all: present and no longer
// than the longest password.
bool Acceptable(const char* password) {
    return password && ::strnlen(password, kMaxPasswordLength + 1) <= kMaxPasswordLength;
}

// Reads the store afresh and compares. A missing Passwd holds no password;
// an unusable one matches nothing, so it is never overwritten from here.
bool MatchesStore(const char* password) {
    if (!Acceptable(password)) return false;
    const StoredPassword stored = ReadStoredPassword();
    if (stored.status == StoreStatus::Unusable) return false;
    return PasswordMatches(stored.hash, password);
}

}  // namespace

uint8_t PasswordSetFlag() {
    return g_passwordSet;
}

void InitAccessState() {
    const StoredPassword stored = ReadStoredPassword();
    bool locked = false;
    switch (stored.status) {
        case StoreStatus::Missing:
            CreatePasswordKey();  // without a store the library still runs, unlocked
            break;
        case StoreStatus::Read:
            locked = !stored.hash.empty();
            break;
        case StoreStatus::Unusable:
            locked = true;
            break;
    }
    g_passwordSet = locked ? 1 : 0;
    SetAccessState(locked ? 0 : 1);
}

}  // namespace nxk

using nxk::kDone;
using nxk::kRefused;

unsigned char NXK_Set_PWD(const char* oldPassword, const char* newPassword) {
    if (!nxk::Acceptable(newPassword) || !*newPassword) return kRefused;
    if (!nxk::MatchesStore(oldPassword)) return kRefused;
    if (nxk::WriteStoredPassword(newPassword) != nxk::kStoreWritten) return kRefused;
    nxk::g_passwordSet = 1;
    nxk::SetAccessState(0);  // a log-in is needed before writes are sent again
    return kDone;
}

unsigned char NXK_Reset_PWD(const char* password) {
    if (!nxk::MatchesStore(password)) return kRefused;
    if (nxk::WriteStoredPassword("") != nxk::kStoreWritten) return kRefused;
    nxk::g_passwordSet = 0;
    nxk::SetAccessState(1);
    return kDone;
}

unsigned char NXK_LogIn(const char* password) {
    if (!nxk::MatchesStore(password)) return kRefused;
    nxk::SetAccessState(1);
    return kDone;
}

unsigned char NXK_LogOut() {
    if (nxk::g_passwordSet == 1) nxk::SetAccessState(0);
    return kDone;
}

unsigned char NXK_Access_State() {
    return nxk::AccessState();
}

// The load-time entry. It lives in this file, next to the state it decides,
// so that every program that links the password functions gets it with them:
// the shared library always, and a static link whenever it uses any of them.
__attribute__((constructor)) static void LoadLibraryEntry() {
    nxk::InitAccessState();
}
