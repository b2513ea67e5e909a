#pragma once

#include "Platform/Jni/JniEnv.h"
#include "Platform/PlatformParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2::jni {

// Builds, sends and reads one `NativeMessageData` object of the Java part. Lives for one call and
// releases every reference it made.
class PlatformMessageHelper {
public:
    // A call to Java: a new data object with that event id and an empty parameter map.
    PlatformMessageHelper(JNIEnv* env, std::int32_t eventId);
    // A call from Java: reads the event id and the parameters of the object.
    PlatformMessageHelper(JNIEnv* env, jobject data);
    PlatformMessageHelper(const PlatformMessageHelper&) = delete;
    PlatformMessageHelper& operator=(const PlatformMessageHelper&) = delete;
    ~PlatformMessageHelper() = default;

    bool isValid() const { return static_cast<bool>(_object); }
    std::int32_t eventId() const { return _eventId; }

    void addParam(const char* name, std::int32_t value);
    void addParam(const char* name, bool value);
    void addParam(const char* name, float value);
    void addParam(const char* name, const std::string& value);
    void addParam(const char* name, const std::vector<std::string>& value);
    void addParam(const char* name, const PlatformValue& value);

    // Hands the object to Java, which answers before this returns, then reads the replies.
    void sendAndProcessMessage();
    void processMessage();

    // The replies that have one of the bridge's value types.
    PlatformParams replies() const;

private:
    void put(const char* name, jobject value);

    JNIEnv* _env;
    LocalRef<> _object;
    LocalRef<> _params;
    jmethodID _put = nullptr;
    LocalRef<jclass> _class;
    std::int32_t _eventId = 0;
    PlatformParams _replies;
};

} // namespace kz2::jni
