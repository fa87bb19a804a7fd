// TarsisVST3Parameter: the VST 3 parameter that mirrors one plug-in parameter.
#pragma once

#include "ParameterChangeListener.h"
#include "ParameterProperty.h"
#include "Vst3Parameter.h"

#include <atomic>

// Lives in the component's parameter container from initialize to terminate. The
// property must outlive it: the component detaches every mirror (detach()) before it
// deletes the plug-in that owns the properties.
//
// Threads: main thread, except isEditing(), getProperty() and storeNormalized(), which
// process reads or calls on the audio thread.
class TarsisVST3Parameter : public Steinberg::Vst::Parameter, public Tarsis::ParameterChangeListener
{
public:
    TarsisVST3Parameter(Tarsis::ParameterProperty* property, Steinberg::Vst::ParamID tag,
                        bool isProgramChange, Steinberg::int32 stepCount, bool isBypass);
    ~TarsisVST3Parameter() override;

    // Ignored (answering true) while the editor holds an edit gesture on this parameter.
    bool setNormalized(Steinberg::Vst::ParamValue value) override;
    // The property's current value, not the stored one.
    Steinberg::Vst::ParamValue getNormalized() const override;
    void toString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 string) const override;
    // Sets the property to the typed number (a plain value) and answers its normalised form.
    bool fromString(const Steinberg::TChar* string, Steinberg::Vst::ParamValue& value) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue value) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plain) const override;

    void parameterChanged(Tarsis::ParameterProperty* property) override;

    Tarsis::ParameterProperty* getProperty() const { return mProperty; }
    bool isEditing() const { return mEditing.load(std::memory_order_relaxed); }
    void setEditing(bool editing) { mEditing.store(editing, std::memory_order_relaxed); }
    // Records a value the host sent through process without touching the property.
    void storeNormalized(Steinberg::Vst::ParamValue value) { valueNormalized = value; }
    // Stops listening and forgets the property; every later call answers neutral values.
    void detach();

private:
    Tarsis::ParameterProperty* mProperty;
    std::atomic<bool> mEditing{false};
};
