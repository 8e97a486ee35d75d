#pragma once
// The user messages of the maintenance tool's forms (box kind in the id's top
// digit) and the one way those forms show them, which tests replace.
#include <QString>

#include <cstdint>
#include <functional>

class TMaintenanceMessages
{
public:
    static constexpr std::uint32_t kMsgBadAddress = 0xA10A0002;
    static constexpr std::uint32_t kMsgCommunicationFailed = 0xA10A0003;
    static constexpr std::uint32_t kMsgCouldNotRead = 0xA10A0005;
    static constexpr std::uint32_t kMsgError = 0xA10A0006;

    // Shows a message: a registered id with at most one argument (argument null: none), or,
    // with `text` given, that text under the id. Answers the dialog result.
    struct TShow
    {
        std::function<int(std::uint32_t id, const QString& letters, const QString& argument)> ById;
        std::function<int(std::uint32_t id, const QString& text, const QString& letters)> Text;
    };

    // Registers the texts with the server's message engine (again does no harm).
    static void Register();
    // Members left empty are filled with the message engine's own calls.
    static TShow WithDefaults(TShow show);
};
