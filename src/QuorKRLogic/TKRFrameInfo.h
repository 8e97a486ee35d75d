#pragma once
// The frame class and caption the program keeps per data class id.
#include <QString>

struct QMetaObject;

struct TKRFrameInfo
{
    const QMetaObject* FrameClass = nullptr;
    QString Caption;
};
