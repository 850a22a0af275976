// The device library libNX_K4720B_API.so, loaded at run time from the
// executable's own folder (never by bare name through the library search
// path) and bound function by function on first call.
//
// A missing library or function shows a message naming it, and that call
// counts as failed. Once the library is loaded, its host hooks are set: its
// messages go to the message service and its message-loop step processes the
// console's pending events.
//
//   DeviceFunction<uint16_t()> version("NXK_GET_DLL_VERSION");
//   if (std::optional<uint16_t> v = version()) ...   // nullopt: call failed
#pragma once

#include <QString>
#include <optional>
#include <type_traits>

namespace DeviceLibrary {

// File name and full path of the library.
QString FileName();
QString Path();

// Loads the library from folder instead of the executable's folder; the empty
// text restores the executable's folder. Only a library not loaded yet is
// affected (tests that need a folder without the library).
void SetFolder(const QString& folder);

// The address of an export, loading the library when needed; nullptr after a
// message naming the missing library or function.
void* Bind(const char* name);

// As Bind, without a message: nullptr, and the message's text in `missing`.
void* TryBind(const char* name, QString& missing);

}  // namespace DeviceLibrary

template <typename Signature>
class DeviceFunction;

template <typename R, typename... Args>
class DeviceFunction<R(Args...)> {
  public:
    // What a call gives: the function's result, or nullopt when it could not
    // be called; true/false for a function without a result.
    using Result = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

    explicit constexpr DeviceFunction(const char* name) : name_(name) {}

    // Binds the function now, as its first call would: false after the
    // message naming the missing library or function.
    bool Bind() {
        if (!function_) function_ = reinterpret_cast<R (*)(Args...)>(DeviceLibrary::Bind(name_));
        return function_ != nullptr;
    }

    Result operator()(Args... args) {
        Bind();
        if constexpr (std::is_void_v<R>) {
            if (!function_) return false;
            function_(args...);
            return true;
        } else {
            if (!function_) return std::nullopt;
            return function_(args...);
        }
    }

    const char* name() const { return name_; }

  private:
    const char* name_;
    R (*function_)(Args...) = nullptr;
};
