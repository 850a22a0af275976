/*
 * Checks that ProgramFolder follows DRIVIX_HOME when it is set and not empty, and otherwise uses
 * the executable's folder. EnterProgramFolder moves into that folder and fails for one that does
 * not exist; the variable and current folder are restored.
 */
#include "platform/program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(ProgramFolder, IsDrivixHomeOrTheExecutablesFolder) {
    const QByteArray saved = qgetenv("DRIVIX_HOME");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    qputenv("DRIVIX_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(ProgramFolder(), home.path());
    EXPECT_TRUE(EnterProgramFolder());
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(home.path()).canonicalPath());

    qputenv("DRIVIX_HOME", "");
    EXPECT_EQ(ProgramFolder(), ExecutableFolder());
    qunsetenv("DRIVIX_HOME");
    EXPECT_EQ(ProgramFolder(), ExecutableFolder());

    qputenv("DRIVIX_HOME", home.path().toLocal8Bit() + "/absent");
    EXPECT_FALSE(EnterProgramFolder());

    qputenv("DRIVIX_HOME", saved);
    QDir::setCurrent(QDir::tempPath());
}
