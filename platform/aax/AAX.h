// Basic types, result codes and small records shared by an AAX host and a plug-in.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling convention of procedures the host calls through pointers (the platform's default).
#define AAX_CALLBACK

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;       // four-character code, first character in the top byte
using AAX_CFieldIndex = int32_t;    // slot of a field in an algorithm context
using AAX_CParamID = const char*;   // parameters are identified by text
using AAX_CPropertyValue = int32_t;
using AAX_CSampleRate = float;

enum AAX_EError : AAX_Result
{
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
    AAX_ERROR_NULL_OBJECT = -20004,
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
    AAX_ERROR_INVALID_CHUNK_ID = -20007,
    AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
    AAX_ERROR_INVALID_FIELD_INDEX = -20010,
    AAX_ERROR_INVALID_ARGUMENT = -20011,
    AAX_ERROR_UNIMPLEMENTED = -20012,
};

constexpr AAX_CTypeID AAX_FourCC(const char (&code)[5])
{
    return AAX_CTypeID(uint8_t(code[0])) << 24 | AAX_CTypeID(uint8_t(code[1])) << 16 |
           AAX_CTypeID(uint8_t(code[2])) << 8 | AAX_CTypeID(uint8_t(code[3]));
}

// An algorithm context is a record of pointer-sized fields; a field's index is its slot.
#define AAX_FIELD_INDEX(ContextType, member)                                                                 \
    (static_cast<AAX_CFieldIndex>(offsetof(ContextType, member) / sizeof(void*)))

// Sizes in plug-in coordinates (pixels).
struct AAX_Point
{
    float vert = 0.0f;
    float horz = 0.0f;
};

struct AAX_Rect
{
    float top = 0.0f;
    float left = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
