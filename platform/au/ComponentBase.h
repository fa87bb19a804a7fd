// The base of every component object: the instance it serves and the component-level calls.
#pragma once

#include "AUComponent.h"

// Created by the bundle's entry on the open call and deleted by the dispatcher on the close
// call (PreDestructor first). Main thread.
class ComponentBase
{
public:
    explicit ComponentBase(ComponentInstance instance) : mInstance(instance) {}
    virtual ~ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    // Called by the entry right after construction, before any other call.
    virtual void PostConstructor() {}
    virtual void PreDestructor() {}
    virtual OSStatus Version() { return 0; }
    ComponentInstance GetComponentInstance() const { return mInstance; }

    // Close (deletes This), version and can-do; badComponentSelector for anything else.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, ComponentBase* This);

private:
    ComponentInstance mInstance;
};
