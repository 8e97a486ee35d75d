#pragma once
// The text a controller offers to a text view; the tag tells the views of one controller apart.
#include <QString>
#include <QUuid>

class IQuorEC_Text
{
public:
    static QUuid InterfaceID() { return QUuid("{0BAA7C3E-CF56-4A11-A30E-B9A751628A0B}"); }
    virtual QString GetText(int tag) = 0;
    // Takes the view's text; answers whether the controller's text now differs from what it stores.
    virtual bool SetText(const QString &text, int tag) = 0;

protected:
    ~IQuorEC_Text() = default;
};
