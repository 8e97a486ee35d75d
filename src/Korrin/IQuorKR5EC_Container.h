#pragma once
// A container of the configuration program: it knows the application its
// controllers are announced to.
class IQuorKR5App;

class IQuorKR5EC_Container
{
public:
    virtual ~IQuorKR5EC_Container() = default;
    virtual IQuorKR5App* GetKR5App() = 0;
};
