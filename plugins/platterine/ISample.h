// A loaded sound: its format, its frames per channel, the file name it came from and its loop.
#pragma once

#include "CReference.h"
#include "CriticalSection.h"

#include <string>

namespace libFX {

// Reference counted under its own lock (one reference at construction). The channel data belong to
// the derived reader, which frees them; the base only hands the pointers around. A sample is loaded
// on one thread before anything plays it and is read-only afterwards.
class ISample
{
public:
    static constexpr int kDigestLength = 16;

    struct CLoopInformation
    {
        int start = 0;
        int end = 0;   // exclusive
        bool valid = false;
    };

    ISample() = default;
    virtual ~ISample() = default;

    ISample(const ISample&) = delete;
    ISample& operator=(const ISample&) = delete;

    virtual void addRef();
    // Deletes the sample and answers 1 when this was the last reference, else 0.
    virtual int releaseRef();

    virtual void setNumChannels(int channels) { mChannels = channels; }
    virtual int getNumChannels() const { return mChannels; }
    virtual void setSampleRate(float rate) { mSampleRate = rate; }
    virtual float getSampleRate() const { return mSampleRate; }
    virtual void setSampleFrames(int frames) { mFrames = frames; }
    virtual int getSampleFrames() const { return mFrames; }
    // 1 when the stream was read, 0 on failure.
    virtual int loadFromStream(IDataStream* stream) = 0;
    // Two channel pointers (left, right) to frames in -1 .. 1, or null before anything was read.
    virtual void setData(float** data) { mData = data; }
    virtual float** getData() const { return mData; }
    virtual void setBits(signed char bits) { mBits = bits; }
    virtual signed char getBits() const { return mBits; }
    // Stores the name and the MD5 digest of its text.
    virtual void setOriginalFileName(const char* name);
    virtual const char* getOriginalFileName() const { return mFileName.c_str(); }
    virtual void setLoopInfo(const CLoopInformation& loop) { mLoop = loop; }
    virtual CLoopInformation getLoopInfo() const { return mLoop; }

    const unsigned char* getFileNameDigest() const { return mFileNameDigest; }

private:
    int mReferences = 1;
    Core::Threads::CriticalSection mLock;
    int mChannels = 0;
    float mSampleRate = 0.0f;
    int mFrames = 0;
    signed char mBits = 0;
    std::string mFileName;
    unsigned char mFileNameDigest[kDigestLength] = {};
    float** mData = nullptr;
    CLoopInformation mLoop;
};

}   // namespace libFX
