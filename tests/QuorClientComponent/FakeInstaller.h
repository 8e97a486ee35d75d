#pragma once
// An installer service that carries one server program (item 1) of a given version.

#include "IQuorInstaller.h"

#include <QBuffer>
#include <QByteArray>

namespace Quorcc_test {

class FakeInstaller final : public Inst_ns::IQuorInstaller
{
public:
    FakeInstaller(QByteArray program, std::uint32_t version) : m_program(std::move(program)), m_version(version)
    {
        m_data.setData(m_program);
        m_data.open(QIODevice::ReadOnly);
    }

    Quorapp::IQuorAppService *GetAppService() override { return nullptr; }
    Inst_ns::IQuorInstallerDB *GetDB() override { return nullptr; }
    void Install() override {}
    QIODevice *GetFileData(uint32_t id) override { return id == 1 ? &m_data : nullptr; }
    bool CopyFileData(uint32_t id, QIODevice *target) override
    {
        return id == 1 && target && target->write(m_program) == m_program.size();
    }
    bool GetVersion(uint32_t id, uint32_t &version) override
    {
        if (id != 1)
            return false;
        version = m_version;
        return true;
    }
    bool Install(uint32_t) override { return false; }
    bool GetDestination(uint32_t, QString &) override { return false; }

private:
    QByteArray m_program;
    std::uint32_t m_version;
    QBuffer m_data;
};

} // namespace Quorcc_test
