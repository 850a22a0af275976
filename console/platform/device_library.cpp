#include "platform/device_library.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>

#include "platform/event_wait.h"
#include "platform/message_service.h"
#include "platform/program.h"

namespace {

void* g_handle = nullptr;

void ShowHostMessage(const char* title, const char* text) {
    MsgBox(QString::fromLatin1(text), MsgButtons::Ok, MsgIcon::None, QString::fromLatin1(title));
}

void HostMessageStep() {
    ProcessPendingEvents();
}

// Connects the library's host hooks to the console.
void SetHostHooks(void* handle) {
    using SinkSetter = void (*)(void (*)(const char*, const char*));
    using StepSetter = void (*)(void (*)());
    if (auto setSink = reinterpret_cast<SinkSetter>(dlsym(handle, "NXKHost_SetMessageSink")))
        setSink(&ShowHostMessage);
    if (auto setStep = reinterpret_cast<StepSetter>(dlsym(handle, "NXKHost_SetMessageStep")))
        setStep(&HostMessageStep);
}

void* Handle() {
    if (g_handle) return g_handle;
    const QByteArray path = QFile::encodeName(DeviceLibrary::Path());
    g_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!g_handle) {
        const char* why = dlerror();
        MsgBox(QStringLiteral("The device library %1 could not be loaded.\n%2")
                   .arg(DeviceLibrary::Path(), QString::fromLocal8Bit(why ? why : "")),
               MsgButtons::Ok, MsgIcon::Critical);
        return nullptr;
    }
    SetHostHooks(g_handle);
    return g_handle;
}

}  // namespace

namespace DeviceLibrary {

QString FileName() {
    return QStringLiteral("libNX_K4720B_API.so");
}

QString Path() {
    return QDir(ExecutableFolder()).filePath(FileName());
}

void* Bind(const char* name) {
    void* handle = Handle();
    if (!handle) return nullptr;
    void* address = dlsym(handle, name);
    if (!address) {
        MsgBox(QStringLiteral("The device library %1 has no function %2.")
                   .arg(FileName(), QString::fromLatin1(name)),
               MsgButtons::Ok, MsgIcon::Critical);
    }
    return address;
}

}  // namespace DeviceLibrary
