// Write access in this process: the password-set flag and the load-time
// decision of AccessState (transport.h) from the password store.
#pragma once

#include <cstdint>

namespace nxk {

// 1 while this process counts a password as set (writes are locked again by
// NXK_LogOut), 0 otherwise.
uint8_t PasswordSetFlag();

// Decides the password-set flag and AccessState from the store; runs when the
// library is loaded.
//   - no Passwd yet: the folder and an empty Passwd are created; flag 0,
//     AccessState 1 (writes allowed), whether or not the creation succeeded;
//   - empty Passwd: flag 0, AccessState 1;
//   - a password hash: flag 1, AccessState 0 (locked until NXK_LogIn);
//   - a Passwd that cannot be read or holds no valid hash: left untouched;
//     flag 1, AccessState 0, and no password can unlock it until an
//     administrator repairs or removes the file.
void InitAccessState();

}  // namespace nxk
