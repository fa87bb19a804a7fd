// The text interface that parameters hand out.
#pragma once

namespace Core {

class IString
{
public:
    virtual void set(const char* text) = 0;
    virtual const char* get() const = 0;
    virtual ~IString() = default;
};

}   // namespace Core
