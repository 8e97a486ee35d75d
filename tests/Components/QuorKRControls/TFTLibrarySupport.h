#pragma once
// The program's TFT rendering library, loaded by absolute path as the service loads it, and a
// recorder of destroy signals.
#include "ISignal.h"
#include "ITFTElem.h"
#include "ITFTElemFactory.h"
#include "ITFTOffScreen.h"
#include "TSlot.h"
#include "QuorTestPaths.h"

#include <QLibrary>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TFTLibrary
{
public:
    TFTLibrary() : m_library(QStringLiteral(QUOR_TFT_LIBRARY))
    {
        if (!m_library.load())
            ADD_FAILURE() << m_library.errorString().toStdString();
        Create = reinterpret_cast<TCreateTFTOffScreen>(m_library.resolve("CreateTFTOffScreen"));
        Destroy = reinterpret_cast<TDestroyTFTWindow>(m_library.resolve("DestroyTFTWindow"));
        SetCompiler = reinterpret_cast<TSetD3DCompilerDll>(m_library.resolve("SetD3DCompilerDll"));
    }
    ~TFTLibrary() { m_library.unload(); }

    TCreateTFTOffScreen Create = nullptr;
    TDestroyTFTWindow Destroy = nullptr;
    TSetD3DCompilerDll SetCompiler = nullptr;

private:
    QLibrary m_library;
};

// Notes, by name, each element whose destroy signal fired.
class DestroyRecorder
{
public:
    struct Watch
    {
        DestroyRecorder* recorder;
        const char* name;
        int32_t Fired(int32_t, int32_t)
        {
            recorder->fired.push_back(name);
            return 0;
        }
    };

    ~DestroyRecorder()
    {
        for (auto* slot : m_slots)
            slot->Release();
    }
    void Listen(ITFTElem* element, const char* name)
    {
        m_watches.push_back(std::make_unique<Watch>(Watch{this, name}));
        auto* slot = new Quor::Signalslot::TSlot<Watch>(m_watches.back().get(), &Watch::Fired, "Watch");
        slot->Connect(element->GetDestroySignal());
        m_slots.push_back(slot);
    }
    // Slots whose signal is gone.
    int Disconnected() const
    {
        int count = 0;
        for (auto* slot : m_slots)
            count += slot->SignalCount() == 0;
        return count;
    }

    std::vector<std::string> fired;

private:
    std::vector<std::unique_ptr<Watch>> m_watches;
    std::vector<Quor::Signalslot::TSlot<Watch>*> m_slots;
};
