// Module set-up and tear-down of the VST 3 face, called from the module entry points.
#pragma once

// Both answer true and do nothing else: everything is made on first use.
bool InitModule();
bool DeinitModule();
