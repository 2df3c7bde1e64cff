// The bridge to the phone's own platform classes, shaped as the phone hands them out: handles to
// classes and objects, fields read and methods called by name. Every handle a caller is given
// must be released, on every path; `BridgeHandle` does that by scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mightmaze::platform {

class IPhoneBridge {
public:
    // 0 is "no handle": the step that should have produced one failed.
    using Handle = std::uint32_t;
    // An argument of a constructor or method: an object, a text or a whole number.
    using Arg = std::variant<Handle, std::string, int>;

    virtual ~IPhoneBridge() = default;

    virtual Handle FindClass(const std::string& className) = 0;
    virtual Handle GetStaticObjectField(Handle cls, const std::string& field) = 0;
    virtual std::optional<int> GetStaticIntField(Handle cls, const std::string& field) = 0;
    virtual Handle NewObject(const std::string& className, const std::vector<Arg>& args) = 0;
    // Calls a method returning an object (a static one when `target` is a class).
    virtual Handle CallObjectMethod(Handle target, const std::string& method,
                                    const std::vector<Arg>& args) = 0;
    // Calls a method returning nothing; false when the call failed.
    virtual bool CallVoidMethod(Handle target, const std::string& method,
                                const std::vector<Arg>& args) = 0;
    virtual void Release(Handle handle) = 0;
};

// Owns one bridge handle and releases it when it goes out of scope.
class BridgeHandle {
public:
    BridgeHandle(IPhoneBridge& bridge, IPhoneBridge::Handle handle)
        : m_Bridge(&bridge), m_Handle(handle) {}
    BridgeHandle(BridgeHandle&& other) noexcept
        : m_Bridge(other.m_Bridge), m_Handle(std::exchange(other.m_Handle, 0)) {}
    BridgeHandle& operator=(BridgeHandle&&) = delete;
    BridgeHandle(const BridgeHandle&) = delete;
    BridgeHandle& operator=(const BridgeHandle&) = delete;
    ~BridgeHandle() {
        if (m_Handle != 0) {
            m_Bridge->Release(m_Handle);
        }
    }

    IPhoneBridge::Handle get() const { return m_Handle; }
    explicit operator bool() const { return m_Handle != 0; }

private:
    IPhoneBridge* m_Bridge;
    IPhoneBridge::Handle m_Handle;
};

}  // namespace mightmaze::platform
