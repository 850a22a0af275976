// The device library, loaded from the test program's own folder.
#include "platform/device_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/program.h"
#include "scripted_messages.h"

TEST(DeviceLibrary, LivesInTheExecutablesFolder) {
    // Both sides go through absolutePath, so two spellings of the same folder compare equal.
    EXPECT_EQ(QFileInfo(DeviceLibrary::Path()).absolutePath(),
              QDir(ExecutableFolder()).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(DeviceLibrary::Path()));
}

TEST(DeviceLibrary, BindsAFunctionOnItsFirstCall) {
    // The messages the library shows are recorded in shown, so an empty list proves the bind
    // showed nothing.
    ScriptedMessages messages;
    DeviceFunction<uint16_t()> version("NXK_GET_DLL_VERSION");
    const std::optional<uint16_t> v = version();
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, 0x0100);
    // The second call gives the same value as the first.
    EXPECT_EQ(version(), 0x0100);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(DeviceLibrary, AMissingFunctionIsNamedAndTheCallFails) {
    ScriptedMessages messages;
    DeviceFunction<int32_t(int32_t)> missing("NXK_NO_SUCH_EXPORT");
    // The failed call gives an empty optional, and its single message names both the export and
    // the library file.
    EXPECT_FALSE(missing(1).has_value());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains("NXK_NO_SUCH_EXPORT"));
    EXPECT_TRUE(messages.shown[0].text.contains(DeviceLibrary::FileName()));

    DeviceFunction<void()> missingVoid("NXK_NO_SUCH_PROCEDURE");
    // Even for a void function the call gives a result that tests false when the bind fails.
    EXPECT_FALSE(missingVoid());
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(DeviceLibrary, BindingAheadOfTheCallNamesAMissingFunctionOnce) {
    ScriptedMessages messages;
    DeviceFunction<uint16_t()> version("NXK_GET_DLL_VERSION");
    EXPECT_TRUE(version.Bind());
    DeviceFunction<int32_t(int32_t)> missing("NXK_NO_SUCH_EXPORT");
    // Because && stops at the first false, missing.Bind() fails and the final version.Bind() is
    // never run; the one message comes from the missing export, since a good bind shows nothing.
    EXPECT_FALSE(version.Bind() && missing.Bind() && version.Bind());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains("NXK_NO_SUCH_EXPORT"));
    EXPECT_EQ(version(), 0x0100);
}
