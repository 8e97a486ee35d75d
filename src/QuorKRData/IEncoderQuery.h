#pragma once
// The numbered values an encoder can be asked for besides its IEncoder operations. An encoder
// that has such values implements this next to IEncoder; the TFT designer asks the encoder a
// control's pot reference resolves to for its colour code. Main thread (or a drawing that holds
// the project still).
#include <QtGlobal>

namespace Krd_ns {

class IEncoderQuery
{
public:
    // The encoder's colour code; its low 16 bits index the encoder colour table.
    static constexpr quint32 QueryColourCode = 21;

    // False when the encoder has no value for the query.
    virtual bool QueryValue(quint32 query, quint32& value) = 0;

protected:
    ~IEncoderQuery() = default;
};

} // namespace Krd_ns
