#pragma once
// Loads one build of the stand-in LightScribe library as the host library
// and reaches its script.

#include "FakeLightScribeControl.h"
#include "printing/LSLibrary.h"

#include <QString>
#include <dlfcn.h>

inline FakeLightScribeControl* loadFakeLightScribe(const char* path)
{
    LSLibrary::UnloadLightScribeLibrary();
    LSLibrary::setLibraryPathForTesting(QString::fromUtf8(path));
    if (LSLibrary::LoadLightScribeLibrary() != 1)
        return nullptr;
    void* library = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    auto control =
        reinterpret_cast<FakeLightScribeControl* (*)()>(::dlsym(library, "FakeLightScribe_control"));
    ::dlclose(library); // the host library's own reference keeps it loaded
    FakeLightScribeControl* script = control ? control() : nullptr;
    if (script)
        script->reset();
    return script;
}
