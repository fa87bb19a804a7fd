// The support-information file: what the user sends us when something goes wrong.
#pragma once

// Names the platform in the support file.
extern const char platformStr[];

// Writes "<product>_support_<YYYY-MM-DD HH_MM_SS>.txt" (local time) to the user's desktop:
// the system text, the host text, the product text, then extraText1 and extraText2 when given.
// Nothing is written when no desktop can be found; nothing is reported either way. Host main
// thread.
void dumpSupportFileToDesktop(const char* product, float sampleRate, long maxBlockSize, const char* version,
                              const char* interfaceName, const char* extraText1, const char* extraText2);

// The system text (date, operating system, processor, memory, user), NUL-terminated, at most
// 32767 characters; free it with freeSystemInfo (null is ignored). Null when it cannot be made.
char* getSystemInfo();
void freeSystemInfo(char* info);

// The host text (host executable and its names, block size, sample rate, interface name);
// free it with freeHostInfo. One caller at a time.
char* getHostInfo(int maxBlockSize, float sampleRate, const char* interfaceName);
void freeHostInfo(char* info);
