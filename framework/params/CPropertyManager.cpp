// Parameter registry: creation, lookups and program-load notification.
// The 'ppCh' chunk is written and read in CPropertyManagerChunk.cpp.
#include "CPropertyManager.h"

#include <cstring>

namespace Tarsis {

// Holds an effect's parameters in three vectors that registerProperty fills together: mOwned for
// deletion, mAll for order and lookups, mAutomatable for automation positions. Both CreateProperty
// forms fill a parameter before registering it, because registration reads its automation flag.
// Lookups answer null when nothing matches, and a program load works by switching mNotify on each
// parameter.
CPropertyManager::CPropertyManager()
{
    // All 20 bytes are cleared because getChunk copies the whole field and findHeader needs the
    // NUL after the four letters.
    std::memset(mChunkMagic, 0, sizeof mChunkMagic);
    std::memcpy(mChunkMagic, "ppCh", 4);
}

CPropertyManager::~CPropertyManager()
{
    delete[] mChunk;
    for (ParameterProperty* parameter : mOwned)
        delete parameter;
}

void CPropertyManager::registerProperty(ParameterProperty* parameter)
{
    mOwned.push_back(parameter);
    mAll.push_back(parameter);
    if (parameter->isAutomateable()) {
        // Taken before the push, so it equals the position: automatable, fixed, automatable get 0,
        // -1, 1.
        parameter->mAutomationIndex = int64_t(mAutomatable.size());
        mAutomatable.push_back(parameter);
    } else {
        parameter->mAutomationIndex = -1;
    }
}

ParameterProperty* CPropertyManager::CreateProperty(const ParameterPropertySetup* row)
{
    if (!row)
        return nullptr;
    if (ParameterProperty* existing = getProperty(row->id ? row->id : ""))
        return existing;
    auto* parameter = new ParameterProperty();
    parameter->setup(row);
    registerProperty(parameter);
    return parameter;
}

ParameterProperty* CPropertyManager::CreateProperty(const ParameterProperty* model)
{
    if (!model)
        return nullptr;
    auto* parameter = new ParameterProperty();
    *parameter = *model;
    registerProperty(parameter);
    return parameter;
}

ParameterProperty* CPropertyManager::getProperty(int index)
{
    if (index < 0 || size_t(index) >= mAll.size())
        return nullptr;
    return mAll[size_t(index)];
}

ParameterProperty* CPropertyManager::getPropertyByID(long id)
{
    for (ParameterProperty* parameter : mAll)
        if (parameter->getNumericID() == id)
            return parameter;
    return nullptr;
}

ParameterProperty* CPropertyManager::getProperty(const char* id)
{
    if (!id)
        return nullptr;
    // IDs are stored with at most 63 characters, so a longer text still finds the parameter its
    // cut form names.
    for (ParameterProperty* parameter : mAll)
        if (std::strncmp(parameter->getID(), id, 63) == 0)
            return parameter;
    return nullptr;
}

ParameterProperty* CPropertyManager::getProperty_automateable(int index)
{
    if (index < 0 || size_t(index) >= mAutomatable.size())
        return nullptr;
    return mAutomatable[size_t(index)];
}

void CPropertyManager::beginSetProgram()
{
    for (ParameterProperty* parameter : mAll)
        parameter->mNotify = false;
}

void CPropertyManager::endSetProgram()
{
    for (ParameterProperty* parameter : mAll) {
        // The flag comes first, or notifyListeners would return at once; parameters later in the
        // list stay silent until their turn.
        parameter->mNotify = true;
        parameter->notifyListeners();
    }
}

void CPropertyManager::setAllParamsToDefault()
{
    for (ParameterProperty* parameter : mAll)
        parameter->setValueToDefault();
}

}   // namespace Tarsis
