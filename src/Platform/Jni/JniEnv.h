#pragma once

#include <jni.h>

#include <utility>

namespace kz2::jni {

// The virtual machine that loaded the library, kept by `JNI_OnLoad`.
void setJavaVm(JavaVM* vm);
// The calling thread's environment, attaching the thread when it is not yet; null without a machine.
JNIEnv* currentEnv();

// A local reference released when it goes out of scope, so that no loop leaks one.
template<class T = jobject> class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T object)
        : _env(env)
        , _object(object)
    {
    }
    LocalRef(LocalRef&& other) noexcept
        : _env(other._env)
        , _object(std::exchange(other._object, nullptr))
    {
    }
    LocalRef& operator=(LocalRef&& other) noexcept
    {
        if (this != &other) {
            reset();
            _env = other._env;
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() { reset(); }

    T get() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

    void reset()
    {
        if (_object != nullptr) {
            _env->DeleteLocalRef(_object);
            _object = nullptr;
        }
    }

private:
    JNIEnv* _env = nullptr;
    T _object = nullptr;
};

} // namespace kz2::jni
