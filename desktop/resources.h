// The program's resources beyond what the window layer reads (dialogs,
// strings, icons): its version resource and its manifest.
#ifndef VEXOR_RESOURCES_H
#define VEXOR_RESOURCES_H

#include <string>
#include <vector>

namespace vexor {

// All resources but the manifest are in English (Canada).
constexpr unsigned kResourceLanguage = 0x1009;

struct VersionResource {
   unsigned fileVersion[4];
   unsigned productVersion[4];
   const char *operatingSystem;
   const char *fileType;
   unsigned translation[2]; // language, code page
   std::vector<std::pair<std::string, std::string>> strings;
};

extern const VersionResource kVersion;

// Resource 1, language 0x0409.
extern const char *const kManifest;

} // namespace vexor

#endif
