// The root of the toolkit's class tree: something that can be sent a message.
#pragma once

#include <cstdint>

namespace Meruv {

class CBaseObject;

class IMessageResponder
{
public:
    // Main thread. Answers a message from sender; what the answer means depends on the message.
    virtual int64_t notify(CBaseObject* sender, const char* message) = 0;

protected:
    ~IMessageResponder() = default;
};

}   // namespace Meruv
