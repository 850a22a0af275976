// A program that links the password functions statically gets the
// library's load-time entry with them: write access is decided before main.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "NX_K4720B_API.h"
#include "password_store.h"
#include "write_access.h"

TEST(LoadTimeEntry, RanBeforeMainInAStaticLink) {
    ASSERT_NE(std::getenv("NXK_STORE_DIR"), nullptr);
    // The empty store exists without any call from this program.
    struct stat st {};
    ASSERT_EQ(::lstat(nxk::PasswordStorePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(nxk::PasswordSetFlag(), 0);
    EXPECT_EQ(NXK_Access_State(), 1);
}
