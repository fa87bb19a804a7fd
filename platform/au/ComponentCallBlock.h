// Packing and unpacking the arguments of a component call block (our layout: one
// pointer-sized slot per argument, in the order the call names them).
#pragma once

#include "AUComponent.h"

#include <cstring>
#include <type_traits>

namespace AUCallBlock {

template <typename T> intptr_t pack(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<intptr_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Only four-byte floats fit this path; packing a double fails to compile.
        static_assert(sizeof(T) == sizeof(UInt32));
        UInt32 bits;
        // Copies the bit pattern, because a plain conversion to an integer would lose the
        // fraction: 0.5f would arrive as 0, while its bits 0x3F000000 survive.
        std::memcpy(&bits, &value, sizeof bits);
        return intptr_t(bits);
    } else {
        return intptr_t(value);
    }
}

// T has to be the type that was packed into the slot, and index has to lie inside params; neither
// is checked here.
template <typename T> T unpack(const ComponentParameters& block, int index)
{
    const intptr_t slot = block.params[index];
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(slot);
    } else if constexpr (std::is_floating_point_v<T>) {
        const auto bits = UInt32(slot);
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        return T(slot);
    }
}

template <typename... Args> ComponentParameters make(ComponentSelector what, Args... args)
{
    static_assert(sizeof...(Args) <= ComponentParameters::kMaxParams);
    // The braces zero the whole block, so slots beyond the given arguments read as 0 or null.
    ComponentParameters block{};
    block.what = what;
    // In bytes, not arguments: three arguments with 8-byte slots give 24.
    block.paramSize = UInt8(sizeof...(Args) * sizeof(intptr_t));
    // The comma fold runs left to right, so the first argument lands in slot 0, the second in slot
    // 1, and so on.
    int index = 0;
    ((block.params[index++] = pack(args)), ...);
    return block;
}

}   // namespace AUCallBlock
