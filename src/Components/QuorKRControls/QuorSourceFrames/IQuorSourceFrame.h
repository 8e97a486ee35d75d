#pragma once
// What a link field asks of the source frame whose current target it is: to take it as the
// target again, so that the frame's Assign button assigns into this field. The audio- and
// logic-source frames implement it. Main thread only.
class QObject;

class IQuorSourceFrame
{
public:
    virtual void SetTarget(QObject* target) = 0;

protected:
    ~IQuorSourceFrame() = default;
};
