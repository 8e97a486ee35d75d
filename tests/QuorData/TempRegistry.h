#pragma once
// Points the registry layer at a temporary folder while it lives, so tests
// never read or write the user's settings.
#include "Registry.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points the registry layer at a temporary folder for the life of the test.
class TempRegistry
{
public:
    TempRegistry()
    {
        EXPECT_TRUE(m_dir.isValid());
        m_old = qgetenv(platform::Registry::kRootVariable);
        qputenv(platform::Registry::kRootVariable, m_dir.path().toLocal8Bit());
    }
    ~TempRegistry()
    {
        if (m_old.isEmpty())
            qunsetenv(platform::Registry::kRootVariable);
        else
            qputenv(platform::Registry::kRootVariable, m_old);
        platform::Registry::setMachineHiveWritable(std::nullopt);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
