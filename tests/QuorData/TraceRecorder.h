#pragma once
// Collects the data core's trace lines while it lives.

#include "QuorDataTrace.h"

#include <QList>
#include <QPair>
#include <QString>

class TraceRecorder
{
public:
    TraceRecorder()
    {
        Bo_ns::internal::SetTraceSink([this](quint32 id, const QString& text) { lines.append({id, text}); });
    }
    ~TraceRecorder() { Bo_ns::internal::SetTraceSink({}); }
    QList<QPair<quint32, QString>> lines;
};
