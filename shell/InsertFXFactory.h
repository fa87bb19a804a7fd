// The one effect of a bundle, made by the bundle's identity file.
#pragma once

class CInsertFX;

// Each bundle supplies this: a new effect on the heap, fully constructed (parameters created,
// default settings loaded). The plug-in class owns and deletes it. Main thread.
CInsertFX* createFXInstance();
