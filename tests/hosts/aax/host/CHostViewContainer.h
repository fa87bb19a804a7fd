// The view container our AAX test host hands to a plug-in's editor.
#pragma once

#include "AAX_IViewContainer.h"

#include <vector>

namespace TarsisAaxHost {

// A native view of the given type (an X11 window id, or any parent a test's backend accepts);
// records every size the editor asks for. Main thread.
class CHostViewContainer : public AAX_IViewContainer
{
public:
    CHostViewContainer(int32_t type, void* nativeView) : mType(type), mNativeView(nativeView) {}

    int32_t GetType() override { return mType; }
    void* GetPtr() override { return mNativeView; }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        sizes.push_back(size);
        return AAX_SUCCESS;
    }

    std::vector<AAX_Point> sizes;

private:
    int32_t mType;
    void* mNativeView;
};

}   // namespace TarsisAaxHost
